# The clean Debian 12 chroot of the package builds, made once per test run by
# chroot.sh (the fixture debian_chroot) and used by chroot-products.sh, then
# chroot-debian.sh; sourced after checks.sh.
#
#   chroot_begin TARBALL      what a chroot test needs; sets $root, the chroot
#   chroot_run COMMAND...     a shell command line in the chroot, with the network
#   chroot_offline COMMAND... the same without it (a network namespace of its own)
#
# Inside, the release tarball is unpacked in /build. Each run has a PID and a
# mount namespace of its own, with its own /proc: nothing it starts outlives it.
: "${ORBIVANE_CHROOT:?the folder of the chroot}"
root=$ORBIVANE_CHROOT
chroot_ready=$root/.orbivane-ready

chroot_begin() {
  needs_root "mmdebstrap makes the chroot as root, and chroot enters it"
  needs_programs mmdebstrap:mmdebstrap unshare:util-linux
  needs "a network namespace (unshare -n)" unshare -n true
  needs_file "$1" "make it first: scripts/package (scripts/test does)"
}

# _chroot_in NAMESPACES COMMAND...: unshare's namespace options, then the command line.
_chroot_in() {
  local namespaces=$1
  shift
  unshare "$namespaces" -p -f --mount-proc="$root/proc" chroot "$root" /usr/bin/env -i \
    PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    ${ORBIVANE_TEST_RUN:+ORBIVANE_TEST_RUN="$ORBIVANE_TEST_RUN"} /bin/sh -ec "$*"
}
chroot_run() { _chroot_in -m "$@"; }
chroot_offline() { _chroot_in -mn "$@"; }
