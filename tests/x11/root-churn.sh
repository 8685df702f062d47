#!/usr/bin/env bash
# Other clients' windows coming and going on the root while orbivane draws,
# as menus, tooltips and notifications do on a desktop: orbivane -root on the
# bare root and orbivane -window-id in the harness's window, side by side,
# while the harness makes and destroys 400 small windows on the root (most
# gone before anyone could ask about them) and xrestop, which makes one too,
# runs five times. Both must still be drawing at the end (frames presented,
# harness-lib.sh), having said nothing; then each ends as it should.
#
# Usage: root-churn.sh COMPOSITOR   none, or xcompmgr (a compositing manager
#                                    redirecting every window meanwhile)
set -euo pipefail
compositor=${1:?usage: root-churn.sh none|xcompmgr}
source "$(dirname "$0")/../e2e/lib.sh"

ov_dir="$ORBIVANE_WORK/x11-root-churn-$compositor"
rm -rf "$ov_dir"
mkdir -p "$ov_dir"
source "$(dirname "$0")/harness-lib.sh"
needs_programs xrestop:xrestop
[ "$compositor" = none ] || needs_programs "$compositor:$compositor"
trap 'h_stop; ov_cleanup' EXIT
ov_xvfb_start 1280x720

case $compositor in
    none) ;;
    xcompmgr)
        xcompmgr >"$ov_dir/xcompmgr.log" 2>&1 &
        ov_started_pids+=($!)
        # It owns the compositing manager's selection once it has redirected the windows.
        ov_wait_for 20 sh -c 'xwininfo -root -tree 2>/dev/null | grep -q "\"xcompmgr\""' ||
            ov_fail "xcompmgr did not start: $(cat "$ov_dir/xcompmgr.log")"
        ov_log "xcompmgr is compositing"
        ;;
    *) ov_fail "unknown compositor $compositor" ;;
esac

root_counter=$ov_dir/root.swaps
env -u XSCREENSAVER_WINDOW LD_PRELOAD="$ORBIVANE_SWAPS" ORBIVANE_SWAP_COUNTER="$root_counter" \
    "$ORBIVANE_X11" -root 2>"$ov_dir/root.stderr" &
root_pid=$!
ov_started_pids+=("$root_pid")
ov_presenting "$root_pid" "$root_counter" 20 || ov_fail "-root: no frames presented"
ov_log "ok: -root draws"

kind=window-id
harness_args=()
options=(-window-id '{window}')
h_start window-id
h_expect_live "before the windows come and go"

h_cmd "churn 400"
[ "$h_reply" = ok ] || ov_fail "churn: the harness said $h_reply"
for _ in 1 2 3 4 5; do
    xrestop -b -m 1 >/dev/null 2>&1 || ov_fail "xrestop failed"
done
ov_log "400 windows and five xrestop runs came and went"

ov_presenting "$root_pid" "$root_counter" ||
    ov_fail "-root: no longer draws ($(ov_alive "$root_pid" && echo running || echo ended): $(head -c 500 "$ov_dir/root.stderr"))"
ov_log "ok: -root still draws"
h_expect_live "after the windows came and went"
[ ! -s "$ov_dir/root.stderr" ] || ov_fail "-root wrote on stderr: $(head -c 500 "$ov_dir/root.stderr")"
expect_quiet_stderr

kill -TERM "$root_pid"
ov_wait_exit "$root_pid" 5 || ov_fail "-root: still running 5 s after SIGTERM"
[ "$ov_rc" -eq 143 ] || ov_fail "-root: ended with $ov_rc after SIGTERM"
h_cmd destroy
h_expect_end "exit 0"
h_stop
ov_log "PASS x11 root-churn $compositor"
