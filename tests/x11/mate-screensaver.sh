#!/usr/bin/env bash
# MATE's screensaver finds orbivane through the entry the package ships
# (share/applications/screensavers/orbivane.desktop): with Orbivane as its one
# theme, activating it starts `orbivane -root` in its window, which shows the
# disc, and deactivating it ends orbivane.
#
# MATE and its session bus run in a PID namespace of their own, so that all
# they start ends with them, and a mount namespace in which MATE's module
# folder holds orbivane alone: the front-end runs modules only from its known
# folders, among them /usr/libexec/xscreensaver, where the package puts
# orbivane, and MATE's own.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
: "${ORBIVANE_X11:?the orbivane program}" "${ORBIVANE_DESKTOP:?its desktop entry}"
modules=/usr/lib/mate-screensaver/mate-screensaver

case ${1:-} in
"")
    needs_programs mate-screensaver:mate-screensaver dbus-run-session:dbus
    [ -d "$modules" ] || ov_fail "no $modules"
    needs "a mount and PID namespace (unshare -m -p -f)" unshare -m -p -f --mount-proc true
    ov_dir=$ORBIVANE_WORK/mate-screensaver
    rm -rf "$ov_dir"
    mkdir -p "$ov_dir/modules" "$ov_dir/share/applications/screensavers" "$ov_dir/home" "$ov_dir/config"
    cp "$ORBIVANE_X11" "$ov_dir/modules/orbivane"
    cp "$ORBIVANE_DESKTOP" "$ov_dir/share/applications/screensavers/orbivane.desktop"
    trap ov_cleanup EXIT
    # Outside the PID namespace: there Xvfb would take other servers' locks for stale.
    ov_xvfb_start 800x600
    export ov_dir
    unshare -m -p -f --mount-proc --propagation private bash "$0" namespaces
    ov_log "ok: MATE's theme Orbivane runs orbivane -root, the disc shows, deactivating ends it"
    ;;
namespaces)
    mount --bind "$ov_dir/modules" "$modules"
    export HOME=$ov_dir/home XDG_CONFIG_HOME=$ov_dir/config XDG_DATA_DIRS=$ov_dir/share:/usr/share
    export XDG_CURRENT_DESKTOP=MATE GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1
    exec dbus-run-session -- bash "$0" session
    ;;
session)
    # Orbivane alone, no lock.
    gsettings set org.mate.screensaver mode single
    gsettings set org.mate.screensaver themes "['screensavers-orbivane']"
    gsettings set org.mate.screensaver lock-enabled false
    mate-screensaver --no-daemon --debug >"$ov_dir/mate.log" 2>&1 &
    saver=$!
    trap 'kill $saver 2>/dev/null || true' EXIT
    ov_wait_for 20 mate-screensaver-command --query >/dev/null 2>&1 || ov_fail "mate-screensaver does not answer"
    mate-screensaver-command --activate >"$ov_dir/command.log" 2>&1
    # The theme is looked up, and its program started in the saver's window.
    ov_wait_for 20 pgrep -x orbivane >/dev/null ||
        ov_fail "mate-screensaver started no orbivane: $(grep -E 'command for job' "$ov_dir/mate.log" | tail -3)"
    pid=$(pgrep -x orbivane | head -1)
    cmdline=$(tr '\0' ' ' <"/proc/$pid/cmdline")
    [[ $cmdline == "orbivane -root " ]] || ov_fail "it ran: $cmdline"
    window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
    [[ $window == 0x* ]] || ov_fail "orbivane got no XSCREENSAVER_WINDOW"
    ov_log "MATE runs: $cmdline in window $window"
    ov_wait_disc "$ov_dir/saver.ppm" 20 || ov_fail "no disc on the screen ($ov_dir/saver.ppm)"
    mate-screensaver-command --deactivate >>"$ov_dir/command.log" 2>&1
    ov_wait_for 10 bash -c '! pgrep -x orbivane >/dev/null' || ov_fail "orbivane still runs after --deactivate"
    ;;
esac
