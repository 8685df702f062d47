#!/usr/bin/env bash
# As README says to run it: swayidle -w timeout SECONDS 'orbivane-wayland'.
# Under a headless sway with no input, the idle timeout starts the saver;
# a key ends it with 0, and the next timeout starts it again.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
needs_programs swayidle:swayidle wtype:wtype
wl_begin wayland-swayidle
wl_sway_start 1

bin=$wl_stage/bin
mkdir -p "$bin"
# The saver with its swaps counted (wl_wait_disc judges by them).
wl_counter=$ov_dir/swaps
printf '#!/bin/sh\nexec env LD_PRELOAD="%s" ORBIVANE_SWAP_COUNTER="%s" "%s" "$@"\n' \
    "$ORBIVANE_SWAPS" "$wl_counter" "$ORBIVANE_WAYLAND" >"$bin/orbivane-wayland"
chmod 755 "$bin/orbivane-wayland"
PATH=$bin:$PATH swayidle -w timeout 2 'orbivane-wayland' >"$ov_dir/swayidle.log" 2>&1 &
idle_pid=$!
ov_started_pids+=("$idle_pid")
ov_log "started swayidle (pid $idle_pid)"

# The saver among swayidle's children and theirs (sh -c may or may not exec
# it); the kernel keeps 15 characters of a process name.
saver_pid() {
    local child found=
    for child in $(pgrep -P "$idle_pid"); do
        if [ "$(cat "/proc/$child/comm" 2>/dev/null)" = orbivane-waylan ]; then
            found+=" $child"
        else
            found+=" $(pgrep -P "$child" -x orbivane-waylan | tr '\n' ' ')"
        fi
    done
    found=$(echo $found)
    [ -n "$found" ] && echo "$found"
}
for round in 1 2; do
    ov_wait_for 30 saver_pid >/dev/null || ov_fail "round $round: swayidle started no saver"
    wl_pid=$(saver_pid | cut -d" " -f1)
    wl_stderr=/dev/null
    ov_log "round $round: swayidle started orbivane-wayland (pid $wl_pid)"
    wl_wait_disc HEADLESS-1 "$ov_dir/idle-$round.ppm"
    wtype -s 500 -k space 2>"$ov_dir/wtype.stderr" || ov_fail "wtype: $(cat "$ov_dir/wtype.stderr")"
    start=$(ov_now)
    while ov_alive "$wl_pid"; do
        ov_elapsed_below "$start" 1 || ov_fail "round $round: the key did not end the saver within a second"
        sleep 0.05
    done
    ov_log "ok: round $round: a key ended it"
done
# Its stderr is swayidle's.
if grep "orbivane-wayland:" "$ov_dir/swayidle.log"; then ov_fail "orbivane-wayland complained"; fi
ov_log "PASS swayidle"
