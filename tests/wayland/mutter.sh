#!/usr/bin/env bash
# GNOME's mutter, headless in a session bus of its own: no layer-shell, so
# the saver is a fullscreen toplevel; it starts, runs, and ends on SIGTERM.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
needs_programs mutter:mutter dbus-run-session:dbus
wl_begin wayland-mutter

export XDG_RUNTIME_DIR=$wl_stage/runtime HOME=$wl_stage
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The session ends its bus when mutter ends: mutter's own pid is the one to
# stop (the shell execs into it), the session's only waited for.
dbus-run-session -- sh -c 'echo $$ >"$0" && exec "$@"' "$ov_dir/mutter.pid" \
    mutter --headless --wayland --no-x11 --virtual-monitor 1280x720 \
    --wayland-display=orbivane-mutter >"$ov_dir/mutter.log" 2>&1 &
ov_ending_pids+=($!)
ov_wait_for 30 test -s "$ov_dir/mutter.pid" || ov_fail "mutter did not start: $(tail -5 "$ov_dir/mutter.log")"
mutter_pid=$(cat "$ov_dir/mutter.pid")
ov_started_pids+=("$mutter_pid")
ov_wait_for 60 test -S "$XDG_RUNTIME_DIR/orbivane-mutter" ||
    ov_fail "mutter did not start: $(tail -5 "$ov_dir/mutter.log")"
export WAYLAND_DISPLAY=orbivane-mutter
[ "$(cat "/proc/$mutter_pid/comm" 2>/dev/null)" = mutter ] || ov_fail "pid $mutter_pid is not mutter"
ov_log "mutter (pid $mutter_pid) on $WAYLAND_DISPLAY"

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
wl_presenting || ov_fail "it presents no frames ($(wl_swaps) swaps in all)"
wl_expect_quiet "mutter"
ov_log "ok: it runs"
kill -TERM "$wl_pid"
wl_expect_end 1 "signal 15" "SIGTERM"
ov_log "PASS mutter"
