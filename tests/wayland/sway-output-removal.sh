#!/usr/bin/env bash
# An output unplugged while the saver runs. The headless backend cannot
# unplug, so a nested sway (the Wayland backend, two outputs, each a window of
# a headless sway outside) is its compositor, and one of its output windows
# is closed from outside: the saver goes on drawing on the other, nothing printed.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
wl_begin wayland-sway-output-removal

wl_sway_start 1
outer_runtime=$XDG_RUNTIME_DIR
outer_display=$WAYLAND_DISPLAY
outer_sock=$SWAYSOCK
WLR_BACKENDS=wayland WLR_WL_OUTPUTS=2 WAYLAND_DISPLAY=$outer_runtime/$outer_display wl_sway_start 0
ov_wait_for 20 sh -c '[ "$(swaymsg -t get_outputs | grep -c "\"name\": \"WL-")" -eq 2 ]' ||
    ov_fail "the nested sway has not two outputs"

wl_start
wl_wait_disc WL-1 "$ov_dir/before-1.ppm"
wl_wait_disc WL-2 "$ov_dir/before-2.ppm"

SWAYSOCK=$outer_sock swaymsg '[title="wlroots - WL-1"] kill' >>"$ov_dir/swaymsg.log" 2>&1 ||
    ov_fail "could not close the nested sway's WL-1"
ov_wait_for 20 sh -c '! swaymsg -t get_outputs | grep -q "\"name\": \"WL-1\""' ||
    ov_fail "WL-1 is still there"
ov_log "ok: WL-1 is gone: $(wl_outputs | tr '\n' ' ')"

# Still drawing on the other: a disc, and frames that move on.
wl_wait_disc WL-2 "$ov_dir/after-a.ppm" 10
start=$(ov_now)
until wl_shot WL-2 "$ov_dir/after-b.ppm" &&
    ov_awk "$(ov_changed "$ov_dir/after-a.ppm" "$ov_dir/after-b.ppm") > 0"; do
    ov_elapsed_below "$start" 10 || ov_fail "WL-2 shows no new frames"
    sleep 0.3
done
ov_log "ok: WL-2 still shows new frames"
ov_alive "$wl_pid" || ov_fail "orbivane-wayland ended: $(cat "$wl_stderr")"
wl_expect_quiet "output removal"
kill -TERM "$wl_pid"
wl_expect_end 5 "signal 15" "SIGTERM after the removal"
ov_log "PASS sway output removal"
