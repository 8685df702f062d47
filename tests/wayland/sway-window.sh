#!/usr/bin/env bash
# --window under a headless sway: an xdg-shell window with the disc; the
# view keys turn the view (Up held tilts the disc, Delete brings the start
# view back); q, Escape and the close request each end it with 0; -fps
# shows the frame rate in the corner; floating it is 1280x720.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
needs_programs wtype:wtype
wl_begin wayland-sway-window
wl_sway_start 1 "default_border none"

# wl_window_start: the window, mapped, with the disc.
wl_window_start() {
    wl_start --window "$@"
    ov_wait_for 20 sh -c "swaymsg -t get_tree | grep -q '\"app_id\": \"orbivane\"'" ||
        ov_fail "no orbivane window"
    wl_wait_disc HEADLESS-1 "$ov_dir/window.ppm"
}

wl_window_start
span=$img_spany
# The disc seen from 50 degrees above its plane; Up held 1.5 s turns it by
# 45 degrees, nearly edge on, so it spans far fewer rows.
wtype -s 500 -P Up -s 1500 -p Up 2>"$ov_dir/wtype.stderr" || ov_fail "wtype: $(cat "$ov_dir/wtype.stderr")"
wl_shot HEADLESS-1 "$ov_dir/turned.ppm"
turned=$img_spany
ov_expect "Up turns the view (rows spanned $span, then $turned)" ov_awk "$turned < $span * 0.7"
wtype -s 500 -k Delete 2>"$ov_dir/wtype.stderr" || ov_fail "wtype: $(cat "$ov_dir/wtype.stderr")"
start=$(ov_now)
# The disc turns meanwhile, so its span is not the first one again; but it
# is far from edge on.
until wl_shot HEADLESS-1 "$ov_dir/start-view.ppm" && ov_awk "$img_spany > $turned * 2.5"; do
    ov_elapsed_below "$start" 10 || ov_fail "Delete: no start view (rows spanned $img_spany, turned $turned)"
    sleep 0.2
done
ov_log "ok: Delete brings the start view back (rows spanned $img_spany)"
wtype -s 500 -k q 2>"$ov_dir/wtype.stderr" || ov_fail "wtype: $(cat "$ov_dir/wtype.stderr")"
wl_expect_end 1 0 "q"
wl_expect_quiet "q"

wl_window_start
wtype -s 500 -k Escape 2>"$ov_dir/wtype.stderr" || ov_fail "wtype: $(cat "$ov_dir/wtype.stderr")"
wl_expect_end 1 0 "Escape"
wl_expect_quiet "Escape"

wl_window_start
swaymsg '[app_id="orbivane"] kill' >>"$ov_dir/swaymsg.log" 2>&1 || ov_fail "swaymsg kill failed"
wl_expect_end 1 0 "the close request"
wl_expect_quiet "the close request"
# -fps: the frame rate in the bottom-left corner, which the disc leaves dark.
corner=(0 $((720 - 24)) 120 24)
ov_measure "$ov_dir/window.ppm" "${corner[@]}"
ov_expect "fps: the corner is dark without -fps (lit $img_lit)" ov_awk "$img_lit == 0"
wl_window_start -fps
start=$(ov_now)
until wl_shot HEADLESS-1 "$ov_dir/fps.ppm" && ov_measure "$ov_dir/fps.ppm" "${corner[@]}" &&
    ov_awk "$img_lit > 0.02"; do
    ov_elapsed_below "$start" 10 || ov_fail "fps: no frame rate in the corner (lit $img_lit)"
    sleep 0.3
done
ov_log "ok: fps: the frame rate is in the corner (lit $img_lit)"
# SIGINT too ends it by its default action, though a script's background job
# starts with it ignored.
kill -INT "$wl_pid"
wl_expect_end 1 "signal 2" "-fps: SIGINT"
wl_expect_quiet "-fps"
# Where the compositor leaves the size to it (floating, on a larger output):
# 1280x720, the disc centred in it.
swaymsg output HEADLESS-1 mode 1920x1080 >>"$ov_dir/swaymsg.log" 2>&1 || ov_fail "no 1920x1080 mode"
swaymsg 'for_window [app_id="orbivane"] floating enable' >>"$ov_dir/swaymsg.log" 2>&1 ||
    ov_fail "swaymsg for_window failed"
wl_start --window
window_rect() {
    swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "orbivane":
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' | grep .
}
ov_wait_for 20 window_rect >/dev/null || ov_fail "no orbivane window"
start=$(ov_now)
until read -r x y w h < <(window_rect) && [ "$w $h" = "1280 720" ] &&
    wl_shot HEADLESS-1 "$ov_dir/floating.ppm" && ov_measure "$ov_dir/floating.ppm" "$x" "$y" "$w" "$h" &&
    ov_is_disc && ov_awk "($img_cx - $x - 640)^2 < 102^2 && ($img_cy - $y - 360)^2 < 80^2"; do
    ov_elapsed_below "$start" 20 ||
        ov_fail "floating: window $(window_rect), centre $img_cx, $img_cy, lit $img_lit"
    sleep 0.3
done
ov_log "ok: floating, it is 1280x720 at $x,$y with the disc centred (centre $img_cx, $img_cy)"
kill -TERM "$wl_pid"
wl_expect_end 1 "signal 15" "floating: SIGTERM"
ov_log "PASS sway window"
