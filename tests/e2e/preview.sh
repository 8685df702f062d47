#!/usr/bin/env bash
# The preview inside a host window (our stand-in, orbivane-parent).
#   preview.sh handle        /p HWND: a child window of the parent draws the disc,
#                            ignores keys and buttons, ends when the parent closes
#   preview.sh no-handle     /p alone: "Parent Wnd could not be found", then it
#                            previews in the foreground window
#   preview.sh letters       /p with letters: "no window handle passed to app",
#                            then likewise
# The preview ends with exit code 1. The view is judged against the real
# scene of the preview's own seed and time (lib.sh, ov_start_view).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
case=${1:?usage: preview.sh handle|no-handle|letters}
ov_begin "preview-$case"

ov_parent_start 480x360 100,100
read -r cx _ cw ch <<<"$ov_parent_client"
sleep 0.5
ov_shot "$ov_dir/parent.ppm"

case $case in
    handle)
        ov_trace_clock
        ov_start_saver /p "$ov_parent_hwnd"
        ;;
    no-handle)
        ov_start_saver /p
        ov_expect_box "Error" "Parent Wnd could not be found"
        ;;
    letters)
        ov_start_saver /p abc
        ov_expect_box "Error" "no window handle passed to app"
        ;;
    *) ov_fail "unknown case $case" ;;
esac

children=$(ov_tool orbivane-windows --children "$ov_parent_hwnd" --class Orbivane --wait 30) ||
    ov_fail "no saver window inside the parent"
ov_log "saver window in the parent: $children"
if ov_saver_windows 0 >/dev/null; then ov_fail "the preview made a top-level window"; fi
[ "$case" != handle ] || ov_saver_clock

# preview_shot FILE SECONDS: waits until the preview's picture shows the disc.
# Wine 8 keeps the OpenGL picture of another process's child window in an
# off-screen X window of the client area's size, so the shot is taken there.
preview_shot() {
    local start id
    start=$(ov_now)
    while :; do
        for id in $(ov_offscreen_windows "$cw" "$ch"); do
            ov_shot_window "$id" "$1" 2>/dev/null || continue
            ov_measure "$1"
            ov_is_disc && return 0
        done
        ov_elapsed_below "$start" "$2" || return 1
        sleep 0.5
    done
}
preview_shot "$ov_dir/preview.ppm" 60 ||
    ov_fail "no disc in the preview (lit $img_lit, coloured $img_coloured, mean $img_mean)"
ov_log "preview: lit $img_lit coloured $img_coloured mean $img_mean span $img_spanx x $img_spany"
if [ "$case" = handle ]; then
    ov_start_view "$ov_dir/preview.ppm" "${cw}x$ch" ||
        ov_fail "the preview does not show its seed's disc: $ov_view_note"
    ov_log "ok: the preview shows its seed's disc in the start view: $ov_view_note"
fi
ov_shot "$ov_dir/screen.ppm"

# Nothing outside the parent's window changes.
outside="$((cx + cw + 20)) 0 $((1280 - cx - cw - 20)) 720"
# shellcheck disable=SC2086
change=$(ov_changed "$ov_dir/parent.ppm" "$ov_dir/screen.ppm" $outside)
ov_expect "the screen outside the parent is untouched (changed $change)" ov_awk "$change == 0"

if [ "$case" = handle ]; then
    # Input sent straight to the preview window: a key that would end a saver,
    # a view key that would tilt it (never released), Escape and a button.
    child=${children%% *}
    for message in "0x100 0x41" "0x100 0x26" "0x100 0x1B" "0x201 0x1" "0x204 0x2"; do
        # shellcheck disable=SC2086
        ov_tool orbivane-post "$child" $message || ov_fail "could not post $message"
    done
    # And real keys through the host window, which has the focus.
    pwin=$(ov_x_window "Orbivane preview parent") || ov_fail "no X window for the parent"
    ov_keys "$pwin" a Up space
    if ov_msgbox --timeout 2; then ov_fail "a box appeared: $ov_box_caption: $ov_box_text"; fi
    ov_expect "keys and buttons leave the preview running" ov_alive "$ov_saver_pid"
    preview_shot "$ov_dir/after-keys.ppm" 10 || ov_fail "the preview stopped drawing"
    ov_start_view "$ov_dir/after-keys.ppm" "${cw}x$ch" ||
        ov_fail "the view turned: $ov_view_note"
    ov_log "ok: the view did not turn: $ov_view_note"
fi

ov_parent_close
ov_expect_exit "$ov_saver_pid" 20 1 "the preview ends with its parent"
ov_expect_exit "$ov_parent_pid" 20 0 "the parent closed"
