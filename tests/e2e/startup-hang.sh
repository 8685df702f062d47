#!/usr/bin/env bash
# A GL driver that cannot start: zink with no Vulkan device ("couldn't
# initialize OpenGL") fails ChoosePixelFormat, and the message box about it
# then never shows: the saver sat behind a black window no key closed, before
# its first frame. It must end by itself within 20 s, with exit code 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ov_begin startup-hang

export GALLIUM_DRIVER=zink MESA_LOADER_DRIVER_OVERRIDE=zink
# No Vulkan driver at all, whichever the loader would find.
export VK_ICD_FILENAMES=$ov_dir/no-vulkan.json VK_DRIVER_FILES=$ov_dir/no-vulkan.json
start=$(ov_now)
ov_start_saver /s
ov_wait_exit "$ov_saver_pid" 20 || ov_fail "still running after 20 s"
ov_log "ended after $(awk -v s="$start" -v n="$(ov_now)" 'BEGIN { printf "%.1f", n - s }') s"
[ "$ov_rc" = 0 ] || ov_fail "exit code $ov_rc, expected 0"
ov_log "ok: ended by itself (exit code $ov_rc)"
