# The real XScreenSaver daemon for the tests: Debian's xscreensaver package
# (the daemon and its settings program, no savers) downloaded and unpacked
# once into $ORBIVANE_DAEMON_DIR, never installed, and run as nobody from a
# stage of its own. Sourced after tests/e2e/lib.sh, with $ov_dir set.
: "${ORBIVANE_DAEMON_DIR:?where the daemon is unpacked}"

nobody=65534

# Unpacks the daemon (once, shared by later runs) and copies it to a fresh
# stage: $daemon_root, and $home (nobody's) and $bin (the modules' folder).
# What the unprivileged user runs and reads lives apart from the build tree,
# which may sit in a folder only its owner can enter (a clone in mktemp -d).
ov_daemon_stage() {
    ov_x_needs
    needs_root "the daemon and its settings program run as nobody"
    needs_programs apt-get:apt dpkg-deb:dpkg setpriv:util-linux
    mkdir -p "$ORBIVANE_DAEMON_DIR"
    local status=0
    (
        flock 9
        [ -x "$ORBIVANE_DAEMON_DIR/root/usr/bin/xscreensaver" ] && exit 0
        cd "$ORBIVANE_DAEMON_DIR"
        rm -rf root ./*.deb
        # As root, apt would hand the download to its _apt user, who cannot write here.
        apt-get -q -o APT::Sandbox::User=root download xscreensaver >download.log 2>&1 || exit 77
        dpkg-deb -x xscreensaver_*.deb root
        # Nothing of it runs with more rights than the user who starts it.
        chmod -R u-s,g-s root
    ) 9>"$ORBIVANE_DAEMON_DIR.lock" || status=$?
    # Without the network (or apt's lists) there is no package to unpack.
    [ "$status" -ne 77 ] ||
        needs_missing "the network, to download Debian's xscreensaver package: $(tail -1 "$ORBIVANE_DAEMON_DIR/download.log")"
    [ "$status" -eq 0 ] || ov_fail "could not unpack the xscreensaver package"
    local absent
    absent=$(ldd "$ORBIVANE_DAEMON_DIR"/root/usr/bin/xscreensaver{,-settings} | awk '/not found/ {print $1}' | sort -u)
    [ -z "$absent" ] || needs_missing "the daemon's libraries $(tr '\n' ' ' <<<"$absent")(scripts/install-deps)"
    stage=$(mktemp -d /tmp/orbivane-daemon.XXXXXX)
    trap 'ov_cleanup; rm -rf "$stage"' EXIT
    chmod 755 "$stage"
    cp -a "$ORBIVANE_DAEMON_DIR/root" "$stage/root"
    daemon_root=$stage/root
    home=$stage/home
    bin=$stage/bin
    mkdir -p "$home" "$bin"
    chown $nobody:$nobody "$home"
    chmod 755 "$bin"
}

# ov_nobody: the command line that runs what follows it as nobody, with the
# stage's HOME and PATH, the current DISPLAY and the test run's mark. No session bus and no
# accessibility bridge: GTK would start both (dbus-launch, at-spi) and leave
# them running after the settings program ends.
nobody_command() {
    ov_nobody=(setpriv --reuid=$nobody --regid=$nobody --clear-groups env -i HOME="$home"
        PATH="$bin:$daemon_root/usr/libexec/xscreensaver:$daemon_root/usr/bin:/usr/bin:/bin"
        DISPLAY="${DISPLAY:-}" DBUS_SESSION_BUS_ADDRESS="unix:path=$stage/no-bus" NO_AT_BRIDGE=1
        ${ORBIVANE_TEST_RUN:+ORBIVANE_TEST_RUN="$ORBIVANE_TEST_RUN"})
}
as_nobody() {
    nobody_command
    "${ov_nobody[@]}" "$@"
}

# The pids of nobody's orbivane processes started from this stage's $bin:
# other tests, here or in other trees, run theirs as nobody too.
stage_orbivane_pids() {
    local pid
    for pid in $(pgrep -u $nobody -x orbivane || true); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$bin/orbivane" ] && echo "$pid"
    done
    return 0
}
