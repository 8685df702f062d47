#!/usr/bin/env bash
# The orbivane-cloud command line: output format, reproducibility, bad arguments.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$tool" --seed 7 --advance 1000 >"$work/a.csv" 2>"$work/a.err" || fail "seed 7 run exited $?"
"$tool" --seed 7 --advance 1000 >"$work/b.csv" 2>/dev/null
cmp -s "$work/a.csv" "$work/b.csv" || fail "the same seed printed different bytes"
header=$(head -1 "$work/a.csv")
[ "$header" = "index,life,radius,angle,elevation,red,green,blue,alpha,drift_rate,spin_scale" ] ||
  fail "header: $header"
particles=$(sed -n 's/.*; \([0-9]*\) particles:.*/\1/p' "$work/a.err")
rows=$(($(wc -l <"$work/a.csv") - 1))
[ -n "$particles" ] && [ "$rows" -eq "$particles" ] || fail "$rows rows for '$particles' particles"
grep -Eq '^[0-9]+ arms, [0-9]+ bands; tenths: arms [0-9]+, bands [0-9]+, halo -?[0-9]+; ' "$work/a.err" ||
  fail "summary: $(cat "$work/a.err")"
awk -F, 'NR > 1 && ($1 != NR - 2 || ($2 != "live" && $2 != "gone") || NF != 11) { bad = 1 }
         END { exit bad }' "$work/a.csv" || fail "malformed rows"

# Advancing retires the inner particles at the axis and keeps the outer ones.
"$tool" --seed 7 --advance 100000 >"$work/c.csv" 2>/dev/null
grep -q ',gone,' "$work/c.csv" || fail "nothing went out in 100 s"
grep -q ',live,' "$work/c.csv" || fail "everything went out in 100 s"
"$tool" --seed 7 --advance 500 --advance 500 >"$work/d.csv" 2>/dev/null
[ "$(sed -n 2p "$work/d.csv" | cut -d, -f2)" = live ] || fail "two half steps"

# Each bad argument: status 2, one line on standard error, nothing on standard output.
while IFS= read -r args; do
  # shellcheck disable=SC2086
  "$tool" $args >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$args' exited $status"
  [ ! -s "$work/out" ] || fail "'$args' printed to standard output"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$args' stderr: $(cat "$work/err")"
done <<'CASES'
--bogus
--seed
--seed -1
--seed 4294967296
--seed 12x
--seed 0x10
--radius abc
--radius inf
--radius nan
--capacity -5
--capacity 1.5
--capacity 99999999999
--spin
--drift 1e99
--advance -1
7
CASES

"$tool" --seed 4294967295 --capacity 0 >"$work/e.csv" 2>/dev/null || fail "capacity 0 run"
[ "$(wc -l <"$work/e.csv")" -eq 1 ] || fail "capacity 0 printed particles"

if [ "$failures" -eq 0 ]; then echo "orbivane-cloud command line: all checks passed"; fi
exit $((failures != 0))
