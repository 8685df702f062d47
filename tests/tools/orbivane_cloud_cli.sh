#!/usr/bin/env bash
# The orbivane-cloud command line: output format, reproducibility, bad
# arguments, the numbers it accepts, finite rows at the edges of its ranges
# and a failed write of its output.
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
--radius 0x381e30
--radius 0x10
--seed 0x10
--advance 0x1p3
--radius 0.5
--radius 10001
--spin 3.4e38
--spin 1.5
--drift -0.005
--drift 1.01
--advance 1e-4
--advance 86400001
--capacity 10000001
--seed 1 --bogus
CASES

# Valid numbers, however written, are read as the same value.
"$tool" --seed 7 --radius 50 --advance 1000 >"$work/ref.csv" 2>/dev/null
while IFS= read -r args; do
  # shellcheck disable=SC2086
  "$tool" $args >"$work/out" 2>"$work/err" || fail "'$args' exited $?: $(cat "$work/err")"
  cmp -s "$work/ref.csv" "$work/out" || fail "'$args' printed another disc"
done <<'CASES'
--seed 000000000000000000007 --radius 50 --advance 1000
--seed 7 --radius 5e1 --advance 1e3
--seed 7 --radius 50. --advance 1000.000
--seed 7 --radius +050 --advance 1000 --spin 5e-3 --drift .005
CASES
# A second advance of 0 ms still takes 360 degrees off angles above 360.
"$tool" --seed 7 --advance 0 >"$work/ref.csv" 2>/dev/null
for zero in -0 0.0e5 1e-400; do
  "$tool" --seed 7 --advance "$zero" >"$work/out" 2>/dev/null || fail "--advance $zero exited $?"
  cmp -s "$work/ref.csv" "$work/out" || fail "--advance $zero is not 0"
done
"$tool" --seed 7 --radius 3.40282347e+38 >/dev/null 2>"$work/err"
grep -q "is not a number from 1 to 10000" "$work/err" || fail "FLT_MAX radius: $(cat "$work/err")"

# At the edges of the ranges every particle still called live has finite
# numbers in its row (--spin 3.4e38 once gave angles of -inf).
while IFS= read -r args; do
  for seed in 1 2 3; do
    # shellcheck disable=SC2086
    "$tool" --seed $seed $args >"$work/out" 2>/dev/null || fail "'$args' exited $?"
    awk -F, 'NR > 1 && $2 == "live" { for (i = 3; i <= NF; i++) if ($i !~ /^-?[0-9.]+(e[-+][0-9]+)?$/) bad = 1 }
             END { exit bad }' "$work/out" || fail "seed $seed '$args': a live row is not finite"
  done
done <<'CASES'
--spin 1 --advance 1
--spin 1 --drift 0 --radius 1 --advance 86400000 --advance 86400000
--spin -1 --drift 1e-45 --radius 1 --advance 0.001 --advance 86400000 --advance 0
--spin 1 --drift 1 --radius 10000 --advance 0.001 --advance 86400000
--spin -1 --drift 0 --radius 10000 --capacity 100000 --advance 0.001 --advance 0
--spin 1 --drift 1e-45 --radius 10000 --capacity 100000 --advance 86400000
CASES

# The usage says what each option accepts.
"$tool" --help >"$work/help" 2>&1 || fail "--help exited $?"
for want in 'seed N .*0\.\.4294967295' 'radius R .*1\.\.10000' 'capacity C .*0\.\.10000000' \
            'spin S .*-1\.\.1' 'drift D .*0\.\.1' 'advance MS .*0 or 0\.001\.\.86400000'; do
  grep -Eq -- "--$want" "$work/help" || fail "usage lacks '$want'"
done

# A failed write of the rows is said, not only seen in the status.
"$tool" --seed 7 >/dev/full 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "writing to /dev/full exited $status"
grep -qx 'orbivane-cloud: cannot write to standard output: No space left on device' "$work/err" ||
  fail "writing to /dev/full said: $(cat "$work/err")"

"$tool" --seed 4294967295 --capacity 0 >"$work/e.csv" 2>/dev/null || fail "capacity 0 run"
[ "$(wc -l <"$work/e.csv")" -eq 1 ] || fail "capacity 0 printed particles"

if [ "$failures" -eq 0 ]; then echo "orbivane-cloud command line: all checks passed"; fi
exit $((failures != 0))
