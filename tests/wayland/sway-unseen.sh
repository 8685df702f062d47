#!/usr/bin/env bash
# Nothing drawn that nobody sees, under a headless sway: the --background's
# buffer swaps (counted by the preloaded counter) stop while a fullscreen
# window covers its output and while the compositor is stopped, and go on
# when it shows again; the frame callbacks pace it.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
: "${ORBIVANE_SWAPS:?the swap counter}"
needs_programs convert:imagemagick weston-image:weston
wl_begin wayland-sway-unseen
wl_sway_start 1

counter=$ov_dir/swaps
LD_PRELOAD=$ORBIVANE_SWAPS ORBIVANE_SWAP_COUNTER=$counter wl_start --background
wl_wait_disc HEADLESS-1 "$ov_dir/drawn.ppm"
swaps() { od -An -t u8 -N 8 "$counter" | tr -d ' '; }
# swaps_over SECONDS: the swaps in that time, in swapped.
swaps_over() {
    local before
    before=$(swaps)
    sleep "$1"
    swapped=$(($(swaps) - before))
}
expect_drawing() {
    swaps_over 1
    ov_expect "$1 ($swapped swaps in 1 s)" test "$swapped" -ge 3
}
expect_still() {
    # A frame whose callback came before the change may still be drawn.
    sleep 0.5
    swaps_over 2
    ov_expect "$1 ($swapped swaps in 2 s)" test "$swapped" -eq 0
}
expect_drawing "it draws while its output shows it"

convert -size 64x64 xc:'#ff0000' "$wl_stage/red.png"
weston-image "$wl_stage/red.png" >"$ov_dir/image.log" 2>&1 &
window_pid=$!
ov_started_pids+=("$window_pid")
# Fullscreen: sway then shows, and calls back, nothing of the output's
# lower layers.
start=$(ov_now)
until swaymsg "[pid=$window_pid] fullscreen enable" >>"$ov_dir/swaymsg.log" 2>&1 &&
    wl_shot HEADLESS-1 "$ov_dir/covered.ppm" &&
    ov_awk "$(ov_colour_share "$ov_dir/covered.ppm" 255,0,0) > 0.05"; do
    ov_elapsed_below "$start" 20 || ov_fail "the window never covered HEADLESS-1"
    sleep 0.3
done
expect_still "nothing drawn beneath a window that covers the output"
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
expect_drawing "it draws again once the window goes"

kill -STOP "$wl_sway_pid"
expect_still "nothing drawn while the compositor is stopped"
kill -CONT "$wl_sway_pid"
expect_drawing "it draws again once the compositor goes on"
wl_wait_disc HEADLESS-1 "$ov_dir/again.ppm"

wl_expect_quiet "unseen"
kill -TERM "$wl_pid"
wl_expect_end 1 "signal 15" "SIGTERM"
ov_log "PASS sway unseen"
