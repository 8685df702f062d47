#!/usr/bin/env bash
# tests/leftovers.py: a process carrying the run's mark that outlives the
# run fails it and is killed; one with another run's mark is left alone; with
# none left the check passes.
set -euo pipefail
check=$(dirname "$0")/leftovers.py
ours=orbivane-leftovers-test:$$:ours
theirs=orbivane-leftovers-test:$$:theirs
ORBIVANE_TEST_RUN=$ours sleep 300 &
left=$!
ORBIVANE_TEST_RUN=$theirs sleep 300 &
other=$!
trap 'kill $left $other 2>/dev/null || true' EXIT
sleep 0.2

rc=0
out=$(ORBIVANE_TEST_RUN=$ours ORBIVANE_LEFTOVER_GRACE=0.5 python3 "$check") || rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL: a leftover: exit code $rc: $out"; exit 1; }
grep -q "pid $left .*sleep 300" <<<"$out" || { echo "FAIL: the leftover not named: $out"; exit 1; }
grep -q "pid $other " <<<"$out" && { echo "FAIL: another run's process named: $out"; exit 1; }
wait "$left" 2>/dev/null || true
kill -0 "$left" 2>/dev/null && { echo "FAIL: the leftover still runs"; exit 1; }
kill -0 "$other" || { echo "FAIL: another run's process was ended"; exit 1; }
echo "ok: a leftover fails the run and is ended; another run's is left alone"

rc=0
out=$(ORBIVANE_TEST_RUN=$ours ORBIVANE_LEFTOVER_GRACE=0.5 python3 "$check") || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: nothing left: exit code $rc: $out"; exit 1; }
echo "ok: nothing left passes"
