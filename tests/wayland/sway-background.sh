#!/usr/bin/env bash
# --background under a headless sway with two outputs: beneath an opaque
# window it shows nowhere, on the output without one the disc shows, and
# where the window closes it shows; keys never end it, SIGTERM does.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
needs_programs convert:imagemagick weston-image:weston wtype:wtype
wl_begin wayland-sway-background
wl_sway_start 2

# An opaque window on the first output: a red square on black, drawn once.
convert -size 64x64 xc:'#ff0000' "$wl_stage/red.png"
weston-image "$wl_stage/red.png" >"$ov_dir/image.log" 2>&1 &
window_pid=$!
ov_started_pids+=("$window_pid")
start=$(ov_now)
until wl_shot HEADLESS-1 "$ov_dir/window.ppm" &&
    ov_awk "$(ov_colour_share "$ov_dir/window.ppm" 255,0,0) > 0.05 && $(ov_colour_share "$ov_dir/window.ppm" 63,63,63) < 0.01"; do
    ov_elapsed_below "$start" 20 || ov_fail "the window never covered HEADLESS-1"
    sleep 0.3
done
ov_log "ok: the window covers HEADLESS-1"

wl_start --background
wl_wait_disc HEADLESS-2 "$ov_dir/background-2.ppm"
wl_shot HEADLESS-1 "$ov_dir/under-window.ppm"
changed=$(ov_changed "$ov_dir/window.ppm" "$ov_dir/under-window.ppm")
ov_expect "nothing of it shows through the window (changed $changed)" ov_awk "$changed == 0"

kill "$window_pid"
wl_wait_disc HEADLESS-1 "$ov_dir/window-closed.ppm"

wtype -s 500 -k x 2>"$ov_dir/wtype.stderr" || ov_fail "wtype failed: $(cat "$ov_dir/wtype.stderr")"
sleep 1
ov_alive "$wl_pid" || ov_fail "a key ended the background"
ov_log "ok: a key leaves it running"
wl_expect_quiet "background"
kill -TERM "$wl_pid"
wl_expect_end 1 "signal 15" "SIGTERM"
ov_log "PASS sway background"
