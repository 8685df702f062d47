#!/usr/bin/env bash
# Once against the real XScreenSaver daemon: Debian's xscreensaver package
# (the daemon alone) is downloaded and unpacked into the build tree, never
# installed, and run as an unprivileged user with a private HOME whose
# .xscreensaver lists only orbivane, and with our stand-in
# xscreensaver-gl-visual on its PATH.
#   -activate: orbivane runs and the disc appears;
#   -cycle: the daemon stops it with SIGTERM and logs that it exited
#    normally, and starts a fresh one, which draws too;
#   -deactivate: orbivane is gone, and the log never says it exited
#    abnormally or crashed.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
: "${ORBIVANE_X11:?the orbivane program}" "${ORBIVANE_HARNESS:?the daemon harness}"

ov_dir="$ORBIVANE_WORK/real-daemon"
rm -rf "$ov_dir"
mkdir -p "$ov_dir"
source "$(dirname "$0")/daemon-lib.sh"
ov_daemon_stage
# Its own working folder too.
cd "$stage"
ov_xvfb_start 1280x720

# The modules' folder of this run: orbivane, and our xscreensaver-gl-visual.
cp "$ORBIVANE_X11" "$bin/orbivane"
cp "$ORBIVANE_HARNESS" "$bin/orbivane-daemon-harness"
printf '#!/bin/sh\nexec %s --gl-visual\n' "$bin/orbivane-daemon-harness" >"$bin/xscreensaver-gl-visual"
chmod 755 "$bin"/*
cat >"$home/.xscreensaver" <<'PREFS'
mode: one
selected: 0
timeout: 1:00:00
cycle: 0:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: \
  GL: orbivane --root  \n\

PREFS
chown -R 65534:65534 "$home"
chmod 755 "$bin"

daemon_command() { as_nobody xscreensaver-command "$@" >>"$ov_dir/command.log" 2>&1; }

log=$ov_dir/daemon.log
as_nobody "$daemon_root/usr/bin/xscreensaver" -no-splash -verbose >"$log" 2>&1 &
daemon_pid=$!
ov_started_pids+=("$daemon_pid")
ov_log "started the daemon (pid $daemon_pid), log $log"

orbivane_pids() { stage_orbivane_pids; }
one_orbivane() { [ "$(orbivane_pids | wc -l)" -eq 1 ]; }
no_orbivane() { [ -z "$(orbivane_pids)" ]; }
logged_exit() { grep -q "child pid $1 (orbivane) exited normally" "$log"; }

ov_wait_for 20 daemon_command -version || ov_fail "the daemon does not answer: $(tail -5 "$log")"

daemon_command -activate || ov_fail "xscreensaver-command -activate failed"
ov_wait_for 20 one_orbivane || ov_fail "no orbivane after -activate: $(tail -5 "$log")"
first=$(orbivane_pids)
ov_log "orbivane runs (pid $first)"
ov_wait_disc "$ov_dir/activated.ppm" 30 || ov_fail "no disc after -activate (lit $img_lit)"
ov_log "ok: the disc is on the screen (centre $img_cx, $img_cy)"
ov_expect "the disc is centred" ov_awk "($img_cx - 640)^2 < 100^2 && ($img_cy - 360)^2 < 80^2"

daemon_command -cycle || ov_fail "xscreensaver-command -cycle failed"
ov_wait_for 20 logged_exit "$first" || ov_fail "the daemon did not log orbivane's end: $(grep orbivane "$log")"
ov_log "ok: $(grep "child pid $first (orbivane)" "$log")"
ov_wait_for 20 one_orbivane || ov_fail "no fresh orbivane after -cycle"
second=$(orbivane_pids)
[ "$second" != "$first" ] || ov_fail "orbivane $first still runs after -cycle"
ov_wait_disc "$ov_dir/cycled.ppm" 30 || ov_fail "no disc from the fresh orbivane"
ov_log "ok: a fresh orbivane (pid $second) draws the disc"

daemon_command -deactivate || ov_fail "xscreensaver-command -deactivate failed"
ov_wait_for 10 no_orbivane || ov_fail "orbivane still runs after -deactivate"
ov_log "ok: orbivane is gone after -deactivate"
daemon_command -exit || true

if grep -E "orbivane.*(exited abnormally|crashed|unexpectedly terminated)|^orbivane:" "$log"; then
    ov_fail "the daemon's log reports orbivane ending badly"
fi
ov_log "PASS real daemon"
