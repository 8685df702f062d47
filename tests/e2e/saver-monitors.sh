#!/usr/bin/env bash
# /s on a desk of several monitors (one X screen split with xrandr --setmonitor):
# the saver's window is the whole virtual screen, every monitor shows a disc
# centred on it and none of the root window's colour shows anywhere.
#   saver-monitors.sh left        a larger monitor left of the primary; on the
#                                 Windows 95 line a click on it ends the saver
#   saver-monitors.sh above       one above the primary; Alt+F4 ends it (NT line)
#   saver-monitors.sh staggered   heights that leave parts of the window outside
#                                 every monitor; Alt+F4 ends it
#   saver-monitors.sh heights     a primary twice the secondary's size: both
#                                 show the same picture, the primary's reduced
#                                 by 2 matching the secondary's; Alt+F4 ends it
#   saver-monitors.sh portrait    a 16:9 primary beside a portrait monitor half
#                                 as wide: the primary reduced by 2 is the
#                                 portrait one's centre band; Alt+F4 ends it
#   saver-monitors.sh wide        a 1920x1080 primary, whose glows are drawn at
#                                 the look's resolution, beside one half its
#                                 size, drawn directly: the primary reduced by
#                                 2 is the secondary's picture; Alt+F4 ends it
# Every ending gives exit code 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
case=${1:?usage: saver-monitors.sh left|above|staggered|heights|portrait|wide}
# The X screen and its monitors (WxH+X+Y in X coordinates, the primary first).
case $case in
    left) screen=1824x768 monitors=(800x600+1024+0 1024x768+0+0) ;;
    above) screen=800x1200 monitors=(800x600+0+600 800x600+0+0) ;;
    staggered) screen=1440x700 monitors=(800x600+0+100 640x480+800+0) ;;
    heights) screen=1920x720 monitors=(1280x720+0+0 640x360+1280+0) ;;
    portrait) screen=1920x1136 monitors=(1280x720+0+0 640x1136+1280+0) ;;
    wide) screen=2880x1080 monitors=(1920x1080+0+0 960x540+1920+0) ;;
    *) ov_fail "unknown case $case" ;;
esac
ov_begin "saver-monitors-$case" "$screen"

root_rgb=40,200,120
xsetroot -solid '#28c878'
ov_monitors "${monitors[@]}"
if [ "$case" = left ]; then
    ov_win98
    ov_reg_add 'HKCU\Control Panel\Desktop' /v ScreenSaveUsePassword /t REG_DWORD /d 0
fi

# What Wine tells Windows programs about the monitors.
seen=$(ov_tool orbivane-monitors) || ov_fail "orbivane-monitors failed: $seen"
ov_log "Wine's monitors: $(tr '\n' ';' <<<"$seen")"
[ "$(sed -n 's/^count //p' <<<"$seen")" = "${#monitors[@]}" ] ||
    ov_fail "Wine does not see ${#monitors[@]} monitors"
virtual=$(sed -n 's/^virtual //p' <<<"$seen")

# The root colour shows before the saver covers it.
ov_shot "$ov_dir/before.ppm"
before=$(ov_colour_share "$ov_dir/before.ppm" "$root_rgb")
ov_expect "the root colour fills the screen before (share $before)" ov_awk "$before > 0.9"

ov_start_saver /s
window=$(ov_saver_windows 30) || ov_fail "no saver window appeared"
read -r _ _ _ topmost wx wy ww wh _ <<<"$window"
ov_expect "one topmost saver window" [ "$(wc -l <<<"$window")" = 1 ] && [ "$topmost" = topmost=1 ]
ov_expect "the window ($wx $wy $ww $wh) is the virtual screen ($virtual)" \
    [ "$wx $wy $ww $wh" = "$virtual" ]

shot="$ov_dir/screen.ppm"
for geometry in "${monitors[@]}"; do
    w=${geometry%%x*} rest=${geometry#*x}
    h=${rest%%+*} rest=${rest#*+}
    x=${rest%%+*} y=${rest#*+}
    ov_wait_disc "$shot" 60 "$x" "$y" "$w" "$h" || ov_fail "no disc on the monitor $geometry"
    ov_log "monitor $geometry: lit $img_lit coloured $img_coloured centre ($img_cx, $img_cy)"
    ov_expect "the disc is centred on the monitor $geometry" ov_awk \
        "($img_cx - $x - $w / 2)^2 < ($w / 8)^2 && ($img_cy - $y - $h / 2)^2 < ($h / 7)^2"
done
# The whole screen, inside monitors and out: the window covers it all.
root_share=$(ov_colour_share "$shot" "$root_rgb")
ov_expect "no root colour on the screen (share $root_share)" ov_awk "$root_share < 0.001"

if [ "$case" = heights ] || [ "$case" = portrait ] || [ "$case" = wide ]; then
    # One frame holds both views. Each view's sprites scale with its width,
    # as the disc does, so the primary reduced by 2 is the same picture as
    # the secondary's, the whole of it or, portrait, its centre 360 rows
    # (heights, with sprites fixed in pixels: brightness 0.36 to 0.41, 25
    # levels apart; portrait, with k from the height: 0.23 to 0.25, 31 levels).
    band=0 pw=1280 ph=720
    [ "$case" = portrait ] && band=$(((1136 - 360) / 2))
    [ "$case" = wide ] && pw=1920 ph=1080
    compare=$(/usr/bin/python3 "$ov_e2e_dir/image.py" reduced "$shot" 0 0 $pw $ph $pw $band \
        $((pw / 2)) $((ph / 2))) || ov_fail "could not compare the monitors"
    ratio=$(sed -n 's/^ratio=//p' <<<"$compare")
    diff=$(sed -n 's/^diff=//p' <<<"$compare")
    ov_expect "the primary reduced by 2 has the secondary's brightness (ratio $ratio)" \
        ov_awk "$ratio >= 0.98 && $ratio <= 1.02"
    ov_expect "the primary reduced by 2 is the secondary's picture (mean difference $diff levels)" \
        ov_awk "$diff <= 1"
fi

if [ "$case" = left ]; then
    # The middle of the secondary monitor, left of the primary.
    xdotool mousemove 512 384 click 1
    ov_expect_exit "$ov_saver_pid" 20 1 "a click on the secondary monitor ends the saver"
else
    xwin=$(ov_x_window Orbivane) || ov_fail "no X window for the saver"
    ov_keys "$xwin" alt+F4
    ov_expect_exit "$ov_saver_pid" 20 1 "Alt+F4 ends the saver"
fi
