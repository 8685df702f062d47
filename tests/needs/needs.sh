# What a test needs from the machine, checked before it runs; sourced by the
# test scripts (needs.py beside it is the same for Python). A need that is
# missing ends the test with 77 and one line, "SKIP: needs WHAT", which ctest
# reports as skipped: every test has SKIP_RETURN_CODE 77 (CMakeLists.txt beside
# this file). With ORBIVANE_NO_SKIP=1, as scripts/test runs, the same line
# says FAIL and the test fails: CI must run everything, so a missing install
# step shows.
#
#   needs_programs PROGRAM:PACKAGE...  each program on the PATH (PACKAGE is the
#                                      Debian package that has it)
#   needs_packages GROUP               what scripts/install-deps GROUP installs
#                                      (--package, --web, ...)
#   needs_root WHY                     running as root
#   needs_file PATH HOW                a file made outside this build (a preset's
#                                      build, scripts/package); HOW says how
#   needs WHAT COMMAND...              anything else: COMMAND succeeds
#   needs_missing WHAT                 a need already found missing
#
# Check what a test needs before it starts anything, so a skip leaves nothing
# behind. A test's own failures are no missing needs: never skip on them.

_needs_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

needs_missing() {
  if [ "${ORBIVANE_NO_SKIP:-}" = 1 ]; then
    echo "FAIL: needs $* (ORBIVANE_NO_SKIP=1: every test must run)" >&2
    exit 1
  fi
  echo "SKIP: needs $*" >&2
  exit 77
}

needs() {
  local what=$1
  shift
  "$@" >/dev/null 2>&1 || needs_missing "$what"
}

needs_programs() {
  local pair missing=() packages=()
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null 2>&1 && continue
    missing+=("${pair%%:*}")
    [[ " ${packages[*]} " == *" ${pair#*:} "* ]] || packages+=("${pair#*:}")
  done
  ((${#missing[@]} == 0)) || needs_missing "${missing[*]} (apt install ${packages[*]})"
}

needs_packages() {
  local missing
  # A group install-deps does not know is the test's fault, not the machine's.
  missing=$("$_needs_root/scripts/install-deps" --missing "$1" 2>/dev/null) || {
    echo "FAIL: scripts/install-deps --missing $1 failed" >&2
    exit 1
  }
  [ -z "$missing" ] || needs_missing "$(tr '\n' ' ' <<<"$missing")(scripts/install-deps $1)"
}

needs_root() {
  [ "$(id -u)" -eq 0 ] || needs_missing "root: $*"
}

needs_file() {
  [ -e "$1" ] || needs_missing "$1 ($2)"
}
