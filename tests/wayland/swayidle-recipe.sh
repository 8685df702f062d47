#!/usr/bin/env bash
# README's word on swayidle's -w, under a headless sway with no input:
#   waits    swayidle -w timeout 2 'orbivane-wayland' timeout 4 LOCK:
#            -w waits for the saver to exit, so LOCK has not fired while it runs;
#   recipe   swayidle -w timeout 2 'orbivane-wayland &' timeout 4 LOCK timeout 5 BLANK
#            resume WAKE (README's recipe, with marker files for swaylock and
#            `swaymsg "output * dpms off"` itself): both fire while the saver
#            runs, the saver still runs after the outputs go off, a key ends
#            it with the outputs back on.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
needs_programs swayidle:swayidle wtype:wtype
wl_begin wayland-swayidle-recipe
wl_sway_start 1

bin=$wl_stage/bin
mkdir -p "$bin"
# The saver notes its pid (exec keeps it): started with &, it is no child of
# swayidle's. Its swaps are counted (wl_wait_disc judges by them).
wl_counter=$ov_dir/swaps
printf '#!/bin/sh\necho $$ >"%s/saver.pid"\nexec env LD_PRELOAD="%s" ORBIVANE_SWAP_COUNTER="%s" "%s" "$@"\n' \
    "$wl_stage" "$ORBIVANE_SWAPS" "$wl_counter" "$ORBIVANE_WAYLAND" >"$bin/orbivane-wayland"
chmod 755 "$bin/orbivane-wayland"
wl_stderr=/dev/null
saver_started() { [ -s "$wl_stage/saver.pid" ] && wl_pid=$(cat "$wl_stage/saver.pid") && ov_alive "$wl_pid"; }

for case in waits recipe; do
    rm -f "$wl_stage"/saver.pid "$wl_stage"/{locked,blanked,woken}
    lock="touch $wl_stage/locked"
    if [ "$case" = waits ]; then
        commands=(timeout 2 'orbivane-wayland' timeout 4 "$lock")
    else
        commands=(timeout 2 'orbivane-wayland &' timeout 4 "$lock"
            timeout 5 "swaymsg 'output * dpms off' && touch $wl_stage/blanked"
            resume "swaymsg 'output * dpms on' && touch $wl_stage/woken")
    fi
    PATH=$bin:$PATH swayidle -w "${commands[@]}" >"$ov_dir/swayidle-$case.log" 2>&1 &
    idle_pid=$!
    ov_started_pids+=("$idle_pid")
    ov_wait_for 30 saver_started || ov_fail "$case: swayidle started no saver"
    ov_started_pids+=("$wl_pid")
    ov_log "$case: swayidle started orbivane-wayland (pid $wl_pid)"
    wl_wait_disc HEADLESS-1 "$ov_dir/$case.ppm"
    if [ "$case" = waits ]; then
        # Well past the lock's 4 s of idleness.
        sleep 5
        [ ! -e "$wl_stage/locked" ] && ov_alive "$wl_pid" || ov_fail "waits: the lock fired while the saver ran"
        ov_log "ok: waits: with -w, no lock while the saver runs"
    else
        ov_wait_for 15 test -e "$wl_stage/blanked" || ov_fail "recipe: the outputs did not go off"
        [ -e "$wl_stage/locked" ] || ov_fail "recipe: the lock did not fire"
        sleep 1
        ov_alive "$wl_pid" || ov_fail "recipe: the saver ended when the outputs went off"
        ov_log "ok: recipe: locked and blanked while the saver runs"
    fi
    wtype -s 500 -k space 2>"$ov_dir/wtype.stderr" || ov_fail "wtype: $(cat "$ov_dir/wtype.stderr")"
    ov_wait_for 5 bash -c "! kill -0 $wl_pid 2>/dev/null" || ov_fail "$case: a key did not end the saver"
    if [ "$case" = recipe ]; then
        ov_wait_for 5 test -e "$wl_stage/woken" || ov_fail "recipe: the outputs did not come back on"
        ov_log "ok: recipe: a key ended the saver, the outputs on again"
    fi
    kill "$idle_pid" && wait "$idle_pid" 2>/dev/null || true
done
ov_log "PASS swayidle-recipe"
