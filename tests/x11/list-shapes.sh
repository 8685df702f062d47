#!/usr/bin/env bash
# The table of hand-made lists (lists/shapes.table) against the real daemon
# (unpacked as tests/x11/daemon-lib.sh says), everything run as nobody: for
# each file, orbivane -add-to-xscreensaver and its outcome, then the savers
# the daemon reads from the file: xscreensaver-gfx --select N runs saver N,
# and each command it starts is the table's. The system's list is the
# fixture in /usr/share/X11/app-defaults, the second of the paths the
# command looks in, with /etc/X11 empty: both bound in a mount namespace.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
: "${ORBIVANE_X11:?the orbivane program}" "${ORBIVANE_HARNESS:?the daemon harness}"
: "${ORBIVANE_LIST_FIXTURES:?the folder of sample lists}"
ov_dir="$ORBIVANE_WORK/list-shapes"
source "$(dirname "$0")/daemon-lib.sh"

# command_of_saver N: the command xscreensaver-gfx starts for saver N. In
# its default mode it may start a random saver before it takes --select in:
# the file it reads (the one written, with two lines put before it, which
# end before its first) says "mode: one", that saver.
# A start that ends before it runs any saver is made again (twice at most).
command_of_saver() {
    local log="$ov_dir/gfx.log" gfx try
    { printf 'mode: one\nselected: %d\n' $(($1 - 1)); cat "$ov_dir/written"; } >"$home/.xscreensaver"
    nobody_command
    for try in 1 2 3; do
        "${ov_nobody[@]}" "$daemon_root/usr/libexec/xscreensaver/xscreensaver-gfx" --verbose \
            --select "$1" 2>"$log" &
        gfx=$!
        ov_wait_for 15 started_or_ended "$log" "$gfx" || true
        kill "$gfx" 2>/dev/null || true
        wait "$gfx" 2>/dev/null || true
        grep -q "$started" "$log" && break
        ov_log "xscreensaver-gfx --select $1 ended without a saver: $(tail -n 3 "$log")"
    done
    sed -n "s/.*forked \"\(.*\)\" in pid [0-9]* on window.*/\1/p" "$log" | head -n 1
}
started='forked ".*" in pid [0-9]* on window'
started_or_ended() { grep -q "$started" "$1" || ! kill -0 "$2" 2>/dev/null; }

if [ "${1:-}" = --inside ]; then
    mount --bind "$stage/etc-X11" /etc/X11
    mount --bind "$stage/share-X11" /usr/share/X11
    rows=0
    while IFS=$'\t' read -r name outcome commands; do
        [[ -z $name || $name == \#* ]] && continue
        rows=$((rows + 1))
        user_list=$home/.xscreensaver
        rm -f "$user_list" "$user_list.before-orbivane"
        cp "$ORBIVANE_LIST_FIXTURES/shapes/$name" "$user_list"
        chown $nobody:$nobody "$user_list"
        status=0
        as_nobody orbivane-under-test -add-to-xscreensaver >"$ov_dir/add.out" 2>"$ov_dir/add.err" || status=$?
        said="$(cat "$ov_dir/add.out" "$ov_dir/add.err")"
        case $outcome in
            added) [ $status = 0 ] && grep -q '^orbivane: added orbivane' "$ov_dir/add.out" ;;
            system) [ $status = 0 ] && grep -q 'with the savers of /usr/share/X11/app-defaults/XScreenSaver' "$ov_dir/add.out" ;;
            already) [ $status = 0 ] && grep -q 'already on the list' "$ov_dir/add.out" ;;
            refused) [ $status = 1 ] && cmp -s "$user_list" "$ORBIVANE_LIST_FIXTURES/shapes/$name" ;;
        esac || ov_fail "$name: exit $status, not what the table says ($outcome): $said"
        [ "$outcome" = refused ] && { ov_log "ok: $name refused"; continue; }
        cp "$user_list" "$ov_dir/written"
        IFS='|' read -ra want <<<"$commands"
        for i in "${!want[@]}"; do
            expected=$(sed 's/^ //; s/ $//' <<<"${want[$i]}")
            # A start of xscreensaver-gfx now and then runs the saver the
            # start before it ran, whatever --select says: the first of two
            # starts for saver N only makes the one before it N's.
            command_of_saver $((i + 1)) >/dev/null
            got=$(command_of_saver $((i + 1)))
            [ "$got" = "$expected" ] ||
                ov_fail "$name: the daemon's saver $((i + 1)) runs '$got', the table says '$expected': $(cat "$ov_dir/written"; grep -v 'RANDR\|screens in use\|0/0' "$ov_dir/gfx.log")"
        done
        ov_log "ok: $name $outcome, the daemon runs ${#want[@]} savers as the table says"
    done <"$ORBIVANE_LIST_FIXTURES/shapes.table"
    [ "$rows" -ge 20 ] || ov_fail "only $rows rows in the table"
    exit 0
fi

rm -rf "$ov_dir"
mkdir -p "$ov_dir"
ov_daemon_stage
needs "a mount namespace (unshare -m)" unshare -m true
needs "/etc/X11 and /usr/share/X11 to bind over (the X server's packages)" test -d /etc/X11 -a -d /usr/share/X11
cd "$stage"
ov_xvfb_start 640x480
cp "$ORBIVANE_X11" "$bin/orbivane-under-test"
cp "$ORBIVANE_HARNESS" "$bin/orbivane-daemon-harness"
printf '#!/bin/sh\nexec %s --gl-visual\n' "$bin/orbivane-daemon-harness" >"$bin/xscreensaver-gl-visual"
# What the savers run: nothing but a wait for the daemon to end them.
for saver in orbivane maze gears qix superquadrics noseguy dnalogo squirtorus; do
    printf '#!/bin/sh\nexec sleep 60\n' >"$bin/$saver"
done
chmod 755 "$bin"/*
mkdir -p "$stage/etc-X11"
cp -a /usr/share/X11 "$stage/share-X11"
mkdir -p "$stage/share-X11/app-defaults"
cp "$ORBIVANE_LIST_FIXTURES/app-defaults.XScreenSaver" "$stage/share-X11/app-defaults/XScreenSaver"
chmod -R a+rX "$stage/etc-X11" "$stage/share-X11"
export stage home bin daemon_root DISPLAY ov_dir
unshare -m bash "$0" --inside
ov_log "PASS list shapes"
