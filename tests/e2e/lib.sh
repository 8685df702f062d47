# Shell functions for running Orbivane.scr under Wine in a private X server.
# Sourced by the end-to-end tests, scripts/run and bench/wine-measure.
#
# Every run gets its own Wine prefix (a cheap copy of one template prefix) and,
# unless told otherwise, its own Xvfb. ov_cleanup stops what was started here:
# the prefix's wineserver, the X server and our background processes, and
# waits until they are gone (tests/leftovers.py fails a run on any left).

ov_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ov_e2e_dir="$ov_root/tests/e2e"
# What a run needs and this machine lacks ends it as skipped (needs_programs, needs_file).
source "$ov_root/tests/needs/needs.sh"

: "${ORBIVANE_WIN32_BUILD:=$ov_root/build/win32}"
: "${ORBIVANE_SCR:=$ORBIVANE_WIN32_BUILD/app/Orbivane.scr}"
: "${ORBIVANE_WINTOOLS:=$ORBIVANE_WIN32_BUILD/tools/wintools}"
: "${ORBIVANE_WORK:=$ov_root/build/e2e}"

# No Mono or Gecko installer dialogs, and no debug chatter.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# The sanitized build's programs start with the swap counter
# (bench/swap_counter.cpp) preloaded ahead of ASan's runtime, which would
# refuse them; the counter intercepts nothing ASan needs.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

ov_started_pids=()
# Processes that end by themselves once those started have (a session bus
# around a compositor): waited for, and killed only if they outlive the wait.
ov_ending_pids=()
ov_xvfb_pid=
ov_own_prefix=
ov_copied_prefix=

ov_log() { printf '[%s] %s\n' "$(date +%T)" "$*" >&2; }

ov_fail() {
    ov_log "FAIL: $*"
    exit 1
}

# ov_expect DESCRIPTION COMMAND...: fails the run unless the command succeeds.
ov_expect() {
    local what=$1
    shift
    if "$@"; then
        ov_log "ok: $what"
    else
        ov_fail "$what"
    fi
}

ov_now() { date +%s.%N; }

# ov_elapsed_below START SECONDS: true while fewer than SECONDS have passed since START.
ov_elapsed_below() {
    awk -v start="$1" -v limit="$2" -v now="$(ov_now)" 'BEGIN { exit !(now - start < limit) }'
}

# ov_wait_for SECONDS COMMAND...: until the command succeeds; false when it
# has not within SECONDS.
ov_wait_for() {
    local seconds=$1 start
    shift
    start=$(ov_now)
    until "$@"; do
        ov_elapsed_below "$start" "$seconds" || return 1
        sleep 0.2
    done
}

# Template prefix, made once and shared; each run copies it. Creating one
# takes 10-30 s, copying it under a second. It is made again when Wine's
# version changes.
ov_prefix_template() {
    local dir=$1 version
    needs_programs wine:wine
    version=$(wine --version 2>/dev/null)
    [ "$(cat "$dir/.orbivane-ready" 2>/dev/null)" = "$version" ] && return 0
    mkdir -p "$(dirname "$dir")"
    (
        # Parallel runs wait for the one that makes it.
        flock 9
        [ "$(cat "$dir/.orbivane-ready" 2>/dev/null)" = "$version" ] && exit 0
        rm -rf "$dir"
        ov_log "creating Wine prefix $dir"
        # Off any display, so not even a progress window shows.
        env -u DISPLAY WINEPREFIX="$dir" wineboot -i >"$dir.log" 2>&1 || {
            cat "$dir.log" >&2
            exit 1
        }
        WINEPREFIX=$dir wineserver -w
        echo "$version" >"$dir/.orbivane-ready"
    ) 9>"$dir.lock" || ov_fail "could not create the Wine prefix $dir"
}

# ov_prefix_clone TEMPLATE DEST: the system DLL folders (over 1 GB, never
# written after creation) are hard-linked; everything else, the registry
# above all, is copied.
ov_prefix_clone() {
    local template=$1 dest=$2
    rm -rf "$dest"
    mkdir -p "$dest/drive_c/windows"
    tar -C "$template" --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 \
        --exclude=./drive_c/windows/winsxs --exclude=./.orbivane-ready -cf - . |
        tar -C "$dest" -xf - || ov_fail "could not copy the Wine prefix"
    local sub
    for sub in system32 syswow64 winsxs; do
        if [ -d "$template/drive_c/windows/$sub" ]; then
            cp -al "$template/drive_c/windows/$sub" "$dest/drive_c/windows/$sub" ||
                ov_fail "could not link $sub into the Wine prefix"
        fi
    done
}

# ov_use_prefix DIR: a fresh prefix in DIR, copied from the shared template.
ov_use_prefix() {
    ov_prefix_template "$ORBIVANE_WORK/template-prefix"
    ov_prefix_clone "$ORBIVANE_WORK/template-prefix" "$1"
    export WINEPREFIX=$1
    ov_own_prefix=$1
    ov_copied_prefix=$1
}

# ov_xvfb_start [WIDTHxHEIGHT]: an X server on a free display; sets DISPLAY.
# ov_x_needs: the X server, and what the functions here drive and read it with.
ov_x_needs() {
    needs_programs Xvfb:xvfb xdotool:xdotool import:imagemagick xwininfo:x11-utils python3:python3
}

ov_xvfb_start() {
    local size=${1:-1280x720} fdfile="$ov_dir/xvfb.display"
    ov_x_needs
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -br -noreset \
        3>"$fdfile" >"$ov_dir/xvfb.log" 2>&1 &
    ov_xvfb_pid=$!
    local start
    start=$(ov_now)
    while ! grep -q '[0-9]' "$fdfile" 2>/dev/null; do
        kill -0 "$ov_xvfb_pid" 2>/dev/null || ov_fail "Xvfb did not start: $(cat "$ov_dir/xvfb.log")"
        ov_elapsed_below "$start" 15 || ov_fail "Xvfb gave no display number"
        sleep 0.05
    done
    DISPLAY=":$(tr -dc 0-9 <"$fdfile")"
    export DISPLAY
    ov_log "Xvfb on $DISPLAY ($size)"
}

# Called on exit. A copied prefix (about 70 MB of its own) is removed after a
# passing run and kept for a look after a failing one.
ov_cleanup() {
    local status=$? pid
    if [ -n "$ov_own_prefix" ] && [ -d "$ov_own_prefix" ]; then
        WINEPREFIX=$ov_own_prefix wineserver -k 2>/dev/null || true
        WINEPREFIX=$ov_own_prefix wineserver -w 2>/dev/null || true
    fi
    for pid in "${ov_started_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        # A test may have stopped it: SIGTERM waits for SIGCONT.
        kill -CONT "$pid" 2>/dev/null || true
    done
    ov_wait_gone 10 "${ov_started_pids[@]}" "${ov_ending_pids[@]}"
    if [ -n "$ov_xvfb_pid" ]; then
        kill "$ov_xvfb_pid" 2>/dev/null || true
        wait "$ov_xvfb_pid" 2>/dev/null || true
        ov_xvfb_pid=
    fi
    if [ "$status" -eq 0 ] && [ -n "$ov_copied_prefix" ]; then
        rm -rf "$ov_copied_prefix"
    fi
}

# ov_wait_gone SECONDS PID...: waits until none of the processes is alive;
# those still alive after SECONDS are killed.
ov_wait_gone() {
    local seconds=$1 start pid left
    shift
    start=$(ov_now)
    while :; do
        left=()
        for pid in "$@"; do
            ov_alive "$pid" && left+=("$pid")
        done
        [ "${#left[@]}" -eq 0 ] && return 0
        if ! ov_elapsed_below "$start" "$seconds"; then
            ov_log "killing what outlived the test: ${left[*]}"
            kill -KILL "${left[@]}" 2>/dev/null || true
            return 0
        fi
        sleep 0.1
    done
}

# ov_begin NAME: a working folder, a fresh prefix and an X server for one test.
ov_begin() {
    ov_dir="$ORBIVANE_WORK/$1"
    rm -rf "$ov_dir"
    mkdir -p "$ov_dir"
    trap ov_cleanup EXIT
    needs_file "$ORBIVANE_SCR" "build the $(basename "$(dirname "$(dirname "$ORBIVANE_SCR")")") preset first"
    needs_file "$ORBIVANE_WINTOOLS" "the helper programs: build the win32 preset first"
    needs_programs wine:wine
    ov_use_prefix "$ov_dir/prefix"
    ov_xvfb_start "${2:-1280x720}"
}

# ov_monitors WxH+X+Y...: splits the one X screen into these monitors (X
# screen coordinates, the first the primary) and has Wine read them through
# Xinerama instead of XRandR, which knows only the one output. Before the
# saver starts: a running wineserver keeps the layout it read.
ov_monitors() {
    local geometry n=0 w h x y rest
    needs_programs xrandr:x11-xserver-utils
    for geometry in "$@"; do
        w=${geometry%%x*} rest=${geometry#*x}
        h=${rest%%+*} rest=${rest#*+}
        x=${rest%%+*} y=${rest#*+}
        # Sizes in millimetres as at 96 dots an inch.
        local monitor="$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y"
        if [ "$n" -eq 0 ]; then
            xrandr --setmonitor "*ov$n" "$monitor" screen >>"$ov_dir/xrandr.log" 2>&1
        else
            xrandr --setmonitor "ov$n" "$monitor" none >>"$ov_dir/xrandr.log" 2>&1
        fi || ov_fail "xrandr --setmonitor $monitor: $(cat "$ov_dir/xrandr.log")"
        n=$((n + 1))
    done
    ov_use_xinerama
    ov_log "monitors: $*"
}

# ov_use_xinerama: Wine reads the monitors through Xinerama, which knows every
# monitor X has, those made with xrandr --setmonitor too; through XRandR it
# sees only the outputs. Restarts the prefix's wineserver, which keeps the
# layout it read, when the setting changes.
ov_use_xinerama() {
    grep -qs '^"UseXRandR"="N"' "$WINEPREFIX/user.reg" && return 0
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1 ||
        ov_fail "could not set UseXRandR"
    wineserver -k 2>/dev/null || true
    wineserver -w
}

# ov_colour_share FILE R,G,B [X Y W H]: prints the share of pixels of that colour.
ov_colour_share() {
    /usr/bin/python3 "$ov_e2e_dir/image.py" colour "$@" | sed 's/^share=//'
}

# ov_win98: the saver's GetVersionExA reports the Windows 95 line.
ov_win98() {
    ov_reg_add 'HKCU\Software\Wine\AppDefaults\Orbivane.scr' /v Version /d win98
}

ov_reg_add() {
    wine reg add "$@" /f >>"$ov_dir/reg.log" 2>&1 || ov_fail "reg add $*"
}

# ov_is_pe64 FILE: the program is a 64-bit (x86-64) one.
ov_is_pe64() {
    local header
    header=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ') || return 1
    [ "$(od -An -t x2 -j $((header + 4)) -N 2 "$1" | tr -d ' ')" = 8664 ]
}

# ov_loader FILE: the wine loader for the program. A loader execs into the
# Windows process, so the pid is the program's own, but only for a program of
# its own width: wine, the 32-bit one, hands a 64-bit program to start.exe,
# which runs it as another process.
ov_loader() {
    if ov_is_pe64 "$1" && [ -x /usr/lib/wine/wine64 ]; then
        echo /usr/lib/wine/wine64
    else
        echo wine
    fi
}

# ov_own_process PID: the process is the saver itself, not a loader's helper.
ov_own_process() {
    local args
    args=$(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null) || return 1
    case $args in
        *start.exe* | "") return 1 ;;
        *Orbivane.scr*) return 0 ;;
        *) return 1 ;;
    esac
}

# ov_start_saver ARGS...: starts the saver in the background; sets ov_saver_pid,
# the saver's own process (see ov_loader).
ov_start_saver() {
    ov_saver_log="$ov_dir/saver.$(date +%s%N).log"
    local debug=$WINEDEBUG
    [ "${ov_clock_traced:-0}" = 1 ] && debug="$debug,+relay,+timestamp"
    WINEDEBUG=$debug "$(ov_loader "$ORBIVANE_SCR")" "$ORBIVANE_SCR" "$@" >"$ov_saver_log" 2>&1 &
    ov_saver_pid=$!
    ov_started_pids+=("$ov_saver_pid")
    ov_log "started Orbivane.scr $* (pid $ov_saver_pid)"
}

# ov_alive PID: the process exists and is not a zombie.
ov_alive() {
    local state
    state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $1 }') || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

# ov_swaps COUNTER: the buffer swaps a counter file of bench/swap_counter.cpp
# holds (empty before the first).
ov_swaps() { od -An -t u8 -N 8 "$1" 2>/dev/null | tr -d ' '; }

# ov_presenting PID COUNTER [SECONDS]: the process is there, not stopped, and
# presents frames: three more swaps within SECONDS (default 5) of the call. A
# screen keeps the last frame of a saver that has stopped, so the disc on it
# says nothing of the saver; this does.
ov_presenting() {
    local pid=$1 counter=$2 start before now
    ov_alive "$pid" || return 1
    before=$(ov_swaps "$counter")
    start=$(ov_now)
    while :; do
        now=$(ov_swaps "$counter")
        [ -n "$now" ] && [ "$now" -ge $((${before:-0} + 3)) ] && ov_alive "$pid" && return 0
        ov_elapsed_below "$start" "${3:-5}" || return 1
        sleep 0.1
    done
}

# ov_wait_exit PID SECONDS: waits for the process to end; sets ov_rc to its
# exit code. Fails (returns 1) when it is still running after SECONDS.
ov_wait_exit() {
    local pid=$1 start
    start=$(ov_now)
    while ov_alive "$pid"; do
        ov_elapsed_below "$start" "$2" || return 1
        sleep 0.1
    done
    ov_rc=0
    wait "$pid" || ov_rc=$?
    return 0
}

# ov_expect_exit PID SECONDS CODE DESCRIPTION
ov_expect_exit() {
    ov_wait_exit "$1" "$2" || ov_fail "$4: still running after $2 s"
    [ "$ov_rc" = "$3" ] || ov_fail "$4: exit code $ov_rc, expected $3"
    ov_log "ok: $4 (exit code $ov_rc)"
}

# ov_tool NAME ARGS...: runs one of our helper programs, output without CRs.
ov_tool() {
    local name=$1
    shift
    wine "$ORBIVANE_WINTOOLS/$name.exe" "$@" 2>>"$ov_dir/tools.log" | tr -d '\r'
    return "${PIPESTATUS[0]}"
}

# ov_msgbox ARGS...: reads a message box (see orbivane-msgbox); sets
# ov_box_caption and ov_box_text. Returns the reader's exit code.
ov_msgbox() {
    local out rc=0
    out=$(ov_tool orbivane-msgbox "$@") || rc=$?
    ov_box_caption=$(sed -n 's/^caption=//p' <<<"$out")
    ov_box_text=$(sed -n 's/^text=//p' <<<"$out")
    return "$rc"
}

# ov_expect_box CAPTION TEXT [SECONDS]: a message box with exactly this caption
# and text appears; it is dismissed with OK.
ov_expect_box() {
    ov_msgbox --timeout "${3:-30}" --ok || ov_fail "no message box \"$2\" appeared"
    [ "$ov_box_caption" = "$1" ] || ov_fail "box caption \"$ov_box_caption\", expected \"$1\""
    [ "$ov_box_text" = "$2" ] || ov_fail "box text \"$ov_box_text\", expected \"$2\""
    ov_log "ok: box \"$1\": \"$2\", pressed OK"
}

# ov_winpath PATH: the Windows name of a Unix path (drive Z: is the root).
ov_winpath() { printf 'Z:%s' "${1//\//\\}"; }

# ov_parent_start WIDTHxHEIGHT [X,Y]: our stand-in preview host, a plain
# top-level window. Sets ov_parent_pid, ov_parent_hwnd (decimal) and
# ov_parent_client ("X Y W H" of its client area on the screen).
# ov_parent_close makes it close (it asks its children to close first).
ov_parent_start() {
    local out
    out="$ov_dir/parent.$(date +%s%N)"
    ov_parent_closer="$out.close"
    wine "$ORBIVANE_WINTOOLS/orbivane-parent.exe" --size "$1" --pos "${2:-100,100}" \
        --out "$(ov_winpath "$out")" --close-when "$(ov_winpath "$ov_parent_closer")" \
        >"$out.log" 2>&1 &
    ov_parent_pid=$!
    ov_started_pids+=("$ov_parent_pid")
    local start
    start=$(ov_now)
    while [ ! -s "$out" ]; do
        ov_alive "$ov_parent_pid" || ov_fail "the preview parent ended early: $(cat "$out.log")"
        ov_elapsed_below "$start" 30 || ov_fail "the preview parent gave no handle"
        sleep 0.1
    done
    ov_parent_hwnd=$(tr -d '\r' <"$out" | sed -n 1p)
    ov_parent_client=$(tr -d '\r' <"$out" | sed -n 's/^client //p')
    ov_log "preview parent: HWND $ov_parent_hwnd, client area $ov_parent_client"
}

ov_parent_close() { touch "$ov_parent_closer"; }

# ov_saver_windows [SECONDS]: lists the saver's visible top-level windows
# (HWND PID CLASS topmost=0|1 X Y W H "CAPTION"), waiting up to SECONDS for one.
ov_saver_windows() {
    ov_tool orbivane-windows --class Orbivane --wait "${1:-0}"
}

# ov_x_window NAME [SECONDS]: the X window Wine made for the Windows window
# with this caption; prints its id.
ov_x_window() {
    local start id
    start=$(ov_now)
    while :; do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
        ov_elapsed_below "$start" "${2:-20}" || return 1
        sleep 0.1
    done
    echo "$id"
}

# ov_keys XWINDOW KEYS...: focuses the window (there is no window manager) and
# types the keys, xdotool names (a, Up, alt+F4, Num_Lock).
ov_keys() {
    local window=$1
    shift
    xdotool windowfocus "$window" 2>/dev/null
    xdotool key --delay 50 "$@"
}

# ov_hold XWINDOW KEY SECONDS: holds a key down.
ov_hold() {
    xdotool windowfocus "$1" 2>/dev/null
    xdotool keydown "$2"
    sleep "$3"
    xdotool keyup "$2"
}

ov_shot() { import -silent -depth 8 -window root "$1"; }

# ov_shot_window XID FILE: a shot of one X window's own contents.
ov_shot_window() { import -silent -depth 8 -window "$1" "$2"; }

# ov_offscreen_windows WIDTH HEIGHT: X windows of that size that Wine keeps off
# the screen (nameless, under a 1x1 holder). Wine 8 renders OpenGL of a child
# window into such a window; for a child of another process's window it never
# copies the picture into the parent, so that is where the preview is seen.
ov_offscreen_windows() {
    xwininfo -root -tree | awk -v size="$1x$2" '
        $2 == "(has" && $3 == "no" && index($0, " " size "+0+0") { print $1 }'
}

# ov_measure FILE [X Y W H]: sets img_mean, img_lit, img_coloured, img_cx,
# img_cy, img_spanx, img_spany and img_extentx from the shot (see image.py).
ov_measure() {
    local out
    out=$(/usr/bin/python3 "$ov_e2e_dir/image.py" stats "$@") || ov_fail "could not measure $1"
    eval "$(sed 's/^/img_/' <<<"$out")"
}

# ov_changed A B [X Y W H]: prints the share of pixels that differ.
ov_changed() {
    /usr/bin/python3 "$ov_e2e_dir/image.py" diff "$@" | sed 's/^changed=//'
}

# ov_awk CONDITION: evaluates a numeric condition, e.g. ov_awk "$img_lit > 0.01".
ov_awk() { awk "BEGIN { exit !($1) }"; }

# ov_is_disc [MAX_LIT MAX_MEAN]: the last measures show the disc: mostly
# black, some lit and some coloured pixels. The sprites scale with the view's
# height, so a small window is no fuller than the screen. Every disc has a tenth of its
# particles or more in the arms, each of its own colour, so the faint glows of
# the saturated ones tint about 1 % of a frame even when the disc has nearly
# emptied; grey, white or black pictures tint none.
ov_is_disc() {
    ov_awk "$img_lit > 0.01 && $img_lit < ${1:-0.6} && $img_coloured > 0.004 && $img_mean < ${2:-0.3}"
}

# ov_wait_disc FILE SECONDS [X Y W H]: takes shots until one shows the disc:
# mostly black with lit and coloured pixels. Leaves the measures of the last
# shot in img_*.
ov_wait_disc() {
    local file=$1 seconds=$2 start
    shift 2
    start=$(ov_now)
    while :; do
        ov_shot "$file"
        ov_measure "$file" "$@"
        ov_is_disc && return 0
        ov_elapsed_below "$start" "$seconds" || return 1
        sleep 0.5
    done
}

# ov_wait_shot FILE SECONDS CONDITION [X Y W H]: takes shots until the
# measures meet CONDITION, an awk expression evaluated after each shot, e.g.
# '$img_spany < 100' (single quotes, so img_* are read each time).
ov_wait_shot() {
    local file=$1 seconds=$2 condition=$3 start
    shift 3
    start=$(ov_now)
    while :; do
        ov_shot "$file"
        ov_measure "$file" "$@"
        eval "ov_awk \"$condition\"" && return 0
        ov_elapsed_below "$start" "$seconds" || return 1
        sleep 0.2
    done
}

# The disc a saver draws is the seed's: the calendar clock's second at its
# start. Its size on the screen moves by itself (the inner particles orbit
# faster, arms flatten), by a fifth within a minute for some seeds, so a view
# is judged against the real scene of the same seed and time, drawn by
# orbivane-snapshot, never against an earlier shot.

# ov_trace_clock: the saver started next has its reads of the calendar clock
# traced (Wine's relay of msvcrt's time alone, with timestamps): the first is
# the first disc's seed, the second every later disc's (render/scene.cpp).
ov_trace_clock() {
    ov_reg_add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d msvcrt.time
    ov_clock_traced=1
}

# ov_saver_clock: from the trace, ov_seed and ov_later_seed, and
# ov_clock_start, the monotonic time (s) of the first read: the saver's frame
# timer starts there, so its animation time is ov_anim_ms.
ov_saver_clock() {
    local reads
    ov_wait_for 30 sh -c "[ \$(grep -c 'Ret  msvcrt.time() retval=' '$ov_saver_log') -ge 2 ]" ||
        ov_fail "the saver's clock reads were not traced"
    reads=$(grep 'Ret  msvcrt.time() retval=' "$ov_saver_log" | head -n 2 |
        sed 's/^\([0-9.]*\):.*retval=\([0-9a-f]*\).*/\1 \2/')
    read -r ov_clock_start ov_seed <<<"$(sed -n 1p <<<"$reads")"
    ov_later_seed=$(sed -n 2p <<<"$reads" | awk '{ print $2 }')
    ov_seed=$((16#$ov_seed))
    ov_later_seed=$((16#$ov_later_seed))
    ov_log "the saver's seeds: $ov_seed, later discs $ov_later_seed (clock read at $ov_clock_start s)"
}

# ov_anim_ms: the saver's animation time now, in ms. Wine's timestamps are
# its tick count, the raw monotonic clock.
ov_anim_ms() {
    python3 -c 'import sys, time; print(int((time.clock_gettime(time.CLOCK_MONOTONIC_RAW) - float(sys.argv[1])) * 1000))' "$ov_clock_start"
}

# ov_snapshot SEED MS SIZE [ANGLES]: the scene of that seed after MS of
# animation, drawn by orbivane-snapshot at SIZE (the start view, or those
# angles), measured into img_*.
ov_snapshot() {
    : "${ORBIVANE_SNAPSHOT:?the snapshot tool}"
    local file="$ov_dir/snapshot-$1-$2-$3${4:+-$4}"
    "$ORBIVANE_SNAPSHOT" --seed "$1" --time "$2" --size "$3" ${4:+--angles "$4"} \
        --output "$file.png" 2>"$file.stderr" || ov_fail "orbivane-snapshot failed: $(cat "$file.stderr")"
    convert "$file.png" -depth 8 "$file.ppm" || ov_fail "could not convert $file.png"
    ov_measure "$file.ppm"
}

# ov_view_band SEED FROM_MS TO_MS SIZE: the span of the disc (img_spanx,
# img_spany) as the scene of that seed draws it in the start view at four
# times from FROM_MS to TO_MS: band_{spanx,spany}_{min,max}.
ov_view_band() {
    local seed=$1 from=$2 to=$3 size=$4 i ms key value
    band_spanx_min= band_spanx_max= band_spany_min= band_spany_max=
    for i in 0 1 2 3; do
        ms=$((from + (to - from) * i / 3))
        [ "$ms" -ge 0 ] || ms=0
        ov_snapshot "$seed" "$ms" "$size"
        for key in spanx spany; do
            value=$(eval echo "\$img_$key")
            eval "[ -z \"\$band_${key}_min\" ] || [ $value -lt \$band_${key}_min ] && band_${key}_min=$value"
            eval "[ -z \"\$band_${key}_max\" ] || [ $value -gt \$band_${key}_max ] && band_${key}_max=$value"
        done
    done
}

# ov_in_band VALUE MIN MAX: VALUE within MIN and MAX, give or take 4 % and
# 2 pixels (what Wine's GL and the snapshot's draw differently).
ov_in_band() { ov_awk "$1 >= $2 * 0.96 - 2 && $1 <= $3 * 1.04 + 2"; }

# ov_shows_scene FILE SIZE SEED FROM_MS TO_MS: the shot shows the disc as
# the scene of SEED draws it in the start view at some time from FROM_MS to
# TO_MS: its width and height within that band. Sets ov_view_note for the log
# and leaves img_* the shot's.
ov_shows_scene() {
    local file=$1 size=$2 spanx spany
    ov_measure "$file"
    spanx=$img_spanx
    spany=$img_spany
    ov_view_band "$3" "$4" "$5" "$size"
    ov_view_note="span $spanx x $spany; the scene's ${band_spanx_min}-$band_spanx_max x ${band_spany_min}-$band_spany_max at $4-$5 ms"
    ov_measure "$file"
    ov_in_band "$spanx" "$band_spanx_min" "$band_spanx_max" &&
        ov_in_band "$spany" "$band_spany_min" "$band_spany_max"
}

# ov_start_view FILE SIZE: the shot, just taken, shows the first disc in the
# start view, as the scene draws it within the last 3 s (a frame lags
# behind the clock on a loaded machine).
ov_start_view() {
    local now
    now=$(ov_anim_ms)
    ov_shows_scene "$1" "$2" "$ov_seed" $((now - 3000)) $((now + 300))
}

# ov_rss_kb PID / ov_cpu_ticks PID: resident memory, and user+system clock ticks.
ov_rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
ov_cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
