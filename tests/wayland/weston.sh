#!/usr/bin/env bash
# weston 10, headless, has no layer-shell: the saver and --background fall
# back to a fullscreen toplevel per output, which shows the disc; SIGTERM
# ends them. Under weston's fullscreen shell there is no xdg-shell either:
# one line, exit 1.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
needs_programs weston:weston weston-screenshooter:weston convert:imagemagick
wl_begin wayland-weston

export XDG_RUNTIME_DIR=$wl_stage/runtime HOME=$wl_stage
mkdir -p "$XDG_RUNTIME_DIR" "$wl_stage/shots"
chmod 700 "$XDG_RUNTIME_DIR"

# weston_start SOCKET [OPTIONS...]: a headless weston of 1280x720 on SOCKET.
weston_start() {
    local socket=$1
    shift
    weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" --width=1280 \
        --height=720 "$@" >"$ov_dir/$socket.log" 2>&1 &
    ov_started_pids+=($!)
    ov_wait_for 30 test -S "$XDG_RUNTIME_DIR/$socket" || ov_fail "weston did not start: $(tail -5 "$ov_dir/$socket.log")"
    export WAYLAND_DISPLAY=$socket
    ov_log "weston on $socket $*"
}

# weston_shot FILE: weston's screenshot of the screen as PPM, with its measures.
# The PNG carries the buffer's alpha: only the colour counts.
weston_shot() {
    rm -f "$wl_stage"/shots/*.png
    (cd "$wl_stage/shots" && weston-screenshooter >>"$ov_dir/screenshooter.log" 2>&1) || return 1
    convert "$wl_stage"/shots/*.png -alpha off -depth 8 "$1" 2>>"$ov_dir/convert.log" || return 1
    ov_measure "$1"
}

weston_wait_disc() {
    local start
    start=$(ov_now)
    img_cx=- img_cy=- img_lit=-
    until weston_shot "$1" && ov_is_disc &&
        ov_awk "($img_cx - 640)^2 < 102^2 && ($img_cy - 360)^2 < 80^2"; do
        ov_alive "$wl_pid" || ov_fail "orbivane-wayland ended: $(head -c 500 "$wl_stderr")"
        ov_elapsed_below "$start" 30 || ov_fail "no centred disc (centre $img_cx, $img_cy, lit $img_lit)"
        sleep 0.5
    done
    ov_log "ok: a centred disc (centre $img_cx, $img_cy; lit $img_lit)"
}

weston_start orbivane-weston
for role in saver background; do
    if [ $role = saver ]; then wl_start; else wl_start --background; fi
    weston_wait_disc "$ov_dir/$role.ppm"
    wl_presenting || ov_fail "$role: a disc, but no frames presented ($(wl_swaps) swaps in all)"
    wl_expect_quiet "$role"
    kill -TERM "$wl_pid"
    wl_expect_end 1 "signal 15" "$role: SIGTERM"
done

weston_start orbivane-fullscreen --shell=fullscreen-shell.so
for args in "" --window; do
    rc=0
    "$ORBIVANE_WAYLAND" $args 2>"$ov_dir/no-xdg.stderr" || rc=$?
    [ "$rc" -eq 1 ] || ov_fail "no xdg-shell ($args): exit code $rc, not 1"
    [ "$(wc -l <"$ov_dir/no-xdg.stderr")" -eq 1 ] || ov_fail "no xdg-shell: said $(cat "$ov_dir/no-xdg.stderr")"
    ov_log "ok: no xdg-shell${args:+ ($args)}: $(cat "$ov_dir/no-xdg.stderr")"
done
ov_log "PASS weston"
