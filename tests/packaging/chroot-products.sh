#!/usr/bin/env bash
# The README's build of the products, from the release tarball, in the clean
# chroot that has only the packages README.md lists: configured, built and
# installed with the network cut; what it installs is what the hosts list.
# Before chroot-debian.sh adds packages of its own.
#
#   chroot-products.sh TARBALL VERSION JOBS
set -uo pipefail
tarball=$1 version=$2 jobs=$3
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/chroot-lib.sh"
chroot_begin "$tarball"
needs_file "$chroot_ready" "the chroot packaging.chroot makes"

rm -rf "$root/build"
mkdir -p "$root/build"
tar -xzf "$tarball" -C "$root/build" || stop "cannot unpack $tarball"
started=$(date +%s)
chroot_offline "cd /build && cmake -S orbivane-$version -B products -DBUILD_TESTING=OFF >configure.log 2>&1 &&
  cmake --build products -j $jobs >build.log 2>&1 && cmake --install products --prefix /build/prefix >install.log" \
  || stop "the products' build in the chroot: $(tail -20 "$root"/build/{configure,build,install}.log 2>/dev/null)"
pass "configured, built and installed offline in $(($(date +%s) - started)) s"
installed=$(cd "$root/build/prefix" && find . -type f | sed 's|^\./||' | sort)
listed=$(sort "$root/build/products/packaging/installed-files.txt")
[[ -n $installed && $installed == "$listed" ]] && pass "installed $(wc -l <<<"$installed") files, those the hosts list" \
  || fail "installed: $(tr '\n' ' ' <<<"$installed"); listed: $(tr '\n' ' ' <<<"$listed")"
verdict "the products in the chroot"
