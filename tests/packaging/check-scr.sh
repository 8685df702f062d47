#!/usr/bin/env bash
# Checks one Windows build of the saver: the PE header, the DLLs it imports
# and the resources the screen-saver control panel and Explorer read.
#
#   check-scr.sh <win32|win64> <Orbivane.scr> <res folder>
#
# The res folder holds the manifest the image must carry unchanged.
set -uo pipefail

arch=${1:?arch} scr=${2:?scr} res=${3:?res folder}
case $arch in
  win32) prefix=i686-w64-mingw32 format=pei-i386 magic='010b (PE32)' ;;
  win64) prefix=x86_64-w64-mingw32 format=pei-x86-64 magic='020b (PE32+)' ;;
  *) echo "unknown arch $arch" >&2; exit 2 ;;
esac
# A stripped static build is a few hundred KiB; a megabyte means debug
# sections or a runtime pulled in twice.
max_bytes=$((1024 * 1024))

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

if [[ ! -f $scr ]]; then
  echo "FAIL: $scr does not exist; build it first: cmake --preset $arch && cmake --build --preset $arch"
  exit 1
fi

size=$(stat -c %s "$scr")
echo "size: $size bytes ($scr)"
((size <= max_bytes)) && pass "size at most $max_bytes" || fail "size $size exceeds $max_bytes"

# --- PE header and imports -------------------------------------------------
headers=$("$prefix-objdump" -p "$scr") || { echo "FAIL: objdump cannot read $scr"; exit 1; }
grep -q "file format $format\$" <<<"$headers" && pass "format $format" || fail "not $format"
found_magic=$(awk '$1 == "Magic" {print $2, $3}' <<<"$headers")
[[ $found_magic == "$magic" ]] && pass "optional header $magic" || fail "optional header is $found_magic, not $magic"
grep -qE '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$headers" \
  && pass "subsystem Windows GUI" || fail "subsystem is not Windows GUI (2)"

# Only the system's own DLLs: the saver is copied alone into the system folder.
allowed='^(kernel32|user32|gdi32|opengl32|winmm|advapi32|msvcrt|api-ms-win-crt-[a-z0-9-]+)\.dll$'
mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
((${#dlls[@]} > 0)) || fail "no imports found"
for dll in "${dlls[@]}"; do
  lower=${dll,,}
  [[ $lower =~ $allowed ]] && pass "imports $dll" || fail "imports $dll, which is not a system DLL"
done

# --- Resources -------------------------------------------------------------
rc=$("$prefix-windres" -i "$scr" -O rc 2>&1) || { echo "FAIL: windres cannot read the resources: $rc"; exit 1; }

# Prints the body of the resource block whose header line matches $1.
block() { awk -v head="$1" '$0 ~ head {on = 1; next} on && /^BEGIN/ && !body {body = 1; next}
                            on && /^END/ {exit} on' <<<"$rc"; }

strings=$(awk '/^STRINGTABLE/ {on = 1; next} on && /^END/ {on = 0} on' <<<"$rc")
grep -qxE '[[:space:]]*1, "Orbivane"' <<<"$strings" && pass 'string 1 "Orbivane"' \
  || fail "string 1 is not \"Orbivane\": $(grep -E '^[[:space:]]*1,' <<<"$strings")"

# Group 101: one entry of 32 x 32, 16 colours, 1 plane, 4 bits per pixel.
group=$(block '^101 14 ')
if [[ -z $group ]]; then
  fail "no icon group 101"
else
  grep -qF 'Has 1 elements' <<<"$group" && pass "icon group 101 has one image" || fail "icon group 101 does not have exactly one image"
  entry=$(grep -F 'Element no 1' <<<"$group")
  if [[ $entry =~ \"(.*)\",\ *([0-9]+),\ *([0-9]+),\ *[0-9a-fA-FxL]+,\ *([0-9]+) ]]; then
    dims=${BASH_REMATCH[1]} planes=${BASH_REMATCH[2]} bits=${BASH_REMATCH[3]} icon=${BASH_REMATCH[4]}
    [[ $dims == '\040\040\020\000' && $planes == 1 && $bits == 4 ]] \
      && pass "icon group entry 32x32, 16 colours, 4 bits" \
      || fail "icon group entry is $dims planes $planes bits $bits"
    # The image itself: BITMAPINFOHEADER of 40 bytes, 32 wide, 64 high
    # (colour and mask), 1 plane and 4 bits in one little-endian word.
    header=$(block "^$icon 3 " | tr -d ' \n' | cut -d, -f1-4)
    [[ $header == '0x28L,0x20L,0x40L,0x40001L' ]] && pass "icon image $icon is a 32x32 4-bit DIB" \
      || fail "icon image $icon header is $header"
  else
    fail "cannot read the icon group entry: $entry"
  fi
fi

version=$(awk '/^1 VERSIONINFO/ {on = 1} on {print} on && /^END/ {exit}' <<<"$rc")
if [[ -z $version ]]; then
  fail "no version block"
else
  expect_version() {
    grep -qxE "[[:space:]]*$1" <<<"$version" && pass "version: $2" || fail "version: $2 missing"
  }
  expect_version 'FILEVERSION 1, 0, 0, 1' 'file version 1.0.0.1'
  expect_version 'PRODUCTVERSION 1, 0, 0, 1' 'product version 1.0.0.1'
  expect_version 'FILEOS 0x40004' 'FILEOS VOS_NT_WINDOWS32'
  expect_version 'FILETYPE 0x1' 'FILETYPE VFT_APP'
  expect_version 'BLOCK "040904b0"' 'string block 040904b0'
  for name in FileDescription InternalName ProductName; do
    expect_version "VALUE \"$name\", \"Orbivane\"" "$name \"Orbivane\""
  done
  for name in FileVersion ProductVersion; do
    expect_version "VALUE \"$name\", \"1, 0, 0, 1\"" "$name \"1, 0, 0, 1\""
  done
  expect_version 'VALUE "OriginalFilename", "Orbivane.scr"' 'OriginalFilename "Orbivane.scr"'
  # Exactly one translation: U.S. English, Unicode.
  expect_version 'VALUE "Translation", 0x409, 1200' 'one translation 0x0409/1200'
fi

# The manifest: exactly one, id 1, equal to ours (not the toolchain's default).
manifests=$(grep -cE '^[0-9]+ 24 ' <<<"$rc")
[[ $manifests == 1 ]] && pass "one manifest" || fail "$manifests manifests"
manifest=$(block '^1 24 ' | sed -n 's/^[[:space:]]*"\(.*\)"$/\1/p' | sed 's/""/"/g' | tr -d '\n')
manifest=$(printf '%b' "$manifest")
if [[ -z $manifest ]]; then
  fail "no manifest with id 1"
else
  diff <(printf '%s\n' "$manifest") "$res/orbivane.manifest" >/dev/null \
    && pass "manifest equals res/orbivane.manifest" || fail "manifest differs from res/orbivane.manifest"
  for needle in '>true/PM</dpiAware>' '>PerMonitorV2,PerMonitor</dpiAwareness>' 'level="asInvoker"' '<supportedOS Id='; do
    grep -qF -- "$needle" <<<"$manifest" && pass "manifest has $needle" || fail "manifest lacks $needle"
  done
fi

# --- Floating point --------------------------------------------------------
# Float arithmetic must be scalar SSE, not x87 extended precision.
if [[ $arch == win32 ]]; then
  sse=$("$prefix-objdump" -d "$scr" | grep -cE '\s(addss|mulss|subss|divss)\s')
  ((sse > 0)) && pass "$sse scalar SSE float instructions" || fail "no scalar SSE float arithmetic: -msse2 -mfpmath=sse not applied"
fi

if ((failures)); then
  echo "$failures check(s) failed for $scr"
  exit 1
fi
echo "all checks passed for $scr"
