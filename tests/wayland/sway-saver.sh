#!/usr/bin/env bash
# The saver under a headless sway with two outputs, one of them HiDPI: a
# disc centred on each, over a window that was there first; an output added
# later gets a disc too, and one turned to another shape draws at the scale
# of its new width; a key ends it with 0 within a second, nothing on
# stderr. A second run ends by SIGTERM's default action, having drawn the
# HiDPI output in its device pixels. A long -delay: one frame, then sleep.
# Stopped, its last frame stays on the output, which no check takes for drawing.
# Without a display, and when sway goes away, it ends with 1 and one line;
# -help and a bad option as usual.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
needs_programs convert:imagemagick weston-image:weston wtype:wtype
wl_begin wayland-sway-saver

# -help: the usage, 0; a bad option: why, the usage, 2.
"$ORBIVANE_WAYLAND" -help >"$ov_dir/help.stdout" || ov_fail "-help did not end with 0"
grep -q "^usage: orbivane-wayland " "$ov_dir/help.stdout" || ov_fail "-help said $(cat "$ov_dir/help.stdout")"
rc=0
"$ORBIVANE_WAYLAND" --root 2>"$ov_dir/bad.stderr" || rc=$?
[ "$rc" -eq 2 ] && [ "$(sed -n 1p "$ov_dir/bad.stderr")" = "orbivane-wayland: unknown option --root" ] &&
    grep -q "^usage: " "$ov_dir/bad.stderr" || ov_fail "--root: exit code $rc, said $(cat "$ov_dir/bad.stderr")"
ov_log "ok: -help and a bad option"

# No display at all: one line, 1.
rc=0
env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$wl_stage" "$ORBIVANE_WAYLAND" 2>"$ov_dir/no-display.stderr" || rc=$?
[ "$rc" -eq 1 ] || ov_fail "no display: exit code $rc, not 1"
[ "$(wc -l <"$ov_dir/no-display.stderr")" -eq 1 ] ||
    ov_fail "no display: said $(cat "$ov_dir/no-display.stderr")"
ov_log "ok: no display: $(cat "$ov_dir/no-display.stderr")"

# The second output is HiDPI: 640x360 logical pixels at scale 2.
wl_sway_start 2 "output HEADLESS-2 scale 2"

# A window first, which the saver must cover: a red square on black.
convert -size 64x64 xc:'#ff0000' "$wl_stage/red.png"
weston-image "$wl_stage/red.png" >"$ov_dir/image.log" 2>&1 &
ov_started_pids+=($!)
start=$(ov_now)
until wl_shot HEADLESS-1 "$ov_dir/window.ppm" &&
    ov_awk "$(ov_colour_share "$ov_dir/window.ppm" 255,0,0) > 0.05"; do
    ov_elapsed_below "$start" 20 || ov_fail "the window beneath never showed"
    sleep 0.3
done
ov_log "ok: the window shows before the saver"

wl_start
wl_wait_disc HEADLESS-1 "$ov_dir/saver-1.ppm"
wl_wait_disc HEADLESS-2 "$ov_dir/saver-2.ppm"
red=$(ov_colour_share "$ov_dir/saver-1.ppm" 255,0,0)
ov_expect "the window beneath is covered (red $red)" ov_awk "$red == 0"

swaymsg create_output >>"$ov_dir/swaymsg.log" 2>&1 || ov_fail "swaymsg create_output failed"
ov_wait_for 20 sh -c "swaymsg -t get_outputs | grep -q HEADLESS-3" || ov_fail "no third output"
wl_wait_disc HEADLESS-3 "$ov_dir/saver-3.ppm"
wl_wait_disc HEADLESS-1 "$ov_dir/saver-1-again.ppm" 10

# An output turned to another shape, 1280x720 to 960x720: every sprite's
# light goes with k^2, k = the buffer's width / 1024, so the frame's light
# falls to (960 / 1280)^2 = 0.56 of what it was (with k from the height it
# would stay near 1).
light() { awk -v m="$img_mean" -v w="$shot_w" -v h="$shot_h" 'BEGIN { print m * w * h }'; }
ov_expect "HEADLESS-1 is 1280x720 (${shot_w}x$shot_h)" [ "$shot_w $shot_h" = "1280 720" ]
wide=$(light)
swaymsg output HEADLESS-1 mode 960x720 >>"$ov_dir/swaymsg.log" 2>&1 || ov_fail "swaymsg output mode failed"
start=$(ov_now)
ratio=-
until wl_shot HEADLESS-1 "$ov_dir/saver-1-4-3.ppm" && [ "$shot_w $shot_h" = "960 720" ] && ov_is_disc &&
    ratio=$(awk -v a="$(light)" -v b="$wide" 'BEGIN { printf "%.3f", a / b }') &&
    ov_awk "$ratio > 0.5 && $ratio < 0.63"; do
    ov_elapsed_below "$start" 10 || ov_fail "960x720: the light is $ratio of 1280x720's, not 0.56 (${shot_w}x$shot_h)"
    sleep 0.3
done
ov_log "ok: 960x720: the light is $ratio of 1280x720's (k from the width)"
swaymsg output HEADLESS-1 mode 1280x720 >>"$ov_dir/swaymsg.log" 2>&1 || ov_fail "swaymsg output mode failed"
wl_wait_disc HEADLESS-1 "$ov_dir/saver-1-back.ppm" 10

# The pause lets it bind the keyboard that wtype's virtual keyboard brings.
wtype -s 500 -k x 2>"$ov_dir/wtype.stderr" || ov_fail "wtype failed: $(cat "$ov_dir/wtype.stderr")"
wl_expect_end 1 0 "a key"
wl_expect_quiet "a key"
start=$(ov_now)
until wl_shot HEADLESS-1 "$ov_dir/after-key.ppm" &&
    ov_awk "$(ov_colour_share "$ov_dir/after-key.ppm" 255,0,0) > 0.05"; do
    ov_elapsed_below "$start" 10 || ov_fail "the window does not show again after the key"
    sleep 0.3
done
ov_log "ok: the window shows again after the key"

# SIGTERM: the default action, at once. This run logs its requests: the
# HiDPI output's surface has buffer scale 2 and buffers of its device pixels.
WAYLAND_DEBUG=1 wl_start
wl_wait_disc HEADLESS-2 "$ov_dir/term.ppm"
ov_expect "the HiDPI output's shot is in device pixels (${shot_w}x$shot_h)" [ "$shot_w" = 1280 ]
kill -TERM "$wl_pid"
wl_expect_end 1 "signal 15" "SIGTERM"
grep -q 'set_buffer_scale(2)' "$wl_stderr" || ov_fail "no surface got buffer scale 2"
! grep -q 'create_buffer(.*, 640, 360,' "$wl_stderr" || ov_fail "a buffer of 640x360 logical pixels"
grep -q 'create_buffer(.*, 1280, 720,' "$wl_stderr" || ov_fail "no buffer of 1280x720"
ov_log "ok: the HiDPI output draws at scale 2 in 1280x720"

# A delay of 5 s: the first frame at once, then none within the delay, and
# the loop sleeps meanwhile (no busy wait), while the compositor keeps asking
# for frames.
wl_start -delay 5000000
wl_still=1 wl_wait_disc HEADLESS-1 "$ov_dir/long-delay-a.ppm"
ticks=$(ov_cpu_ticks "$wl_pid")
swaps_a=$(wl_swaps)
sleep 1.5
used=$(($(ov_cpu_ticks "$wl_pid") - ticks))
swaps_b=$(wl_swaps)
wl_shot HEADLESS-1 "$ov_dir/long-delay-b.ppm"
changed=$(ov_changed "$ov_dir/long-delay-a.ppm" "$ov_dir/long-delay-b.ppm")
ov_expect "long delay: no new frame within it (changed $changed, swaps $swaps_a -> $swaps_b)" \
    ov_awk "$changed == 0 && $swaps_a == $swaps_b"
ov_expect "long delay: asleep meanwhile ($used clock ticks in 1.5 s)" ov_awk "$used <= 5"
kill -TERM "$wl_pid"
wl_expect_end 1 "signal 15" "long delay: SIGTERM"

# Stopped, it leaves its last frame on the output: the disc there says
# nothing of the saver, and the check of its frames presented does not take it
# for a drawing one.
wl_start
wl_wait_disc HEADLESS-1 "$ov_dir/lost.ppm"
kill -STOP "$wl_pid"
sleep 0.5
wl_still=1 wl_wait_disc HEADLESS-1 "$ov_dir/stopped.ppm" 5
if wl_presenting 3; then ov_fail "stopped: a stopped orbivane-wayland passes as drawing"; fi
ov_log "ok: stopped: the disc stays on the output, and the check says it no longer draws"
kill -CONT "$wl_pid"
wl_presenting || ov_fail "stopped: it does not draw again after SIGCONT"

# Losing the compositor: 1 at once, one line.
kill -KILL "$wl_sway_pid"
wl_expect_end 1 1 "lost connection"
grep -q "lost the connection" "$wl_stderr" || ov_fail "lost connection: said $(cat "$wl_stderr")"
[ "$(wc -l <"$wl_stderr")" -eq 1 ] || ov_fail "lost connection: said $(cat "$wl_stderr")"
ov_log "PASS sway saver"
