#!/usr/bin/env bash
# orbivane -add-to-xscreensaver with the real daemon's settings program
# (unpacked as tests/x11/daemon-lib.sh says), everything run as nobody:
#   on the ~/.xscreensaver that xscreensaver-settings 6.06 wrote (lists/),
#   the command adds its line once and keeps the old file; run again, it
#   changes nothing; the same on the file the settings program writes now,
#   after Blank After is changed; and on the first in CR LF endings, which
#   it makes LF (in them the daemon lists none of the file's savers);
#   with no ~/.xscreensaver, it starts one from the system's app-defaults
#   list (a short one, bound over /etc/X11 in a mount namespace of its own);
#   each time xscreensaver-settings then lists Orbivane: typing Maze (a
#   stand-in that waits for its window to go) and then Orbivane in its list selects their rows in
#   turn, and the preview runs this orbivane; a setting changed there has
#   the program write the file again, orbivane still on it once.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
: "${ORBIVANE_X11:?the orbivane program}" "${ORBIVANE_LIST_FIXTURES:?the folder of sample lists}"

ov_dir="$ORBIVANE_WORK/xscreensaver-list"
rm -rf "$ov_dir"
mkdir -p "$ov_dir"
source "$(dirname "$0")/daemon-lib.sh"
ov_daemon_stage
cd "$stage"
cp "$ORBIVANE_X11" "$bin/orbivane"
# Maze's stand-in runs, as a saver does, until the window it was given is gone:
# one connection watches it for its DestroyNotify (an id is not polled: the
# server hands a dead client's ids to the next one). xev ends on a window
# already gone or a server gone; the stand-in takes it down when it ends.
maze_name="maze-stand-in-$stage"
cat >"$bin/maze" <<'MAZE'
#!/bin/bash
window=${XSCREENSAVER_WINDOW:-}
while [ $# -gt 0 ]; do
    case $1 in -window-id | --window-id) window=$2; shift ;; esac
    shift
done
exec -a "$MAZE_NAME" bash -c '
    case $1 in 0x[0-9a-fA-F]*) ;; *) exit 1 ;; esac
    exec 3< <(exec xev -id "$1" -event structure 2>/dev/null)
    xev=$!
    trap "kill $xev 2>/dev/null; exit 0" TERM
    while read -r event _ <&3; do [ "$event" = DestroyNotify ] && break; done
    kill "$xev" 2>/dev/null || true' _ "$window"
MAZE
sed -i "s|\$MAZE_NAME|$maze_name|" "$bin/maze"
chmod 755 "$bin/orbivane" "$bin/maze"
user_list=$home/.xscreensaver
line='  GL:  orbivane --root  \n\'

add() { as_nobody orbivane -add-to-xscreensaver >"$ov_dir/add.out" 2>"$ov_dir/add.err"; }
lines_of_orbivane() { grep -cxF -- "$line" "$user_list" || true; }

# The command lines of the orbivane processes started from this stage.
our_orbivanes() {
    local pid
    for pid in $(stage_orbivane_pids); do
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null && echo
    done
    return 0
}
previewing() { our_orbivanes | grep -q -- '--window-id 0x'; }
# The command lines of what this start of the settings program started, by
# the mark in their environment: the previews, their helpers, and the forked
# copies that sleep a moment before they exec a preview.
settings_children() {
    local pid
    for pid in $(pgrep -u $nobody || true); do
        [ "$pid" = "$settings" ] && continue
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "ORBIVANE_SETTINGS=$settings_mark" || continue
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null && echo
    done
    return 0
}
none_left() { [ -z "$(settings_children)" ]; }
maze_only() { [ -z "$(our_orbivanes)" ] && pgrep -u $nobody -f -- "^$maze_name" >/dev/null; }
# more_blank_after TEST...: Blank After's + clicked until TEST holds (a first
# click may only close the list's search, or come before the window is up).
more_blank_after() {
    local try
    for try in 1 2 3 4; do
        xdotool mousemove 269 594 click 1
        ov_wait_for 3 "$@" && return 0
    done
    return 1
}
changed_since() { [ "$(cksum <"$user_list")" != "$1" ]; }
settings_window() { xdotool search --name "^XScreenSaver: $1 Settings\$" >/dev/null; }

# pick NAME TITLE: a click on a row of the list gives it the keys; its
# search then moves to the row whose name is typed. Tried again while the
# program is still setting its window up.
pick() {
    local try
    for try in 1 2 3 4 5; do
        xdotool mousemove 150 300 click 1
        sleep 0.3
        xdotool type --delay 60 "$1"
        ov_wait_for 4 settings_window "$2" && return 0
        xdotool key Escape
    done
    return 1
}

# start_settings NAME: the settings program as nobody, in an X server of its
# own, its window up ($settings its pid); stop_settings ends both.
start_settings() {
    ov_xvfb_start 1280x800
    nobody_command
    settings_mark="$stage/$1.$(ov_now)"
    "${ov_nobody[@]}" ORBIVANE_SETTINGS="$settings_mark" xscreensaver-settings >"$ov_dir/$1-settings.log" 2>&1 &
    settings=$!
    ov_started_pids+=("$settings")
    ov_wait_for 30 settings_window '.*' || ov_fail "no settings window: $(cat "$ov_dir/$1-settings.log")"
}
stop_settings() {
    kill "$settings"
    wait "$settings" 2>/dev/null || true
    ov_wait_for 10 none_left || ov_fail "a preview outlived the settings program: $(settings_children)"
    kill "$ov_xvfb_pid"
    wait "$ov_xvfb_pid" 2>/dev/null || true
    ov_xvfb_pid=
}

# The settings program reads ~/.xscreensaver and lists Orbivane among the savers.
settings_list_orbivane() {
    start_settings "$1"
    # Maze first, so that what runs next is the row found, whatever the
    # program opened on.
    pick maze Maze || ov_fail "typing maze in the list did not select it"
    ov_wait_for 10 maze_only || ov_fail "no Maze preview alone: $(our_orbivanes)"
    pick orbivane Orbivane || ov_fail "typing orbivane in the list did not select it"
    ov_wait_for 20 previewing || ov_fail "typing orbivane in the list started no preview of it"
    ov_log "ok: the settings program previews it: $(our_orbivanes)"
    ov_expect "the settings window names Orbivane" settings_window Orbivane
    import -silent -window root "$ov_dir/$1-settings.png" || true
    # A changed setting (Blank After's +) has the program write the file
    # again, in its own columns: orbivane stays on it, once, and the
    # command finds it there.
    local before
    before=$(cksum <"$user_list")
    more_blank_after changed_since "$before" || ov_fail "the settings program did not write $user_list"
    ov_expect "rewritten, orbivane is on it once" [ "$(grep -c 'orbivane --root' "$user_list")" = 1 ]
    add && grep -q 'already on the list' "$ov_dir/add.out" ||
        ov_fail "on the rewritten file, the command says: $(cat "$ov_dir/add.out" "$ov_dir/add.err")"
    stop_settings
}

# --- The file the daemon's settings program wrote -----------------------------
cp "$ORBIVANE_LIST_FIXTURES/written-by-settings.xscreensaver" "$user_list"
chown $nobody:$nobody "$user_list"
add || ov_fail "the command failed: $(cat "$ov_dir/add.err")"
ov_log "$(cat "$ov_dir/add.out")"
ov_expect "one line of orbivane" [ "$(lines_of_orbivane)" = 1 ]
ov_expect "the old file kept" cmp -s "$user_list.before-orbivane" "$ORBIVANE_LIST_FIXTURES/written-by-settings.xscreensaver"
ov_expect "nothing else changed" [ "$(diff "$ORBIVANE_LIST_FIXTURES/written-by-settings.xscreensaver" "$user_list" | grep -c '^[<>]')" = 1 ]
cp "$user_list" "$ov_dir/added.xscreensaver"
add || ov_fail "run again, the command failed: $(cat "$ov_dir/add.err")"
grep -q 'already on the list' "$ov_dir/add.out" || ov_fail "run again, it says: $(cat "$ov_dir/add.out")"
ov_expect "run again, the file is as it was" cmp -s "$user_list" "$ov_dir/added.xscreensaver"
settings_list_orbivane written

# --- The same in CR LF, which the daemon does not read across continued lines ---
sed 's/$/\r/' "$ORBIVANE_LIST_FIXTURES/written-by-settings.xscreensaver" >"$user_list"
add || ov_fail "in CR LF, the command failed: $(cat "$ov_dir/add.err")"
ov_expect "in CR LF, the endings mended" [ "$(grep -c $'\r' "$user_list")" = 0 ]
ov_expect "in CR LF, one line of orbivane" [ "$(lines_of_orbivane)" = 1 ]
settings_list_orbivane crlf

# --- The file the settings program writes now, after a change -------------------
rm -f "$user_list" "$user_list.before-orbivane"
start_settings fresh
more_blank_after [ -s "$user_list" ] || ov_fail "the settings program wrote no $user_list"
stop_settings
cp "$user_list" "$ov_dir/fresh.xscreensaver"
add || ov_fail "on the fresh file, the command failed: $(cat "$ov_dir/add.err")"
ov_expect "one line of orbivane" [ "$(lines_of_orbivane)" = 1 ]
settings_list_orbivane fresh

# --- No ~/.xscreensaver: the system's list --------------------------------------
rm -f "$user_list" "$user_list.before-orbivane"
if [ -d /etc/X11 ] && unshare -m true 2>/dev/null; then
    etc=$stage/etc-X11
    mkdir -p "$etc/app-defaults"
    cp "$ORBIVANE_LIST_FIXTURES/app-defaults.XScreenSaver" "$etc/app-defaults/XScreenSaver"
    chmod -R a+rX "$etc"
    nobody_command
    unshare -m sh -c 'mount --bind "$0" /etc/X11 && exec "$@"' "$etc" "${ov_nobody[@]}" \
        orbivane -add-to-xscreensaver >"$ov_dir/add.out" 2>"$ov_dir/add.err" ||
        ov_fail "from the system's list, the command failed: $(cat "$ov_dir/add.err")"
    ov_log "$(cat "$ov_dir/add.out")"
    ov_expect "a new file of nobody's" [ "$(stat -c %U "$user_list")" = nobody ]
    ov_expect "one line of orbivane" [ "$(lines_of_orbivane)" = 1 ]
    ov_expect "the system's savers on it" grep -q 'squirtorus --root' "$user_list"
    settings_list_orbivane made
else
    ov_log "skipped the system's list: no mount namespace here"
fi
ov_log "PASS xscreensaver list"
