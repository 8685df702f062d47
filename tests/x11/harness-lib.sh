# Shell functions for driving orbivane through our stand-in of the daemon
# (orbivane-daemon-harness). Sourced after tests/e2e/lib.sh by the X11 tests.
# The caller sets ov_dir, harness_args (the harness's options), options
# (orbivane's own) and kind (own: orbivane makes its window).
#
# Every start has the swap counter (bench/swap_counter.cpp) preloaded: a
# window still showing the disc proves nothing once orbivane has stopped
# (the root keeps its last frame for good), so a run is judged alive by
# its process and its frames presented (ov_presenting).
: "${ORBIVANE_X11:?the orbivane program}" "${ORBIVANE_HARNESS:?the daemon harness}"
: "${ORBIVANE_SWAPS:?the swap counter}"

h_running=0
h_stop() {
    if [ "$h_running" -eq 1 ]; then
        # Closing its input makes the harness stop the module and end.
        exec {h_in}>&-
        wait "$h_pid" 2>/dev/null || true
        h_running=0
    fi
}

# h_expect_live WHAT: orbivane, as the harness started it, still draws.
h_expect_live() {
    ov_presenting "$h_module" "$h_counter" ||
        ov_fail "$h_run: $1: orbivane presents no frames ($(ov_swaps "$h_counter") swaps in all; $(h_cmd "wait 0"; echo "$h_reply"))"
    ov_log "ok: $h_run: $1: orbivane runs and presents frames"
}

# h_start RUN [OPTIONS...]: starts the harness and orbivane with our options
# and these; orbivane's stderr goes to $ov_dir/RUN.stderr.
h_start() {
    local run=$1
    shift
    h_stderr="$ov_dir/$run.stderr"
    h_run=$run
    h_counter="$ov_dir/$run.swaps"
    local line="env LD_PRELOAD=$ORBIVANE_SWAPS ORBIVANE_SWAP_COUNTER=$h_counter $ORBIVANE_X11 ${options[*]} $* 2>$h_stderr"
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
    h_module=${reply#pid }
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

