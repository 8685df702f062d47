#!/usr/bin/env bash
# The real orbivane in Xvfb, started by our stand-in of the XScreenSaver daemon
# (orbivane-daemon-harness), as the daemon starts it: sh -c "exec LINE".
#
# Usage: host-e2e.sh KIND VISUAL
#   KIND    window-id (-window-id ID), root-variable (-root with
#           $XSCREENSAVER_WINDOW) or own (its own window)
#   VISUAL  default (a double-buffered visual of the default depth) or argb
#           (depth 32 with alpha bits)
# Three runs: the disc drawn and centred, a resize re-centres it, destroying
# the window ends it with 0 within a second and nothing on stderr; SIGTERM
# ends it within a second by the signal; with a 5 s -delay the first frame
# still comes at once and destroying the window still ends it within a second.
# Its own window also quits on q and on the window manager's close request;
# -fps shows the frame rate in the corner, twice as large in a window 1600
# wide as in one 640 wide; on the bare root window, losing the X server ends
# it at once with 1. Covered by another window or unmapped it draws nothing,
# and it draws again when it shows (the bare root, covered, too).
set -euo pipefail
kind=$1
visual=$2
source "$(dirname "$0")/../e2e/lib.sh"
: "${ORBIVANE_X11:?the orbivane program}" "${ORBIVANE_HARNESS:?the daemon harness}"

ov_dir="$ORBIVANE_WORK/x11-$kind-$visual"
rm -rf "$ov_dir"
mkdir -p "$ov_dir"

h_running=0
h_stop() {
    if [ "$h_running" -eq 1 ]; then
        # Closing its input makes the harness stop the module and end.
        exec {h_in}>&-
        wait "$h_pid" 2>/dev/null || true
        h_running=0
    fi
}
trap 'h_stop; ov_cleanup' EXIT
# Room for a window of 1600x900 for the -fps run.
if [ "$kind" = window-id ]; then ov_xvfb_start 1600x900; else ov_xvfb_start 1280x720; fi

harness_args=()
options=()
case $kind in
    window-id) options=(-window-id '{window}') ;;
    root-variable) options=(-root) ;;
    own) harness_args=(--own) ;;
    *) ov_fail "unknown kind $kind" ;;
esac
case $visual in
    default) ;;
    argb)
        if [ "$kind" = own ]; then
            options+=(-visual "$("$ORBIVANE_HARNESS" --argb --gl-visual)")
        else
            harness_args+=(--argb)
        fi
        ;;
    *) ov_fail "unknown visual $visual" ;;
esac

# h_start RUN [OPTIONS...]: starts the harness and orbivane with our options
# and these; orbivane's stderr goes to $ov_dir/RUN.stderr.
h_start() {
    local run=$1
    shift
    h_stderr="$ov_dir/$run.stderr"
    h_run=$run
    local line="${h_env:-}$ORBIVANE_X11 ${options[*]} $* 2>$h_stderr"
    coproc HARNESS { "$ORBIVANE_HARNESS" "${harness_args[@]}" -- "$line"; }
    h_pid=$HARNESS_PID
    h_out=${HARNESS[0]}
    h_in=${HARNESS[1]}
    h_running=1
    local reply
    read -r -t 20 -u "$h_out" reply || ov_fail "$run: the harness made no window"
    ov_log "$run: $reply"
    read -r -t 20 -u "$h_out" reply || ov_fail "$run: the harness started nothing"
    ov_log "$run: started '$line' ($reply)"
    if [ "$kind" = own ]; then
        h_cmd "own 20"
        [ "$h_reply" != none ] || ov_fail "$run: orbivane made no window"
        h_window=${h_reply#window }
    fi
}

# h_cmd COMMAND: one command to the harness; its answer in h_reply.
h_cmd() {
    echo "$1" >&"$h_in"
    read -r -t 30 -u "$h_out" h_reply || ov_fail "$h_run: no answer to '$1'"
}

# h_shot FILE: the window's contents; sets shot_w and shot_h and the img_*
# measures. False when the harness could take none.
h_shot() {
    h_cmd "shot $1"
    [ "$h_reply" = ok ] || return 1
    read -r shot_w shot_h < <(sed -n 2p "$1")
    ov_measure "$1"
}

# h_wait_centred WIDTH HEIGHT: shots until one of that size shows the disc
# about its centre (the tolerance of the Wine runs, scaled to the size).
h_wait_centred() {
    local w=$1 h=$2 start file="$ov_dir/$h_run-${1}x$2.ppm"
    start=$(ov_now)
    shot_w=0 shot_h=0 img_cx=- img_cy=- img_lit=-
    while :; do
        if h_shot "$file" && [ "$shot_w" -eq "$w" ] && [ "$shot_h" -eq "$h" ] && ov_is_disc &&
            ov_awk "($img_cx - $w / 2)^2 < ($w * 0.08)^2 && ($img_cy - $h / 2)^2 < ($h * 0.11)^2"; then
            ov_log "ok: $h_run: the disc is centred in ${w}x$h (centre $img_cx, $img_cy; lit $img_lit)"
            return 0
        fi
        ov_elapsed_below "$start" 20 ||
            ov_fail "$h_run: no centred disc in ${w}x$h (shot ${shot_w}x$shot_h, centre $img_cx, $img_cy, lit $img_lit)"
        sleep 0.2
    done
}

# h_expect_end EXPECTED: the module ended as "exit 0" or "signal 15" within a second.
h_expect_end() {
    h_cmd "wait 5"
    local how ms
    how=${h_reply% *}
    ms=${h_reply##* }
    [ "$how" = "$1" ] || ov_fail "$h_run: ended '$h_reply', not '$1'"
    [ "$ms" -lt 1000 ] || ov_fail "$h_run: took $ms ms to end"
    ov_log "ok: $h_run: $how within $ms ms"
}

expect_quiet_stderr() {
    [ ! -s "$h_stderr" ] || ov_fail "$h_run: orbivane wrote on stderr: $(head -c 500 "$h_stderr")"
}

if [ "$kind" = own ]; then size=(1280 720); else size=(640 480); fi

# 1. Drawn, centred, opaque; re-centred after a resize; ends with 0 when its window goes.
h_start resize
h_wait_centred "${size[@]}"
if [ "$visual" = argb ]; then
    h_cmd alpha
    [ "$h_reply" = "alpha 255" ] || ov_fail "resize: the window is not opaque: $h_reply"
    ov_log "ok: resize: every pixel of the depth-32 window is opaque"
fi
h_cmd "resize 800 450"
h_wait_centred 800 450
h_cmd destroy
h_expect_end "exit 0"
expect_quiet_stderr
h_stop

# 2. SIGTERM, the daemon's way of stopping a hack.
h_start term
h_wait_centred "${size[@]}"
h_cmd term
h_expect_end "signal 15"
h_stop

# 3. A long delay: the first frame at once, no second one, and a destroyed
# window still noticed at once.
h_start long-delay -delay 5000000
h_wait_centred "${size[@]}"
h_shot "$ov_dir/long-delay-a.ppm" || ov_fail "long-delay: no shot"
sleep 1
h_shot "$ov_dir/long-delay-b.ppm" || ov_fail "long-delay: no shot"
changed=$(ov_changed "$ov_dir/long-delay-a.ppm" "$ov_dir/long-delay-b.ppm")
ov_expect "long-delay: no frame within the delay (changed $changed)" ov_awk "$changed == 0"
h_cmd destroy
h_expect_end "exit 0"
expect_quiet_stderr
h_stop

# 4. Its own window also ends on q, and when the window manager asks it to close.
if [ "$kind" = own ]; then
    h_start quit-key
    h_wait_centred "${size[@]}"
    # Only the press: it ends orbivane, whose window may be gone before a
    # release could be sent to it, and xdotool fails on that BadWindow.
    xdotool keydown --window "$h_window" q 2>"$ov_dir/xdotool.stderr" ||
        ov_fail "quit-key: xdotool could not send q: $(cat "$ov_dir/xdotool.stderr")"
    h_cmd "wait 5"
    [ "${h_reply% *}" = "exit 0" ] || ov_fail "quit-key: ended '$h_reply' after q"
    expect_quiet_stderr
    ov_log "ok: quit-key: q ends it with 0"
    h_stop

    h_start close
    h_wait_centred "${size[@]}"
    h_cmd close
    h_expect_end "exit 0"
    expect_quiet_stderr
    h_stop
fi
# 5. -fps, as the settings preview may pass it: the frame rate in the
# bottom-left corner, which the disc leaves dark.
if [ "$kind" = window-id ] && [ "$visual" = default ]; then
    corner=(0 $((size[1] - 24)) 120 24)
    ov_measure "$ov_dir/resize-${size[0]}x${size[1]}.ppm" "${corner[@]}"
    ov_expect "fps: the corner is dark without -fps (lit $img_lit)" ov_awk "$img_lit == 0"
    h_start fps -fps
    h_wait_centred "${size[@]}"
    start=$(ov_now)
    until h_shot "$ov_dir/fps.ppm" && ov_measure "$ov_dir/fps.ppm" "${corner[@]}" &&
        ov_awk "$img_lit > 0.02"; do
        ov_elapsed_below "$start" 10 || ov_fail "fps: no frame rate in the corner (lit $img_lit)"
        sleep 0.3
    done
    ov_log "ok: fps: the frame rate is in the corner (lit $img_lit)"
    small_span=$img_spanx
    # 1600 wide the look's scale is 1.56, so the text is drawn at zoom 2.
    h_cmd "resize 1600 900"
    h_wait_centred 1600 900
    large_corner=(0 $((900 - 48)) 240 48)
    start=$(ov_now)
    until h_shot "$ov_dir/fps-large.ppm" && ov_measure "$ov_dir/fps-large.ppm" "${large_corner[@]}" &&
        ov_awk "$img_lit > 0.02 && $img_spanx > 1.7 * $small_span && $img_spanx < 2.3 * $small_span"; do
        ov_elapsed_below "$start" 10 ||
            ov_fail "fps: the text is not twice as wide 1600 wide (${img_spanx} px against $small_span)"
        sleep 0.3
    done
    ov_log "ok: fps: 1600 wide the text is twice as wide (${img_spanx} px against $small_span)"
    h_cmd term
    h_expect_end "signal 15"
    expect_quiet_stderr
    h_stop
fi
# 6. Nothing drawn that nobody sees: its buffer swaps, counted by the
# preloaded counter, stop while a window covers it and while it is unmapped,
# and go on when it shows again. The bare root window (of which X tells no
# visibility) stops under a window over the whole screen.
if [ "$visual" = default ]; then
    : "${ORBIVANE_SWAPS:?the swap counter}"
    counter=$ov_dir/swaps
    hides=(cover unmap)
    if [ "$kind" = root-variable ]; then
        # No window of the harness: orbivane -root draws on the root itself.
        harness_args=(--own)
        hides=(cover)
    fi
    h_env="env LD_PRELOAD=$ORBIVANE_SWAPS ORBIVANE_SWAP_COUNTER=$counter "
    h_start unseen
    h_env=
    swaps() { od -An -t u8 -N 8 "$counter" 2>/dev/null | tr -d ' '; }
    swapped() { [ "$(swaps)" -ge 1 ] 2>/dev/null; }
    # swaps_over SECONDS: the swaps in that time, in h_swaps.
    swaps_over() {
        local before
        before=$(swaps)
        sleep "$1"
        h_swaps=$(($(swaps) - ${before:-0}))
    }
    if [ "$kind" = root-variable ]; then
        ov_wait_disc "$ov_dir/unseen-root.ppm" 20 || ov_fail "unseen: no disc on the root window"
    else
        h_wait_centred "${size[@]}"
    fi
    swaps_over 1
    ov_expect "unseen: it draws while it shows ($h_swaps swaps in 1 s)" test "$h_swaps" -ge 3
    for hide in "${hides[@]}"; do
        show=$([ "$hide" = cover ] && echo uncover || echo map)
        h_cmd "$hide"
        # A frame begun before the event may still end.
        sleep 0.3
        swaps_over 2
        ov_expect "unseen: no frame in 2 s after '$hide' ($h_swaps swaps)" test "$h_swaps" -eq 0
        h_cmd "$show"
        swaps_over 1
        ov_expect "unseen: it draws again after '$show' ($h_swaps swaps in 1 s)" test "$h_swaps" -ge 3
    done
    if [ "$kind" = root-variable ]; then
        h_cmd term
        h_expect_end "signal 15"
    else
        h_wait_centred "${size[@]}"
        h_cmd destroy
        h_expect_end "exit 0"
    fi
    expect_quiet_stderr
    h_stop
fi
# 7. On the root window itself, and a lost connection ends it at once with 1.
if [ "$kind" = root-variable ] && [ "$visual" = default ]; then
    h_run=lost-connection
    counter=$ov_dir/lost-connection.swaps
    env -u XSCREENSAVER_WINDOW LD_PRELOAD="$ORBIVANE_SWAPS" ORBIVANE_SWAP_COUNTER="$counter" \
        "$ORBIVANE_X11" -root 2>"$ov_dir/lost-connection.stderr" &
    pid=$!
    ov_started_pids+=("$pid")
    # The root still shows the disc of the run before: this one's counts once
    # it has presented a frame.
    ov_wait_for 20 swapped || ov_fail "lost-connection: no frame presented"
    ov_wait_disc "$ov_dir/root.ppm" 20 || ov_fail "lost-connection: no disc on the root window"
    ov_log "ok: lost-connection: the disc is on the root window"
    kill "$ov_xvfb_pid"
    ov_xvfb_pid=
    start=$(ov_now)
    rc=0
    wait "$pid" || rc=$?
    ov_elapsed_below "$start" 1 || ov_fail "lost-connection: took over a second to end"
    [ "$rc" -eq 1 ] || ov_fail "lost-connection: exit status $rc, not 1"
    grep -q "lost the connection" "$ov_dir/lost-connection.stderr" ||
        ov_fail "lost-connection: said $(cat "$ov_dir/lost-connection.stderr")"
    ov_log "ok: lost-connection: ended with 1 at once"
fi
ov_log "PASS x11 $kind $visual"
