#!/usr/bin/env bash
# The README's build of the products alone: `cmake -S . -B DIR -DBUILD_TESTING=OFF`
# configures, builds and installs with the network cut, looks up none of the
# test stack (GTest, Google Benchmark, OSMesa, libpng), leaves warnings warnings,
# refuses a maintainer that is not "Name <address>", and installs exactly what
# the hosts list. Neither the configure nor the presets ask for a newer CMake
# than Ubuntu 22.04's, 3.22.
#
#   products-only.sh SOURCE_DIR WORK_DIR
set -uo pipefail
src=$1 work=$2
source "$(dirname "$0")/checks.sh"
fresh_folder "$work"

# CMakePresets.json version 3 is the newest CMake 3.21 and 3.22 read.
python3 - "$src" <<'PY' && pass "CMake 3.22 configures it and reads its presets" || fail "it asks for a CMake newer than 3.22"
import json, re, sys
top = open(sys.argv[1] + "/CMakeLists.txt").read()
least = tuple(map(int, re.search(r"cmake_minimum_required\(VERSION (\d+)\.(\d+)", top).groups()))
presets = json.load(open(sys.argv[1] + "/CMakePresets.json"))
wanted = presets.get("cmakeMinimumRequired", {})
print(f"cmake_minimum_required {least}, presets version {presets['version']}, asking for {wanted}")
sys.exit(not (least <= (3, 22) and presets["version"] <= 3 and (wanted.get("major", 0), wanted.get("minor", 0)) <= (3, 22)))
PY

offline cmake -S "$src" -B "$work/build" -DBUILD_TESTING=OFF --trace-expand --trace-redirect="$work/trace.txt" \
  >"$work/configure.log" 2>&1 || stop "configure: $(tail -20 "$work/configure.log")"
looked_up=$(grep -iE '(find_package|pkg_check_modules|pkg_search_module)\((.* )?(GTest|GMock|benchmark|PNG|osmesa)[ )]' \
  "$work/trace.txt")
[ -z "$looked_up" ] || stop "the products' build looks up the test stack: $looked_up"
pass "configured without looking up GTest, Google Benchmark, OSMesa or libpng"
[ ! -e "$work/build/CTestTestfile.cmake" ] || stop "the products' build has tests"
# A distribution's newer compiler may warn where ours does not: no -Werror by default.
grep -qx 'ORBIVANE_WERROR:BOOL=OFF' "$work/build/CMakeCache.txt" && pass "warnings are not errors by default" \
  || fail "ORBIVANE_WERROR is $(grep '^ORBIVANE_WERROR' "$work/build/CMakeCache.txt")"

# A maintainer that is not "Name <address>" (a line break would add a control field) is refused.
cmake -S "$src" -B "$work/bad-maintainer" -DBUILD_TESTING=OFF \
  -DORBIVANE_MAINTAINER=$'A <a@b.example>\nDepends: x' >"$work/bad-maintainer.log" 2>&1 \
  && stop "configured with a maintainer of two lines"
grep -q 'ORBIVANE_MAINTAINER must read "Name <address>"' "$work/bad-maintainer.log" \
  && pass "a maintainer of two lines is refused" || stop "refused, but not for the maintainer: $(tail -5 "$work/bad-maintainer.log")"

build_and_install "$work/build" "$work/prefix"
verdict "the products alone"
