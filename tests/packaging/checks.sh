# What the package checks share; sourced. fail counts and goes on, stop ends
# the check at once, verdict ends it with the count.
failures=0
pass() { echo "ok: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
stop() {
  echo "FAIL: $*"
  exit 1
}
# A work folder of its own for each run, emptied first.
fresh_folder() { rm -rf "$1" && mkdir -p "$1"; }
# package_begin PACKAGE WORK: a package scripts/package wrote, its size said,
# and the check's fresh work folder.
package_begin() {
  [[ -f $1 ]] || stop "$1 does not exist; make it first: scripts/package (scripts/test does)"
  fresh_folder "$2"
  echo "size: $(stat -c %s "$1") bytes ($1)"
}
verdict() {
  if ((failures)); then
    echo "$failures check(s) failed for $1"
    exit 1
  fi
  echo "all checks passed for $1"
}
