#!/usr/bin/env bash
# The Windows zip that scripts/package writes: its listing, both .scr the very
# builds the other tests check, and texts Notepad shows on every Windows line.
#
#   zip.sh ZIP VERSION WIN32_SCR WIN64_SCR SOURCE_DIR WORK_DIR
set -uo pipefail
zip=$1 version=$2 scr32=$3 scr64=$4 source_dir=$5 work=$6
source "$(dirname "$0")/checks.sh"
needs_programs unzip:unzip

package_begin "$zip" "$work"
unzip -Z -l "$zip" | sed 's/^/listing: /'

zip_members "$zip" "$work/x" 32-bit/Orbivane.scr 64-bit/Orbivane.scr LICENSE.txt README.txt THIRD-PARTY.txt
cmp "$work/x/32-bit/Orbivane.scr" "$scr32" && pass "32-bit/Orbivane.scr is $scr32" || fail "32-bit/Orbivane.scr differs from $scr32"
cmp "$work/x/64-bit/Orbivane.scr" "$scr64" && pass "64-bit/Orbivane.scr is $scr64" || fail "64-bit/Orbivane.scr differs from $scr64"

# The texts: ASCII with CR LF line ends throughout.
for text in LICENSE.txt README.txt THIRD-PARTY.txt; do
  f=$work/x/$text
  lines=$(wc -l <"$f")
  crlf=$(grep -c $'\r$' "$f")
  ((lines > 0 && crlf == lines)) && [[ $(tail -c 2 "$f" | od -An -tx1 | tr -d ' \n') == 0d0a ]] && pass "$text: $lines lines, each ending CR LF" \
    || fail "$text: $crlf of $lines lines end CR LF"
  LC_ALL=C grep -q '[^[:print:][:space:]]' "$f" && fail "$text is not plain ASCII" || pass "$text is plain ASCII"
done
diff <(tr -d '\r' <"$work/x/LICENSE.txt") "$source_dir/LICENSE" >/dev/null && pass "LICENSE.txt is LICENSE" \
  || fail "LICENSE.txt differs from LICENSE"
# The notices of the compiler's run-time code that each .scr carries.
diff <(tr -d '\r' <"$work/x/THIRD-PARTY.txt") "$source_dir/packaging/windows-third-party.txt" >/dev/null \
  && pass "THIRD-PARTY.txt is packaging/windows-third-party.txt" || fail "THIRD-PARTY.txt differs from packaging/windows-third-party.txt"
notices=$(tr -d '\r' <"$work/x/THIRD-PARTY.txt" | tr '\n' ' ' | tr -s ' ')
for notice in 'the mingw-w64 project' 'Lucent Technologies' 'GCC Runtime Library Exception'; do
  grep -qF "$notice" <<<"$notices" && pass "THIRD-PARTY.txt names $notice" || fail "THIRD-PARTY.txt lacks $notice"
done
readme=$(tr -d '\r' <"$work/x/README.txt")
[[ $(head -1 <<<"$readme") == "Orbivane $version for Windows" ]] && pass "README.txt is of $version" \
  || fail "README.txt begins: $(head -1 <<<"$readme")"
grep -q '@[A-Z_]*@' <<<"$readme" && fail "README.txt has a placeholder left: $(grep '@[A-Z_]*@' <<<"$readme")"
# It tells each Windows line where its build goes.
for folder in 'C:\Windows\System' 'C:\WINNT\System32' 'C:\Windows\System32' 'C:\Windows\SysWOW64'; do
  grep -qwF "$folder" <<<"$readme" && pass "README.txt names $folder" || fail "README.txt does not name $folder"
done
# What the older lines need to open a zip; what the newer ones show for an unsigned .scr.
for phrase in 'cannot open a zip by themselves' 'tick Unblock' '"More info", then' '"Run anyway"'; do
  grep -qF "$phrase" <<<"$(tr '\n' ' ' <<<"$readme" | tr -s ' ')" && pass "README.txt says $phrase" \
    || fail "README.txt does not say $phrase"
done
long=$(awk 'length > 76' <<<"$readme")
[[ -z $long ]] && pass "README.txt lines fit a narrow Notepad" || fail "README.txt lines over 76 columns: $long"
long=$(tr -d '\r' <"$work/x/THIRD-PARTY.txt" | awk 'length > 76')
[[ -z $long ]] && pass "THIRD-PARTY.txt lines fit a narrow Notepad" || fail "THIRD-PARTY.txt lines over 76 columns: $long"

verdict "$zip"
