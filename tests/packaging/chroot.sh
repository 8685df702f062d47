#!/usr/bin/env bash
# The clean Debian 12 chroot of the package builds: mmdebstrap's apt variant
# (the essential packages and apt) with what scripts/install-deps --products
# lists, and nothing else; made afresh for each test run and shared by its
# chroot tests (the fixture debian_chroot). apt fetches from the network.
#
#   chroot.sh TARBALL SOURCE_DIR
set -uo pipefail
tarball=$1 src=$2
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/chroot-lib.sh"
chroot_begin "$tarball"

packages=$("$src/scripts/install-deps" --list --products | paste -sd,) || stop "scripts/install-deps --list --products failed"
rm -rf "$root"
mkdir -p "$(dirname "$root")"
started=$(date +%s)
log=$root.log
if ! mmdebstrap --variant=apt --include="$packages" bookworm "$root" >"$log" 2>&1; then
  # No mirror to fetch from is a need this machine lacks, not a fault of ours.
  unreachable=$(grep -m1 -E 'Temporary failure resolving|Could not resolve|Failed to fetch|Network is unreachable|Connection (failed|timed out)' "$log")
  rm -rf "$root"
  [[ -z $unreachable ]] || needs_missing "the network, for mmdebstrap's packages: $unreachable"
  stop "mmdebstrap: $(tail -20 "$log")"
fi
echo "$packages" >"$chroot_ready"
echo "made in $(($(date +%s) - started)) s, $(du -sm "$root" | cut -f1) MB: bookworm, apt and $packages"
verdict "the chroot"
