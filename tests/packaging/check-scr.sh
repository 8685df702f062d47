#!/usr/bin/env bash
# Checks one Windows build of the saver: the PE header, the DLLs and functions
# it imports, its instructions and the resources the screen-saver control
# panel and Explorer read.
#
#   check-scr.sh <win32|win64> <Orbivane.scr> <res folder> <import table> <version>
#
# The res folder holds the manifest the image must carry unchanged; the import
# table lists every function the image may import (imports-<arch>.txt); the
# version is the project's, four numbers (1.0.0.1).
set -uo pipefail

arch=${1:?arch} scr=${2:?scr} res=${3:?res folder} table=${4:?import table} project_version=${5:?version}
# The oldest system each build runs on, as the PE header must ask for it:
# Windows 95 / NT 4.0 (4.0) and XP x64 / Server 2003 (5.2).
case $arch in
  win32) prefix=i686-w64-mingw32 format=pei-i386 magic='010b (PE32)' oldest=4.0 systems='Windows 95 and NT 4.0' ;;
  win64) prefix=x86_64-w64-mingw32 format=pei-x86-64 magic='020b (PE32+)' oldest=5.2 systems='Windows XP x64 / Server 2003' ;;
  *) echo "unknown arch $arch" >&2; exit 2 ;;
esac
# A stripped static build is a few hundred KiB; a megabyte means debug
# sections or a runtime pulled in twice.
max_bytes=$((1024 * 1024))

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

source "$(dirname "$0")/../needs/needs.sh"
needs_file "$scr" "build it first: cmake --preset $arch && cmake --build --preset $arch"
needs_programs "$prefix-objdump:binutils-mingw-w64" "$prefix-windres:binutils-mingw-w64" wrestool:icoutils file:file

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

# No link time in the file header: two builds of one commit are the same bytes.
pe_offset=$(od -An -tu4 -j 60 -N 4 "$scr" | tr -d ' ')
stamp=$(od -An -tu4 -j $((pe_offset + 8)) -N 4 "$scr" | tr -d ' ')
[[ $stamp == 0 ]] && pass "no time stamp in the header" || fail "time stamp $stamp in the header: two builds of one commit differ"

# Only DLLs Windows takes from the system folder whatever lies beside the
# saver (those it has loaded already, or its known DLLs on the NT line);
# opengl32 and winmm are loaded by the saver itself, from there.
allowed='^(kernel32|user32|gdi32|advapi32|msvcrt|api-ms-win-crt-[a-z0-9-]+)\.dll$'
mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
((${#dlls[@]} > 0)) || fail "no imports found"
for dll in "${dlls[@]}"; do
  lower=${dll,,}
  [[ $lower =~ $allowed ]] && pass "imports $dll" || fail "imports $dll, which is not a system DLL"
done

# Windows refuses to start a program one of whose imports its DLLs lack, so
# every imported function must be in the table of what the oldest system has.
version() { awk -v key="$1" '$1 == key {print $2 + 0}' <<<"$headers"; }
os_version="$(version MajorOSystemVersion).$(version MinorOSystemVersion)"
subsystem_version="$(version MajorSubsystemVersion).$(version MinorSubsystemVersion)"
if [[ $arch == win32 ]]; then
  [[ $os_version == 4.0 ]] && pass "OS version 4.0" || fail "OS version is $os_version, not 4.0: Windows 95 and NT 4.0 refuse it"
  [[ $subsystem_version == 4.0 ]] && pass "subsystem version 4.0" || fail "subsystem version is $subsystem_version, not 4.0: Windows 95 and NT 4.0 refuse it"
else
  for v in "OS $os_version" "subsystem $subsystem_version"; do
    awk -v v="${v#* }" -v most="$oldest" 'BEGIN { exit !(v + 0 <= most + 0) }' \
      && pass "${v% *} version ${v#* } at most $oldest" || fail "${v% *} version ${v#* } is above $oldest: $systems refuse it"
  done
fi

if [[ ! -f $table ]]; then
  fail "no import table $table"
else
  # "dll function source [stub: why]": a line without its source is no entry.
  malformed=$(awk '!/^#/ && NF > 0 && (NF < 3 || ($4 == "stub:" && NF < 5))' "$table")
  [[ -z $malformed ]] && pass "every table entry names its source" || fail "table entries without a source: $malformed"
  declare -A listed=()
  while read -r dll fn _; do
    listed["${dll,,} $fn"]=1
  done < <(awk '!/^#/ && NF >= 3' "$table")
  # "DLL Name: X" opens a DLL's list; its functions follow as "vma hint name".
  mapfile -t functions < <(awk '/^[[:space:]]*DLL Name:/ {dll = tolower($3); next}
                                 dll != "" && /^\t[0-9a-f]+\t/ {print dll, ($3 == "" ? "<ordinal " $2 ">" : $3)}
                                 /^$/ {dll = ""}' <<<"$headers")
  ((${#functions[@]} > 0)) || fail "no imported functions found"
  unlisted=0
  for entry in "${functions[@]}"; do
    if [[ -z ${listed[$entry]:-} ]]; then
      fail "imports ${entry#* } from ${entry%% *}, which is not in $(basename "$table") ($systems)"
      unlisted=$((unlisted + 1))
    fi
  done
  ((unlisted == 0)) && pass "all ${#functions[@]} imported functions are in $(basename "$table")"
fi

# --- Resources -------------------------------------------------------------
rc=$("$prefix-windres" -i "$scr" -O rc 2>&1) || { echo "FAIL: windres cannot read the resources: $rc"; exit 1; }

# Prints the body of the resource block whose header line matches $1.
block() { awk -v head="$1" '$0 ~ head {on = 1; next} on && /^BEGIN/ && !body {body = 1; next}
                            on && /^END/ {exit} on' <<<"$rc"; }

strings=$(awk '/^STRINGTABLE/ {on = 1; next} on && /^END/ {on = 0} on' <<<"$rc")
grep -qxE '[[:space:]]*1, "Orbivane"' <<<"$strings" && pass 'string 1 "Orbivane"' \
  || fail "string 1 is not \"Orbivane\": $(grep -E '^[[:space:]]*1,' <<<"$strings")"

# Group 101: the ten images of res/orbivane.ico (tests/packaging/icon.sh
# checks them), the first 32 x 32, 16 colours, 1 plane, 4 bits per pixel.
group=$(block '^101 14 ')
if [[ -z $group ]]; then
  fail "no icon group 101"
else
  grep -qF 'Has 10 elements' <<<"$group" && pass "icon group 101 has ten images" || fail "icon group 101 does not have exactly ten images"
  entry=$(grep -F 'Element no 1.' <<<"$group")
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
  # Taken out of the image again, the group and its images are the icon file
  # itself (wrestool pads the end with zeros).
  if ! command -v wrestool >/dev/null; then
    fail "no wrestool to take the icon out: install icoutils (scripts/install-deps does)"
  else
    ico_size=$(stat -c %s "$res/orbivane.ico")
    taken=$(mktemp)
    if wrestool -x -t 14 -n 101 -o "$taken" "$scr" && cmp -s -n "$ico_size" "$taken" "$res/orbivane.ico" &&
      [[ -z $(tail -c +$((ico_size + 1)) "$taken" | tr -d '\0') ]]; then
      pass "icon group 101 is res/orbivane.ico, every image"
    else
      fail "icon group 101 is not res/orbivane.ico"
    fi
    rm -f "$taken"
  fi
fi

version=$(awk '/^1 VERSIONINFO/ {on = 1} on {print} on && /^END/ {exit}' <<<"$rc")
if [[ -z $version ]]; then
  fail "no version block"
else
  expect_version() {
    grep -qxE "[[:space:]]*$1" <<<"$version" && pass "version: $2" || fail "version: $2 missing"
  }
  IFS=. read -r major minor patch tweak <<<"$project_version"
  numbers="${major:-0}, ${minor:-0}, ${patch:-0}, ${tweak:-0}"
  expect_version "FILEVERSION $numbers" "file version $project_version"
  expect_version "PRODUCTVERSION $numbers" "product version $project_version"
  expect_version 'FILEOS 0x40004' 'FILEOS VOS_NT_WINDOWS32'
  expect_version 'FILETYPE 0x1' 'FILETYPE VFT_APP'
  expect_version 'BLOCK "040904b0"' 'string block 040904b0'
  for name in FileDescription InternalName ProductName; do
    expect_version "VALUE \"$name\", \"Orbivane\"" "$name \"Orbivane\""
  done
  for name in FileVersion ProductVersion; do
    expect_version "VALUE \"$name\", \"$numbers\"" "$name \"$numbers\""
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

# --- Instructions ----------------------------------------------------------
# The 32-bit build runs on the Pentium Pro (no MMX, no SSE) and on Windows 95,
# which saves no SSE state: floats on the x87 only, nothing on an MMX or SSE
# register and no other SSE instruction, runtime libraries included.
if [[ $arch == win32 ]]; then
  code=$("$prefix-objdump" -d --no-show-raw-insn "$scr")
  banned=$(grep -E '%(x|y)?mm[0-9]|\s(ldmxcsr|stmxcsr|[lsm]fence|movnti|prefetch[a-z0-9]*|fxsave|fxrstor|emms)\b' <<<"$code")
  if [[ -z $banned ]]; then
    pass "no MMX or SSE instruction"
  else
    fail "$(wc -l <<<"$banned") MMX or SSE instructions, the first: $(head -n 5 <<<"$banned" | tr -s ' \t' ' ')"
  fi
  x87=$(grep -cE '\sf(add|sub|mul|div)[sp]?\s' <<<"$code")
  ((x87 > 0)) && pass "$x87 x87 float instructions" || fail "no x87 float arithmetic: the disassembly is not what it seems"
fi

if ((failures)); then
  echo "$failures check(s) failed for $scr"
  exit 1
fi
echo "all checks passed for $scr"
