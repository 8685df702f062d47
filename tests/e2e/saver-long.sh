#!/usr/bin/env bash
# /s across the first regeneration (120 s of animation): the saver keeps
# drawing, the new disc replaces the old, and the process's resident memory
# does not grow with it. Thirty more discs forced with Insert must not make
# it grow either: a leaked particle array (about 100 KB each) would show.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ov_begin saver-long

# Growth allowed across all of it: well under 30 leaked discs.
tolerance_kb=2048

ov_trace_clock
ov_start_saver /s
started=$(ov_now)
ov_saver_windows 30 >/dev/null || ov_fail "no saver window appeared"
ov_wait_disc "$ov_dir/first.ppm" 60 || ov_fail "no disc on the screen"
ov_saver_clock

# wait_until SECONDS: sleeps until SECONDS after the start, sampling memory.
peak_kb=0
wait_until() {
    while ov_elapsed_below "$started" "$1"; do
        ov_alive "$ov_saver_pid" || ov_fail "the saver ended"
        local rss
        rss=$(ov_rss_kb "$ov_saver_pid")
        [ "$rss" -gt "$peak_kb" ] && peak_kb=$rss
        sleep 2
    done
}

# Memory is compared with a baseline taken once start-up (Wine, GL, the
# first disc) has settled: on a loaded machine that took well over 30 s.
# Six readings late in the first disc's life, the smallest of them, so that a
# passing peak cannot hide growth either.
wait_until 90
base_kb=
for _ in $(seq 6); do
    ov_alive "$ov_saver_pid" || ov_fail "the saver ended"
    rss=$(ov_rss_kb "$ov_saver_pid")
    if [ -z "$base_kb" ] || [ "$rss" -lt "$base_kb" ]; then base_kb=$rss; fi
    sleep 2
done
peak_kb=$base_kb
ov_log "resident memory settled at $base_kb kB (the smallest of six readings from 90 s)"

wait_until 112
ov_shot "$ov_dir/old-disc.ppm"
ov_start_view "$ov_dir/old-disc.ppm" 1280x720 || ov_fail "before the regeneration: not the first disc: $ov_view_note"
ov_log "before the regeneration: the first disc: $ov_view_note"

# A new disc replaced the old: the later seed's, as the scene draws it now
# (the snapshot's discs after the first are the seed's too).
wait_until 130
ov_wait_disc "$ov_dir/new-disc.ppm" 10 || ov_fail "no disc after the regeneration"
now=$(ov_anim_ms)
change=$(ov_changed "$ov_dir/old-disc.ppm" "$ov_dir/new-disc.ppm")
ov_expect "the picture changed across the regeneration (changed $change)" ov_awk "$change > 0.02"
ov_shows_scene "$ov_dir/new-disc.ppm" 1280x720 "$ov_later_seed" $((now - 3000)) $((now + 300)) ||
    ov_fail "after the regeneration: not the new disc: $ov_view_note"
ov_log "ok: after the regeneration, the new disc: $ov_view_note"
sleep 1
ov_shot "$ov_dir/new-disc-later.ppm"
change=$(ov_changed "$ov_dir/new-disc.ppm" "$ov_dir/new-disc-later.ppm")
ov_expect "the saver keeps drawing (changed $change)" ov_awk "$change > 0.001"
after_regen_kb=$(ov_rss_kb "$ov_saver_pid")
ov_log "resident memory after the regeneration: $after_regen_kb kB (peak $peak_kb kB)"

xwin=$(ov_x_window Orbivane) || ov_fail "no X window for the saver"
for _ in $(seq 30); do
    ov_keys "$xwin" Insert
    sleep 0.15
done
sleep 2
forced_kb=$(ov_rss_kb "$ov_saver_pid")
ov_log "resident memory after 30 forced discs: $forced_kb kB"

ov_expect "memory did not grow across the regeneration (+$((after_regen_kb - base_kb)) kB)" \
    [ $((after_regen_kb - base_kb)) -le "$tolerance_kb" ]
ov_expect "memory did not grow with 30 more discs (+$((forced_kb - base_kb)) kB)" \
    [ $((forced_kb - base_kb)) -le "$tolerance_kb" ]

ov_keys "$xwin" alt+F4
ov_expect_exit "$ov_saver_pid" 20 1 "Alt+F4 ends the saver"
