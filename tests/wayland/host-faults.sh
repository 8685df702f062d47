#!/usr/bin/env bash
# orbivane-wayland refused, once per row, under a headless sway: one of its
# Wayland or EGL calls failed as the system fails it (orbivane-wayland-faulty),
# or globals the compositor seems not to offer. Every run ends by itself
# within the start-up bound with exit code 1 and one line saying why; none
# crashes or hangs. Then compositors that never answer: a socket that accepts
# and never speaks, and a stopped sway, end it the same way after the bound;
# a sway without outputs does not, and once an output comes it draws there.
# Under the sanitizers a leak is exit code 23 (tests/CMakeLists.txt).
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
: "${ORBIVANE_WAYLAND_FAULTY:?the orbivane-wayland-faulty program}"
needs_programs wtype:wtype
wl_begin wayland-host-faults

bound_said="no configure within 8 s of the connection"

# expect_refusal NAME SAID COMMAND...: the command ends with 1 within 12 s,
# its one line on stderr saying SAID; run under `timeout` so a hang fails.
failures=0
expect_refusal() {
    local name=$1 said=$2 start took rc=0 err
    shift 2
    err="$ov_dir/$name.stderr"
    start=$(ov_now)
    timeout -s KILL 20 env ${ORBIVANE_LEAK_PRELOAD:+LD_PRELOAD=$ORBIVANE_LEAK_PRELOAD} "$@" \
        >"$ov_dir/$name.stdout" 2>"$err" || rc=$?
    took=$(awk -v s="$start" -v n="$(ov_now)" 'BEGIN { printf "%.1f", n - s }')
    if [ "$rc" -ne 1 ]; then
        ov_log "FAIL: $name: exit code $rc after $took s ($(head -c 600 "$err"))"
    elif [ "$(wc -l <"$err")" -ne 1 ] || ! grep -qF "orbivane-wayland: " "$err" || ! grep -qF "$said" "$err"; then
        ov_log "FAIL: $name: said \"$(head -c 600 "$err")\", not one line with \"$said\""
    elif ! ov_awk "$took < 12"; then
        ov_log "FAIL: $name: ended only after $took s"
    else
        ov_log "ok: $name: exit 1 after $took s: $(cat "$err")"
        return 0
    fi
    failures=$((failures + 1))
}

wl_sway_start 1

# fault | hidden globals | options | what stderr says
rows=(
    "connect:1|||cannot connect to a Wayland display"
    "roundtrip:1|||lost the connection to the Wayland compositor"
    "roundtrip:2|||lost the connection to the Wayland compositor"
    "|wl_compositor||the compositor offers no wl_compositor"
    "|zwlr_layer_shell_v1,xdg_wm_base||neither zwlr_layer_shell_v1 nor xdg_wm_base"
    "|zwlr_layer_shell_v1,xdg_wm_base|--background|neither zwlr_layer_shell_v1 nor xdg_wm_base"
    "|xdg_wm_base|--window|the compositor offers no xdg_wm_base (xdg-shell)"
    "getProcAddress:1|||no EGL_EXT_platform_wayland"
    "initialize:1|||cannot initialise EGL on the Wayland display"
    "bindApi:1|||EGL offers no desktop OpenGL"
    "chooseConfig:1|||EGL has no 8-8-8 OpenGL window config"
    "createContext:1|||cannot create an OpenGL context"
    "createEglWindow:1|||cannot draw on a surface with EGL"
    "createWindowSurface:1|||cannot draw on a surface with EGL"
    "swapInterval:1|||cannot draw on a surface with EGL"
    "makeCurrent:1|||cannot draw on a surface with EGL"
    "makeCurrent:2|||cannot make the OpenGL context current on a surface"
    "makeCurrent:3||-fps|cannot make the OpenGL context current on a surface"
    "makeCurrent:3||--window|cannot make the OpenGL context current on a surface"
    "readEvents:1|||lost the connection to the Wayland compositor"
    "roundtrip:1:hang|||$bound_said"
    # Outputs offered, surfaces made, and no configure ever read.
    "readEvents:1:hang|||$bound_said"
)
for row in "${rows[@]}"; do
    IFS='|' read -r fault hide options said <<<"$row"
    name=$(tr -c 'a-zA-Z0-9+\n' - <<<"${fault:-hide}-$hide$options")
    # shellcheck disable=SC2086 # the options are words
    expect_refusal "$name" "$said" env ORBIVANE_WAYLAND_FAULT="$fault" ORBIVANE_WAYLAND_HIDE="$hide" \
        "$ORBIVANE_WAYLAND_FAULTY" $options
done

# A stopped compositor: the connection is accepted (the kernel queues it), no answer comes.
kill -STOP "$wl_sway_pid"
expect_refusal stopped-compositor "$bound_said" "$ORBIVANE_WAYLAND"
kill -CONT "$wl_sway_pid"

# A socket that accepts the connection and never speaks.
silent=$XDG_RUNTIME_DIR/orbivane-silent
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen()
c, _ = s.accept()
time.sleep(120)
' "$silent" &
ov_started_pids+=($!)
ov_wait_for 10 test -S "$silent" || ov_fail "the silent compositor's socket did not appear"
expect_refusal silent-compositor "$bound_said" env WAYLAND_DISPLAY="$silent" "$ORBIVANE_WAYLAND"

[ "$failures" -eq 0 ] || ov_fail "$failures refusals handled wrongly"

# No outputs: it waits past the bound, as designed; an output added later gets its disc.
wl_sway_start 0
wl_start
sleep $((8 + 3))
ov_alive "$wl_pid" || ov_fail "without outputs it ended: $(head -c 500 "$wl_stderr")"
ov_log "ok: without outputs it still waits after 11 s"
swaymsg create_output >>"$ov_dir/swaymsg.log" 2>&1 || ov_fail "swaymsg create_output failed"
wl_wait_disc HEADLESS-1 "$ov_dir/late-output.ppm"
wl_expect_quiet "no outputs, then one"
kill -TERM "$wl_pid"
wl_expect_end 2 "signal 15" "SIGTERM"

# A normal end, by a key: 0, and under the sanitizers nothing leaked (23).
LD_PRELOAD=${ORBIVANE_LEAK_PRELOAD:-} wl_start
wl_wait_disc HEADLESS-1 "$ov_dir/normal.ppm"
# The pause lets it bind the keyboard that wtype's virtual keyboard brings.
wtype -s 500 -k x 2>"$ov_dir/wtype.stderr" || ov_fail "wtype failed: $(cat "$ov_dir/wtype.stderr")"
wl_expect_end 5 0 "a normal end (23: a leak)"
wl_expect_quiet "a normal end"
ov_log "PASS wayland host faults"
