#!/usr/bin/env bash
# GNOME's mutter, headless in a session bus of its own: no layer-shell, so
# the saver is a fullscreen toplevel; it starts, runs, and ends on SIGTERM.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
wl_begin wayland-mutter

export XDG_RUNTIME_DIR=$wl_stage/runtime HOME=$wl_stage
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# mutter and the session's bus would outlive a signal to dbus-run-session:
# mutter is stopped by its own pid at the end, and dbus-run-session, seeing
# it end, stops the bus and ends too.
dbus-run-session -- sh -c 'echo $$ >"$0"; exec mutter --headless --wayland --no-x11 \
    --virtual-monitor 1280x720 --wayland-display=orbivane-mutter' "$ov_dir/mutter.pid" \
    >"$ov_dir/mutter.log" 2>&1 &
session_pid=$!
ov_wait_for 60 test -s "$ov_dir/mutter.pid" || { kill "$session_pid"; ov_fail "mutter did not start"; }
ov_started_pids+=("$(cat "$ov_dir/mutter.pid")")
ov_wait_for 60 test -S "$XDG_RUNTIME_DIR/orbivane-mutter" ||
    ov_fail "mutter did not start: $(tail -5 "$ov_dir/mutter.log")"
export WAYLAND_DISPLAY=orbivane-mutter
ov_log "mutter on $WAYLAND_DISPLAY"

wl_start
# Running: connected, its toplevel made, and drawing, which takes the CPU
# that a client stuck waiting would not.
sleep 3
ov_alive "$wl_pid" || ov_fail "orbivane-wayland ended: $(head -c 500 "$wl_stderr")"
ticks=$(ov_cpu_ticks "$wl_pid")
sleep 2
ov_alive "$wl_pid" || ov_fail "orbivane-wayland ended: $(head -c 500 "$wl_stderr")"
used=$(($(ov_cpu_ticks "$wl_pid") - ticks))
ov_expect "it draws (used $used clock ticks in 2 s)" ov_awk "$used >= 10"
wl_expect_quiet "mutter"
ov_log "ok: it runs"
kill -TERM "$wl_pid"
wl_expect_end 1 "signal 15" "SIGTERM"
ov_log "PASS mutter"
