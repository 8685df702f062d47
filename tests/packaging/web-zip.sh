#!/usr/bin/env bash
# The web zip that scripts/package writes: its listing, the page's files the
# very build the browser tests check, and its texts.
#
#   web-zip.sh ZIP VERSION PAGE_DIR SOURCE_DIR WORK_DIR
set -uo pipefail
zip=$1 version=$2 page_dir=$3 source_dir=$4 work=$5
source "$(dirname "$0")/checks.sh"
needs_programs unzip:unzip

package_begin "$zip" "$work"
unzip -Z -l "$zip" | sed 's/^/listing: /'

page=(index.html orbivane.js orbivane.wasm page.js page.css favicon.ico)
zip_members "$zip" "$work/x" "${page[@]}" LICENSE.txt README.txt THIRD-PARTY.txt
# The notices of Emscripten's run-time code that the page holds.
cmp -s "$work/x/THIRD-PARTY.txt" "$source_dir/packaging/web-third-party.txt" \
  && pass "THIRD-PARTY.txt is packaging/web-third-party.txt" || fail "THIRD-PARTY.txt differs from packaging/web-third-party.txt"
for f in "${page[@]}"; do
  cmp -s "$work/x/$f" "$page_dir/$f" && pass "$f is the tested page's" || fail "$f differs from $page_dir/$f"
done
cmp -s "$work/x/LICENSE.txt" "$source_dir/LICENSE" && pass "LICENSE.txt is LICENSE" || fail "LICENSE.txt differs from LICENSE"
readme=$work/x/README.txt
[[ $(head -1 "$readme") == "Orbivane $version for the web" ]] && pass "README.txt is of $version" \
  || fail "README.txt begins: $(head -1 "$readme")"
grep -q '@[A-Z_]*@' "$readme" && fail "README.txt has a placeholder left: $(grep '@[A-Z_]*@' "$readme")"
for f in "${page[@]}"; do
  grep -qwF "$f" "$readme" && pass "README.txt names $f" || fail "README.txt does not name $f"
done
# The page loads nothing from elsewhere: every address in it is its own file.
others=$(grep -ohE '(src|href)="[^"]*"' "$work/x/index.html" | grep -vE '"(\?window|[a-z]+\.(js|css|ico))"')
[[ -z $others ]] && pass "index.html refers to its own files only" || fail "index.html refers to: $others"

verdict "$zip"
