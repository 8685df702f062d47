#!/usr/bin/env bash
# A short /s run of the build given in ORBIVANE_SCR (the 64-bit one in the
# suite): the disc appears and Alt+F4 ends the saver with exit code 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ov_begin "${1:-saver-smoke}"

ov_start_saver /s
ov_saver_windows 30 >/dev/null || ov_fail "no saver window appeared"
# What the other checks and the measures read is the saver's own process.
ov_expect "the process held is the saver's own" ov_own_process "$ov_saver_pid"
ov_wait_disc "$ov_dir/disc.ppm" 60 || ov_fail "no disc on the screen (lit $img_lit, coloured $img_coloured, mean $img_mean)"
ov_log "disc: lit $img_lit coloured $img_coloured mean $img_mean centre ($img_cx, $img_cy)"
ov_expect "the disc is centred" ov_awk "($img_cx - 640)^2 < 100^2 && ($img_cy - 360)^2 < 80^2"
xwin=$(ov_x_window Orbivane) || ov_fail "no X window for the saver"
ov_keys "$xwin" alt+F4
ov_expect_exit "$ov_saver_pid" 20 1 "Alt+F4 ends the saver"
