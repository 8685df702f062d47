# What the package checks share; sourced. fail counts and goes on, stop ends
# the check at once, verdict ends it with the count; a need this machine lacks
# skips the check (tests/needs/needs.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../needs/needs.sh"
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
  needs_file "$1" "make it first: scripts/package (scripts/test does)"
  fresh_folder "$2"
  echo "size: $(stat -c %s "$1") bytes ($1)"
}
# gzip -9n: the header holds no name (flag bit 3) and no time, and says "best
# compression" (extra flags 2).
gzipped_9n() {
  local header
  header=$(od -An -tx1 -N10 "$1" | tr -d ' \n')
  [[ ${header:0:6} == 1f8b08 ]] && (((0x${header:6:2} & 0x08) == 0)) && [[ ${header:8:8} == 00000000 && ${header:16:2} == 02 ]]
}
# offline COMMAND...: runs it with no network (in a network namespace of its own)
# where this machine lets us make one, else as it is, and says which.
offline() {
  if unshare -n true 2>/dev/null; then
    echo "offline: $1 (unshare -n)"
    unshare -n "$@"
  else
    echo "note: no network namespace here; $1 runs with the network"
    "$@"
  fi
}
# build_and_install BUILD PREFIX: builds a configured products' build and
# installs it into PREFIX, both offline; what it installs is what the hosts list.
build_and_install() {
  local build=$1 prefix=$2 installed listed
  offline cmake --build "$build" -j 4 >"$build.log" 2>&1 || stop "build: $(tail -20 "$build.log")"
  pass "built"
  offline cmake --install "$build" --prefix "$prefix" >"$build-install.log" || stop "install: $(cat "$build-install.log")"
  installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
  listed=$(sort "$build/packaging/installed-files.txt")
  [ "$installed" = "$listed" ] || stop "installed: $installed; listed: $listed"
  [ -n "$installed" ] || stop "nothing installed"
  pass "installed $(wc -l <<<"$installed") files: $(tr '\n' ' ' <<<"$installed")"
}
# zip_members ZIP DIR MEMBER...: exactly these members, in this order, no folder
# entries, fixed modes and nothing of the packer's machine (no owner, no extra
# times); then the zip unpacked into DIR.
zip_members() {
  local zip=$1 dir=$2 names expected modes extra
  shift 2
  names=$(unzip -Z1 "$zip")
  expected=$(printf '%s\n' "$@")
  [[ $names == "$expected" ]] && pass "members: $(tr '\n' ' ' <<<"$names")" || fail "members: $(tr '\n' ' ' <<<"$names")"
  modes=$(unzip -Z -s "$zip" | awk 'NF >= 9 && $1 ~ /^[-d]/ {print $1}' | sort -u)
  [[ $modes == "-rw-r--r--" ]] && pass "every member -rw-r--r--" || fail "member modes: $modes"
  extra=$(unzip -Z -v "$zip" | grep -E 'length of extra field: *[1-9]')
  [[ -z $extra ]] && pass "no extra fields" || fail "extra fields: $extra"
  unzip -q "$zip" -d "$dir" || fail "unzip failed"
}
verdict() {
  if ((failures)); then
    echo "$failures check(s) failed for $1"
    exit 1
  fi
  echo "all checks passed for $1"
}
