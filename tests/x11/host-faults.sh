#!/usr/bin/env bash
# orbivane (as orbivane-faulty) in Xvfb with one of its X or GLX calls failed,
# as the system fails it, once per row (a connection lost under GLX's set-up
# too, which faults): every run ends by itself within the
# start-up bound, with exit code 1 and its reason on standard error; none
# crashes, hangs or leaves a black window drawing nothing. Under the
# sanitizers a leak is exit code 23 (tests/CMakeLists.txt). Last, a normal
# end with no call failed (q in its own window, -fps on): 0, and nothing
# leaked either.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
: "${ORBIVANE_X11_FAULTY:?the orbivane-faulty program}"

ov_dir="$ORBIVANE_WORK/x11-host-faults"
rm -rf "$ov_dir"
mkdir -p "$ov_dir"
trap ov_cleanup EXIT
ov_xvfb_start 1280x720

# fault | options | what stderr says
rows=(
    "openDisplay:1||cannot open the X display"
    "queryGlx:1||the X server has no GLX"
    "chooseVisual:1||no double-buffered RGBA visual for OpenGL"
    "getWindowAttributes:1|-root|no window 0x"
    "getVisualInfo:1|-root|cannot draw RGBA OpenGL"
    "createWindow:1||X error"
    "createContext:1+||cannot create an OpenGL context"
    "makeCurrent:1||cannot draw in window 0x"
    "pending:1||lost the connection to the X server"
    "nextEvent:1||lost the connection to the X server"
    "queryGlx:1:lost||lost the connection to the X server"
    "makeCurrent:1:lost|-root|lost the connection to the X server"
    "createContext:1:hang||no picture within 8 s of the start"
    "makeCurrent:1:hang|-root|no picture within 8 s of the start"
)
failures=0
for row in "${rows[@]}"; do
    IFS='|' read -r fault options said <<<"$row"
    name=${fault//:/-}
    start=$(ov_now)
    rc=0
    # shellcheck disable=SC2086 # the options are words
    ORBIVANE_X11_FAULT=$fault timeout -s KILL 20 \
        env ${ORBIVANE_LEAK_PRELOAD:+LD_PRELOAD=$ORBIVANE_LEAK_PRELOAD} "$ORBIVANE_X11_FAULTY" $options \
        >"$ov_dir/$name.stdout" 2>"$ov_dir/$name.stderr" || rc=$?
    took=$(awk -v s="$start" -v n="$(ov_now)" 'BEGIN { printf "%.1f", n - s }')
    if [ "$rc" -ne 1 ]; then
        ov_log "FAIL: $fault $options: exit code $rc after $took s ($(head -c 300 "$ov_dir/$name.stderr"))"
        failures=$((failures + 1))
    elif ! grep -qF "orbivane: " "$ov_dir/$name.stderr" || ! grep -qF "$said" "$ov_dir/$name.stderr"; then
        ov_log "FAIL: $fault $options: said \"$(head -c 300 "$ov_dir/$name.stderr")\", not \"$said\""
        failures=$((failures + 1))
    elif ! awk -v t="$took" 'BEGIN { exit !(t < 12) }'; then
        ov_log "FAIL: $fault $options: ended only after $took s"
        failures=$((failures + 1))
    else
        ov_log "ok: $fault $options: exit 1 after $took s: $(head -n 1 "$ov_dir/$name.stderr")"
    fi
done
[ "$failures" -eq 0 ] || ov_fail "$failures of ${#rows[@]} faults handled wrongly"

# A normal end: its own window drawn, with the frame rate over it, then q.
rc=0
env ${ORBIVANE_LEAK_PRELOAD:+LD_PRELOAD=$ORBIVANE_LEAK_PRELOAD} "$ORBIVANE_X11_FAULTY" -fps \
    >"$ov_dir/normal.stdout" 2>"$ov_dir/normal.stderr" &
pid=$!
ov_started_pids+=("$pid")
own_window() { window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
ov_wait_for 20 own_window || ov_fail "normal end: no window of its own"
# Its first frame is drawn once the start-up bound is off: a few frames then.
sleep 2
# Only the press: q ends it, and its window may be gone before a release.
xdotool keydown --window "$window" q 2>/dev/null || ov_fail "normal end: xdotool could not send q"
ov_wait_exit "$pid" 20 || ov_fail "normal end: still running 20 s after q"
[ "$ov_rc" -eq 0 ] || ov_fail "normal end: exit code $ov_rc (23: a leak), said $(head -c 500 "$ov_dir/normal.stderr")"
ov_log "ok: a normal end: exit 0, nothing leaked"
