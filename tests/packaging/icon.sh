#!/usr/bin/env bash
# The program's icon as icoutils' icotool reads it: every image at its size
# and depth, the ones Windows 95 and NT 4.0 can show (4 and 8 bits) before
# those of XP (32 bits with alpha) and Vista (a 256-pixel PNG), and each one
# decodes.
#
#   icon.sh <orbivane.ico> <work folder>
set -uo pipefail
source "$(dirname "$0")/checks.sh"
ico=${1:?ico} work=${2:?work folder}
needs_programs icotool:icoutils
[[ -f $ico ]] || stop "$ico does not exist"
fresh_folder "$work"

listed=$(icotool -l "$ico" | sed 's/^--icon --index=[0-9]* //') || stop "icotool cannot read $ico"
expected=""
for depth in 4 8 32; do
  case $depth in 4) palette=16 ;; 8) palette=256 ;; *) palette=0 ;; esac
  for size in 32 16 48; do
    expected+="--width=$size --height=$size --bit-depth=$depth --palette-size=$palette"$'\n'
  done
done
expected+="--width=256 --height=256 --bit-depth=32 --palette-size=0"
if [[ $listed == "$expected" ]]; then
  pass "the ten images, in order: $(tr '\n' ' ' <<<"$listed" | sed 's/--width=[0-9]* --height=//g; s/--bit-depth=/x/g; s/ --palette-size=[0-9]*//g')"
else
  fail "the images are not the expected ten: $(diff <(echo "$expected") <(echo "$listed"))"
fi
# The old systems know nothing of alpha or PNG: theirs come before any other.
depths=$(sed -n 's/.*--bit-depth=\([0-9]*\).*/\1/p' <<<"$listed" | tr '\n' ' ')
[[ $depths =~ ^([48]\ )+(32\ )+$ ]] && pass "the 4- and 8-bit images first ($depths)" \
  || fail "a 32-bit image comes before a 4- or 8-bit one: $depths"

icotool -x -o "$work" "$ico" || fail "icotool cannot decode every image"
count=$(find "$work" -name '*.png' | wc -l)
[[ $count == 10 ]] && pass "all ten decode" || fail "$count of the ten images decode"
# The largest is stored as PNG, as Vista reads it: 256 x 256 RGBA.
offset=$(od -An -tu4 -j $((6 + 9 * 16 + 12)) -N 4 "$ico" | tr -d ' ')
signature=$(od -An -tx1 -j "$offset" -N 8 "$ico" | tr -d ' \n')
[[ $signature == 89504e470d0a1a0a ]] && pass "the 256-pixel image is a PNG" || fail "the 256-pixel image is no PNG ($signature)"
verdict "$ico"
