#!/usr/bin/env bash
# /s on the NT line (Wine's default): a topmost full-screen window shows the
# disc; plain keys and buttons leave it running, the view keys act, and only
# Alt+F4 ends it, with exit code 1. Each view is judged against the real
# scene of the saver's own seed and time (lib.sh, ov_start_view), and the
# check of the start view fails on the turned one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ov_begin "${1:-saver-nt}"

ov_trace_clock
ov_start_saver /s
windows=$(ov_saver_windows 30) || ov_fail "no saver window appeared"
ov_log "saver windows: $windows"
ov_expect "one topmost window covering the 1280x720 screen" \
    grep -Eq '^[0-9]+ [0-9]+ Orbivane topmost=1 0 0 1280 720 "Orbivane"$' <<<"$windows"

ov_wait_disc "$ov_dir/start.ppm" 60 || ov_fail "no disc on the screen (lit $img_lit, coloured $img_coloured, mean $img_mean)"
ov_log "start view: lit $img_lit coloured $img_coloured mean $img_mean centre ($img_cx, $img_cy) span $img_spanx x $img_spany"
ov_expect "the disc is centred" ov_awk "($img_cx - 640)^2 < 100^2 && ($img_cy - 360)^2 < 80^2"
ov_saver_clock
ov_start_view "$ov_dir/start.ppm" 1280x720 || ov_fail "the saver does not show its seed's disc: $ov_view_note"
ov_log "ok: the saver shows its seed's disc in the start view: $ov_view_note"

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
# flatter than the untouched scene does at the time. Frames may come slowly
# on a busy machine, so shots are taken until the picture shows the change,
# for a few seconds at most.
flatter_than_scene() {
    local now
    now=$(ov_anim_ms)
    ov_view_band "$ov_seed" $((now - 3000)) $((now + 300)) 1280x720
    ov_measure "$1"
    ov_awk "$img_spany < 0.6 * $band_spany_min"
}
ov_hold "$xwin" Up 1.4
start=$(ov_now)
until ov_shot "$ov_dir/up.ppm" && flatter_than_scene "$ov_dir/up.ppm"; do
    ov_elapsed_below "$start" 8 ||
        ov_fail "Up did not tilt the view (height $img_spany, the untouched scene's at least $band_spany_min)"
    sleep 0.2
done
ov_log "ok: Up tilts the view: height $img_spany, the untouched scene's at least $band_spany_min"
# The start view's check sees the turn.
if ov_start_view "$ov_dir/up.ppm" 1280x720; then
    ov_fail "the start view's check took the turned view for it: $ov_view_note"
fi
ov_log "ok: the start view's check fails on the turned view: $ov_view_note"

# Delete brings the start view back.
ov_keys "$xwin" Delete
start=$(ov_now)
until ov_shot "$ov_dir/delete.ppm" && ov_start_view "$ov_dir/delete.ppm" 1280x720; do
    ov_elapsed_below "$start" 8 || ov_fail "Delete did not restore the start view: $ov_view_note"
    sleep 0.2
done
ov_log "ok: Delete restores the start view: $ov_view_note"

# Insert brings a new disc at once, the later seed's (of radius 60 where the
# first has 50): the shot shows it as the scene draws it from its start
# (the snapshot's second disc, at 120 s) up to the time since the key.
ov_keys "$xwin" Insert
pressed=$(ov_anim_ms)
start=$(ov_now)
until ov_shot "$ov_dir/insert.ppm" &&
    ov_shows_scene "$ov_dir/insert.ppm" 1280x720 "$ov_later_seed" 120030 $((120300 + $(ov_anim_ms) - pressed)); do
    ov_elapsed_below "$start" 8 || ov_fail "Insert brought no new disc: $ov_view_note"
    sleep 0.2
done
ov_log "ok: Insert brings the new disc: $ov_view_note"
ov_expect "the new disc is a disc" ov_is_disc

ov_expect "still running after the view keys" ov_alive "$ov_saver_pid"
ov_keys "$xwin" alt+F4
ov_expect_exit "$ov_saver_pid" 20 1 "Alt+F4 ends the saver"
