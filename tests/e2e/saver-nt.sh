#!/usr/bin/env bash
# /s on the NT line (Wine's default): a topmost full-screen window shows the
# disc; plain keys and buttons leave it running, the view keys act, and only
# Alt+F4 ends it, with exit code 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ov_begin "${1:-saver-nt}"

ov_start_saver /s
windows=$(ov_saver_windows 30) || ov_fail "no saver window appeared"
ov_log "saver windows: $windows"
ov_expect "one topmost window covering the 1280x720 screen" \
    grep -Eq '^[0-9]+ [0-9]+ Orbivane topmost=1 0 0 1280 720 "Orbivane"$' <<<"$windows"

ov_wait_disc "$ov_dir/start.ppm" 60 || ov_fail "no disc on the screen (lit $img_lit, coloured $img_coloured, mean $img_mean)"
ov_log "start view: lit $img_lit coloured $img_coloured mean $img_mean centre ($img_cx, $img_cy) span $img_spanx x $img_spany"
ov_expect "the disc is centred" ov_awk "($img_cx - 640)^2 < 100^2 && ($img_cy - 360)^2 < 80^2"
start_spany=$img_spany

sleep 1
ov_shot "$ov_dir/later.ppm"
change=$(ov_changed "$ov_dir/start.ppm" "$ov_dir/later.ppm")
ov_expect "the picture moves on by itself (changed $change)" ov_awk "$change > 0.001"

xwin=$(ov_x_window Orbivane) || ov_fail "no X window for the saver"

# Neither a plain key nor a mouse button ends the saver here.
ov_keys "$xwin" a
xdotool mousemove 400 300 click 1 click 3
sleep 2
ov_expect "a key and mouse buttons leave it running" ov_alive "$ov_saver_pid"
ov_saver_windows >/dev/null || ov_fail "the saver window went away"

# Up tilts the disc towards edge-on (30 degrees a second from 50): it looks
# flatter. Frames may come slowly on a busy machine, so shots are taken until
# the picture shows the change, for a few seconds at most.
ov_hold "$xwin" Up 1.4
ov_wait_shot "$ov_dir/up.ppm" 8 '$img_spany < 0.6 * '"$start_spany" ||
    ov_fail "Up did not tilt the view (height $img_spany, at the start $start_spany)"
ov_log "ok: Up tilts the view: span $img_spanx x $img_spany (start height $start_spany)"

# Delete brings the start view back.
ov_keys "$xwin" Delete
ov_wait_shot "$ov_dir/delete.ppm" 8 \
    '$img_spany > 0.8 * '"$start_spany"' && $img_spany < 1.25 * '"$start_spany" ||
    ov_fail "Delete did not restore the start view (height $img_spany, at the start $start_spany)"
ov_log "ok: Delete restores the start view: span $img_spanx x $img_spany"

# Insert brings a new disc, of radius 60 where the first has 50: its rim lies
# further out. (The old disc only ever shrinks, and the picture changes from
# frame to frame anyway, so the size tells.)
ov_shot "$ov_dir/before-insert.ppm"
ov_measure "$ov_dir/before-insert.ppm"
old_extent=$img_extentx
ov_keys "$xwin" Insert
ov_wait_shot "$ov_dir/insert.ppm" 8 '$img_extentx > 1.08 * '"$old_extent" ||
    ov_fail "Insert brought no larger disc (width $old_extent -> $img_extentx)"
ov_log "ok: Insert brings a new, larger disc: width $old_extent -> $img_extentx"
ov_expect "the new disc is a disc" ov_is_disc

ov_expect "still running after the view keys" ov_alive "$ov_saver_pid"
ov_keys "$xwin" alt+F4
ov_expect_exit "$ov_saver_pid" 20 1 "Alt+F4 ends the saver"
