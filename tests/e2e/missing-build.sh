#!/usr/bin/env bash
# Without the saver a run needs, it is skipped (77, ctest's skip) with a
# message that names the preset that builds it (the 64-bit run once asked for
# the win32 one); under ORBIVANE_NO_SKIP=1 (scripts/test) it fails instead.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for preset in win32 win64; do
    scr=$work/build/$preset/app/Orbivane.scr
    for switch in "" 1; do
        said=$(ORBIVANE_NO_SKIP=$switch ORBIVANE_WORK=$work/e2e ORBIVANE_SCR=$scr \
            bash "$(dirname "$0")/saver-smoke.sh" 2>&1)
        status=$?
        case $switch:$status:$said in
            :77:*"SKIP: needs $scr (build the $preset preset first)"*) ;;
            1:1:*"FAIL: needs $scr (build the $preset preset first)"*) ;;
            *) echo "FAIL: $preset, ORBIVANE_NO_SKIP=$switch: exited $status, said: $said"; failures=$((failures + 1)) ;;
        esac
    done
done
exit $((failures != 0))
