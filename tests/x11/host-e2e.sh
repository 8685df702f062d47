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
# and it draws again when it shows (the bare root, covered, too). A run is
# judged drawing by its frames presented (ov_presenting), not by the disc on
# the screen: the bare root keeps showing the disc of a stopped or ended
# orbivane, which the check does not take for a drawing one.
set -euo pipefail
kind=$1
visual=$2
source "$(dirname "$0")/../e2e/lib.sh"

ov_dir="$ORBIVANE_WORK/x11-$kind-$visual"
rm -rf "$ov_dir"
mkdir -p "$ov_dir"

source "$(dirname "$0")/harness-lib.sh"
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

if [ "$kind" = own ]; then size=(1280 720); else size=(640 480); fi

# 1. Drawn, centred, opaque; re-centred after a resize; ends with 0 when its window goes.
h_start resize
h_wait_centred "${size[@]}"
h_expect_live "drawn"
if [ "$visual" = argb ]; then
    h_cmd alpha
    [ "$h_reply" = "alpha 255" ] || ov_fail "resize: the window is not opaque: $h_reply"
    ov_log "ok: resize: every pixel of the depth-32 window is opaque"
fi
h_cmd "resize 800 450"
h_wait_centred 800 450
h_expect_live "resized"
h_cmd destroy
h_expect_end "exit 0"
expect_quiet_stderr
h_stop

# 2. SIGTERM, the daemon's way of stopping a hack.
h_start term
h_wait_centred "${size[@]}"
h_expect_live "drawn"
h_cmd term
h_expect_end "signal 15"
h_stop

# 3. A long delay: the first frame at once, no second one, and a destroyed
# window still noticed at once.
h_start long-delay -delay 5000000
h_wait_centred "${size[@]}"
h_shot "$ov_dir/long-delay-a.ppm" || ov_fail "long-delay: no shot"
swaps_a=$(ov_swaps "$h_counter")
sleep 1
h_shot "$ov_dir/long-delay-b.ppm" || ov_fail "long-delay: no shot"
swaps_b=$(ov_swaps "$h_counter")
changed=$(ov_changed "$ov_dir/long-delay-a.ppm" "$ov_dir/long-delay-b.ppm")
ov_expect "long-delay: no frame within the delay (changed $changed, swaps $swaps_a -> $swaps_b)" \
    ov_awk "$changed == 0 && $swaps_a == $swaps_b"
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
    h_expect_live "with -fps"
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
    hides=(cover unmap)
    if [ "$kind" = root-variable ]; then
        # No window of the harness: orbivane -root draws on the root itself.
        harness_args=(--own)
        hides=(cover)
    fi
    h_start unseen
    # swaps_over SECONDS: the swaps in that time, in h_swaps.
    swaps_over() {
        local before
        before=$(ov_swaps "$h_counter")
        sleep "$1"
        h_swaps=$(($(ov_swaps "$h_counter") - ${before:-0}))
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
# 7. On the root window itself. The root keeps the last frame of a saver
# that has stopped (frozen, or ended), so the disc on it says nothing of the
# saver: only its frames presented do. And a lost connection ends it at once
# with 1.
if [ "$kind" = root-variable ] && [ "$visual" = default ]; then
    # bare_root RUN: orbivane -root on the bare root, its swaps counted; sets pid and counter.
    bare_root() {
        h_run=$1
        counter=$ov_dir/$1.swaps
        env -u XSCREENSAVER_WINDOW LD_PRELOAD="$ORBIVANE_SWAPS" ORBIVANE_SWAP_COUNTER="$counter" \
            "$ORBIVANE_X11" -root 2>"$ov_dir/$1.stderr" &
        pid=$!
        ov_started_pids+=("$pid")
        # The root still shows the disc of the run before: this one's counts
        # once it presents frames.
        ov_presenting "$pid" "$counter" 20 || ov_fail "$1: no frames presented"
        ov_wait_disc "$ov_dir/$1.ppm" 20 || ov_fail "$1: no disc on the root window"
        ov_log "ok: $1: the disc is on the root window, and frames are presented"
    }
    bare_root stopped
    for how in STOP KILL; do
        kill -"$how" "$pid"
        sleep 0.5
        ov_wait_disc "$ov_dir/stopped-$how.ppm" 5 || ov_fail "stopped: SIG$how took the disc off the root"
        if ov_presenting "$pid" "$counter" 3; then
            ov_fail "stopped: orbivane after SIG$how passes as drawing"
        fi
        ov_log "ok: stopped: after SIG$how the disc stays on the root, and the check says it no longer draws"
    done

    bare_root lost-connection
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
