# Shell functions for running orbivane-wayland under real compositors,
# headless. Sourced by the Wayland tests and bench/wayland-measure, after
# tests/e2e/lib.sh (logging, waiting, measuring shots).
#
# sway 1.7 refuses to run as root, so it runs as nobody, with a runtime
# folder of its own in a stage under /tmp (a build tree in a private folder
# is closed to that user); our clients run as root and connect to it there.

: "${ORBIVANE_WAYLAND:?the orbivane-wayland program}"
# The swap counter wl_start preloads (the benchmarks take the linux preset's).
: "${ORBIVANE_SWAPS:=$ov_root/build/linux/bench/liborbivane-swap-counter.so}"

wl_nobody=65534
wl_stage=
wl_sway_pid=

# wl_begin NAME: a working folder for one test, a stage under /tmp, cleanup on exit.
wl_begin() {
    ov_dir="$ORBIVANE_WORK/$1"
    rm -rf "$ov_dir"
    mkdir -p "$ov_dir"
    wl_stage=$(mktemp -d /tmp/orbivane-wayland.XXXXXX)
    chmod 755 "$wl_stage"
    trap wl_cleanup EXIT
}

wl_cleanup() {
    local status=$?
    ov_cleanup
    [ -n "$wl_stage" ] && rm -rf "$wl_stage"
    return "$status"
}

# wl_sway_start OUTPUTS [CONFIG_LINE...]: a headless sway with that many
# outputs; sets XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK for our clients.
# WLR_BACKENDS and WLR_WL_OUTPUTS may be set to run it nested.
wl_sway_start() {
    local outputs=$1 runtime=$wl_stage/runtime-$RANDOM line
    local config=$runtime.conf
    needs_root "sway runs as nobody, which it needs"
    # sway, and what the functions here ask it and take shots with.
    needs_programs sway:sway swaymsg:sway grim:grim python3:python3 setpriv:util-linux
    shift
    mkdir -p "$runtime"
    chown $wl_nobody:$wl_nobody "$runtime"
    chmod 700 "$runtime"
    {
        echo "xwayland disable"
        # No swaybg, whose wallpaper would lie over a --background: where
        # nothing is drawn sway shows its own grey, lit everywhere, never a disc.
        echo "swaybg_command -"
        for line in "$@"; do echo "$line"; done
    } >"$config"
    chmod 644 "$config"
    setpriv --reuid=$wl_nobody --regid=$wl_nobody --clear-groups env -i PATH=/usr/bin:/bin \
        HOME="$wl_stage" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS="${WLR_BACKENDS:-headless}" \
        WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS="$outputs" \
        ${ORBIVANE_TEST_RUN:+ORBIVANE_TEST_RUN="$ORBIVANE_TEST_RUN"} \
        ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY="$WAYLAND_DISPLAY"} \
        ${WLR_WL_OUTPUTS:+WLR_WL_OUTPUTS="$WLR_WL_OUTPUTS"} \
        sway -c "$config" >"$ov_dir/sway.$outputs.$RANDOM.log" 2>&1 &
    wl_sway_pid=$!
    ov_started_pids+=("$wl_sway_pid")
    export XDG_RUNTIME_DIR=$runtime
    export SWAYSOCK=$runtime/sway-ipc.$wl_nobody.$wl_sway_pid.sock
    ov_wait_for 30 wl_sway_ready || ov_fail "sway did not start: $(tail -5 "$ov_dir"/sway.*.log)"
    WAYLAND_DISPLAY=$(cd "$runtime" && ls wayland-[0-9] | head -n 1)
    export WAYLAND_DISPLAY
    ov_log "sway (pid $wl_sway_pid) on $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY with $outputs outputs"
}

wl_sway_ready() {
    ov_alive "$wl_sway_pid" || ov_fail "sway ended: $(tail -5 "$ov_dir"/sway.*.log)"
    [ -S "$SWAYSOCK" ] && swaymsg -t get_version >/dev/null 2>&1
}

# wl_outputs: the names of sway's active outputs, one a line.
wl_outputs() {
    swaymsg -r -t get_outputs | python3 -c '
import json, sys
for o in json.load(sys.stdin):
    if o.get("active"): print(o["name"])'
}

# wl_start [ARGS...]: orbivane-wayland in the background; sets wl_pid and
# wl_stderr. Its buffer swaps are counted (bench/swap_counter.cpp, preloaded)
# in wl_counter: $ORBIVANE_SWAP_COUNTER when the caller sets it.
wl_start() {
    local run
    run=$(date +%s%N)
    wl_stderr="$ov_dir/orbivane.$run.stderr"
    wl_counter=${ORBIVANE_SWAP_COUNTER:-$ov_dir/orbivane.$run.swaps}
    case ":${LD_PRELOAD:-}:" in
        *":$ORBIVANE_SWAPS:"*) ;;
        *) local LD_PRELOAD=${LD_PRELOAD:+$LD_PRELOAD:}$ORBIVANE_SWAPS ;;
    esac
    LD_PRELOAD=$LD_PRELOAD ORBIVANE_SWAP_COUNTER=$wl_counter "$ORBIVANE_WAYLAND" "$@" 2>"$wl_stderr" &
    wl_pid=$!
    ov_started_pids+=("$wl_pid")
    ov_log "started orbivane-wayland $* (pid $wl_pid)"
}

# wl_shot OUTPUT FILE: a shot of one output (binary PPM) and its measures.
wl_shot() {
    grim -t ppm -o "$1" "$2" 2>>"$ov_dir/grim.log" || return 1
    read -r shot_w shot_h < <(sed -n 2p "$2")
    ov_measure "$2"
}

# wl_presenting [SECONDS]: orbivane-wayland presents frames (ov_presenting).
wl_presenting() { ov_presenting "$wl_pid" "$wl_counter" "$@"; }
wl_swaps() { ov_swaps "$wl_counter"; }

# wl_wait_disc OUTPUT FILE [SECONDS]: shots until one shows the disc about
# the output's centre (the X11 runs' tolerance), and then frames presented
# (a compositor keeps showing the last frame of a client that has stopped);
# with wl_still=1 the disc alone (a long -delay draws once).
wl_wait_disc() {
    local output=$1 file=$2 start
    start=$(ov_now)
    shot_w=0 shot_h=0 img_cx=- img_cy=- img_lit=-
    until wl_shot "$output" "$file" && ov_is_disc &&
        ov_awk "($img_cx - $shot_w / 2)^2 < ($shot_w * 0.08)^2 && ($img_cy - $shot_h / 2)^2 < ($shot_h * 0.11)^2"; do
        ov_alive "$wl_pid" || ov_fail "orbivane-wayland ended: $(head -c 500 "$wl_stderr")"
        ov_elapsed_below "$start" "${3:-30}" ||
            ov_fail "no centred disc on $output (shot ${shot_w}x$shot_h, centre $img_cx, $img_cy, lit $img_lit, mean $img_mean)"
        sleep 0.3
    done
    if [ "${wl_still:-0}" != 1 ]; then
        wl_presenting || ov_fail "a disc on $output, but orbivane-wayland presents no frames ($(wl_swaps) swaps in all)"
    fi
    ov_log "ok: a centred disc on $output (${shot_w}x$shot_h, centre $img_cx, $img_cy; lit $img_lit), frames presented"
}

# wl_expect_end SECONDS HOW WHAT: orbivane-wayland ended within SECONDS with
# HOW, an exit code or "signal N".
wl_expect_end() {
    local start=$(ov_now) how
    ov_wait_exit "$wl_pid" "$1" || ov_fail "$3: still running after $1 s"
    if [ "$ov_rc" -gt 128 ]; then how="signal $((ov_rc - 128))"; else how=$ov_rc; fi
    [ "$how" = "$2" ] || ov_fail "$3: ended with $how, not $2: $(head -c 500 "$wl_stderr")"
    ov_log "ok: $3: ended with $how after $(awk -v s="$start" -v n="$(ov_now)" 'BEGIN { printf "%.2f", n - s }') s"
}

wl_expect_quiet() {
    [ ! -s "$wl_stderr" ] || ov_fail "$1: orbivane-wayland wrote on stderr: $(head -c 500 "$wl_stderr")"
}
