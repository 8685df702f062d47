#!/usr/bin/env bash
# The saver and the pointer, under a headless sway given a virtual pointer:
# the enter (and leave) sway sends when the saver maps under the resting
# pointer, and drifts of a few pixels, leave it running; a move of 30 pixels
# ends it with 0 within a second, and so does a click.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib.sh"
: "${ORBIVANE_POINTER:?the virtual pointer helper}"
wl_begin wayland-sway-pointer
wl_sway_start 1

coproc POINTER { "$ORBIVANE_POINTER" 2>"$ov_dir/pointer.stderr"; }
ov_started_pids+=("$POINTER_PID")
pointer_out=${POINTER[0]}
pointer_in=${POINTER[1]}
# pointer COMMAND: one command, answered once sway has it.
pointer() {
    local reply
    echo "$1" >&"$pointer_in"
    read -r -t 20 -u "$pointer_out" reply || ov_fail "the pointer did not answer '$1': $(cat "$ov_dir/pointer.stderr")"
    [ "$reply" = ok ] || ov_fail "the pointer answered '$reply' to '$1'"
}
read -r -t 20 -u "$pointer_out" ready || ov_fail "no virtual pointer: $(cat "$ov_dir/pointer.stderr")"
# Into the output, where it rests.
pointer "move 600 300"

# still_running SECONDS WHAT: it is still running after SECONDS.
still_running() {
    sleep "$1"
    ov_alive "$wl_pid" || ov_fail "$2 ended the saver"
    ov_log "ok: $2 leaves it running"
}

wl_start
wl_wait_disc HEADLESS-1 "$ov_dir/saver.ppm"
still_running 1 "mapping under the resting pointer"
pointer "move 3 2"
pointer "move -2 4"
still_running 1 "a drift of a few pixels"
pointer "move 30 0"
wl_expect_end 1 0 "a move of 30 pixels"
wl_expect_quiet "a move"

wl_start
wl_wait_disc HEADLESS-1 "$ov_dir/saver-2.ppm"
still_running 1 "mapping under the pointer again"
pointer button
wl_expect_end 1 0 "a click"
wl_expect_quiet "a click"
exec {pointer_in}>&-
ov_log "PASS sway pointer"
