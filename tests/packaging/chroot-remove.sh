#!/usr/bin/env bash
# The chroot's end: once its tests are done, its folder goes (about 1.5 GB).
set -uo pipefail
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/chroot-lib.sh"
# Nothing may be mounted in it any more: every entry was in a namespace of its own.
if grep -qF " $root/" /proc/self/mountinfo; then
  stop "still mounted in the chroot: $(grep -F " $root/" /proc/self/mountinfo | cut -d' ' -f5 | tr '\n' ' ')"
fi
rm -rf "$root"
pass "removed $root"
