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
