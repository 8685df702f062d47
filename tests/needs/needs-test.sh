#!/usr/bin/env bash
# The needs of a test: a missing one skips it (77, one line naming what is
# missing and where it comes from), a present one lets it go on, and under
# ORBIVANE_NO_SKIP=1 a missing one fails it; the same for the shell's and
# Python's helpers. Then the build tree: every test ctest lists reports 77 as
# a skip (GoogleTest's cases their own GTEST_SKIP).
#
#   needs-test.sh BUILD_DIR
set -uo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# switch | status | what it says on standard error | the check (shell, or py: Python)
cases=(
  "|0||needs_programs bash:bash sh:dash"
  "|77|SKIP: needs orbivane-absent-a orbivane-absent-b orbivane-absent-c (apt install pkg-a pkg-b)|needs_programs bash:bash orbivane-absent-a:pkg-a orbivane-absent-b:pkg-b orbivane-absent-c:pkg-a"
  "1|1|FAIL: needs orbivane-absent-a (apt install pkg-a) (ORBIVANE_NO_SKIP=1: every test must run)|needs_programs orbivane-absent-a:pkg-a"
  "0|77|SKIP: needs orbivane-absent-a (apt install pkg-a)|needs_programs orbivane-absent-a:pkg-a"
  "|77|SKIP: needs /nonexistent/orbivane.scr (build the win32 preset first)|needs_file /nonexistent/orbivane.scr 'build the win32 preset first'"
  "|0||needs_file / 'no folder'"
  "|77|SKIP: needs a working false|needs 'a working false' false"
  "1|1|FAIL: needs a working false (ORBIVANE_NO_SKIP=1: every test must run)|needs 'a working false' false"
  "|0||needs 'a working true' true"
  "1|1|FAIL: scripts/install-deps --missing --no-such-group failed|needs_packages --no-such-group"
  "|1|FAIL: scripts/install-deps --missing --no-such-group failed|needs_packages --no-such-group"
  "|0||py:needs.programs('sh:dash'); needs.modules('json:python3'); needs.file('/', 'no folder')"
  "|77|SKIP: needs orbivane-absent-a orbivane-absent-b orbivane-absent-c (apt install pkg-a pkg-b)|py:needs.programs('sh:dash', 'orbivane-absent-a:pkg-a', 'orbivane-absent-b:pkg-b', 'orbivane-absent-c:pkg-a')"
  "|77|SKIP: needs orbivane_absent (apt install python3-absent)|py:needs.modules('json:python3', 'orbivane_absent:python3-absent')"
  "|77|SKIP: needs /nonexistent/page (build the web preset first)|py:needs.file('/nonexistent/page', 'build the web preset first')"
  "1|1|FAIL: needs orbivane_absent (apt install python3-absent) (ORBIVANE_NO_SKIP=1: every test must run)|py:needs.modules('orbivane_absent:python3-absent')"
)
for case in "${cases[@]}"; do
  IFS='|' read -r switch status said check <<<"$case"
  if [[ $check == py:* ]]; then
    command=(python3 -c "import sys; sys.path.insert(0, '$here'); import needs; ${check#py:}; print('went on')")
  else
    command=(bash -c "source '$here/needs.sh'; $check; echo 'went on'")
  fi
  out=$(ORBIVANE_NO_SKIP=$switch "${command[@]}" 2>"$build/needs-test.stderr")
  got=$?
  err=$(cat "$build/needs-test.stderr")
  if ((status == 0)); then
    [[ $got == 0 && $out == "went on" && -z $err ]] || fail "$check: exit $got, said '$err$out'"
  else
    [[ $got == "$status" && $err == "$said" && -z $out ]] || fail "$check (ORBIVANE_NO_SKIP=$switch): exit $got, said '$err', went on: '$out'"
  fi
done
rm -f "$build/needs-test.stderr"
echo "ok: ${#cases[@]} cases of the helpers"

# Every test of this tree skips on 77 (or is a GoogleTest case).
listing=$(cd "$build" && ctest --show-only=json-v1) || fail "ctest cannot list the tests"
python3 -c '
import json, sys
tests = json.loads(sys.stdin.read())["tests"]
properties = lambda test: {p["name"]: p["value"] for p in test.get("properties", [])}
bad = [t["name"] for t in tests
       if properties(t).get("SKIP_RETURN_CODE") != 77 and "SKIP_REGULAR_EXPRESSION" not in properties(t)]
print(f"{len(tests)} tests listed")
if bad:
    sys.exit("tests that would fail on 77: " + " ".join(bad))
' <<<"$listing" || fail "not every test skips on 77"

((failures == 0)) && echo "ok: every test skips on 77" || exit 1
