#!/usr/bin/env bash
# Without dpkg-dev's dpkg-shlibdeps or without file on the PATH, scripts/package
# and the .deb's CPack step stop at once and name the package to install,
# before building or removing anything.
#
#   tools-missing.sh SOURCE_DIR WORK_DIR
set -uo pipefail
src=$1 work=$2
source "$(dirname "$0")/checks.sh"
# scripts/package would install what is missing of them before stopping.
needs_packages --package
fresh_folder "$work"

before=$(ls -l --time-style=+%s.%N "$src/build/package" 2>/dev/null)
for case in dpkg-shlibdeps:dpkg-dev file:file; do
  tool=${case%%:*} package=${case#*:}
  # The PATH of this machine's programs, but for one.
  bin=$work/bin-without-$tool
  mkdir -p "$bin"
  for f in /usr/local/bin/* /usr/bin/* /usr/sbin/* /sbin/* /bin/*; do
    name=${f##*/}
    [[ $name == "$tool" || -d $f || -e $bin/$name ]] || ln -s "$f" "$bin/$name"
  done
  command -v "$tool" >/dev/null || stop "$tool is not installed here to begin with"

  started=$(date +%s)
  PATH=$bin timeout 120 "$src/scripts/package" >"$work/package-$tool.log" 2>&1
  status=$?
  ((status == 1)) && grep -qF "package: $tool is missing: install $package" "$work/package-$tool.log" \
    && pass "scripts/package without $tool: 'install $package', in $(($(date +%s) - started)) s" \
    || fail "scripts/package without $tool: exit $status, $(tail -5 "$work/package-$tool.log")"
  grep -q '^== ' "$work/package-$tool.log" && fail "scripts/package built before it stopped"

  PATH=$bin cmake -P "$src/packaging/deb-tools.cmake" >"$work/cpack-$tool.log" 2>&1 \
    && fail "CPack's check passed without $tool"
  grep -qF "The .deb needs $tool: install $package" "$work/cpack-$tool.log" \
    && pass "CPack's check without $tool: 'install $package'" || fail "CPack's check: $(cat "$work/cpack-$tool.log")"
done
after=$(ls -l --time-style=+%s.%N "$src/build/package" 2>/dev/null)
[[ $before == "$after" ]] && pass "build/package left as it was" || fail "build/package changed: $before -> $after"
verdict "the missing tools"
