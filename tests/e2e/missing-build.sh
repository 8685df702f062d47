#!/usr/bin/env bash
# Without the saver a run needs, it is skipped (77, ctest's skip) with a
# message that names the preset that builds it (the 64-bit run once asked for
# the win32 one).
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for preset in win32 win64; do
    scr=$work/build/$preset/app/Orbivane.scr
    said=$(ORBIVANE_WORK=$work/e2e ORBIVANE_SCR=$scr bash "$(dirname "$0")/saver-smoke.sh" 2>&1)
    status=$?
    [ "$status" -eq 77 ] || { echo "FAIL: $preset: exited $status"; failures=$((failures + 1)); }
    case $said in
        *"no saver at $scr (build the $preset preset first)"*) ;;
        *) echo "FAIL: $preset: said: $said"; failures=$((failures + 1)) ;;
    esac
done
exit $((failures != 0))
