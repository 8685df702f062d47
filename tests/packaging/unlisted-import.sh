#!/usr/bin/env bash
# The import check can fail: with GetProcAddress taken out of the table,
# check-scr.sh must fail and name it. Guards against a parse of objdump's
# output that finds nothing wrong because it finds nothing at all.
#
#   unlisted-import.sh <win32|win64> <Orbivane.scr> <res folder> <import table> <version>
set -uo pipefail
arch=${1:?arch} scr=${2:?scr} res=${3:?res folder} table=${4:?import table} version=${5:?version}
here=$(dirname "$0")
trimmed=$(mktemp)
trap 'rm -f "$trimmed"' EXIT
grep -vE '^kernel32\.dll[[:space:]]+GetProcAddress[[:space:]]' "$table" >"$trimmed"

output=$(bash "$here/check-scr.sh" "$arch" "$scr" "$res" "$trimmed" "$version")
status=$?
# What the check needs and this machine lacks skips this one too.
((status == 77)) && { echo "$output"; exit 77; }
failures=$(grep '^FAIL' <<<"$output")
expected='FAIL: imports GetProcAddress from kernel32.dll, which is not in '
if [[ $status -ne 1 || $(wc -l <<<"$failures") -ne 1 || $failures != "$expected"* ]]; then
  echo "expected exit 1 and one failure naming GetProcAddress; got exit $status:"
  echo "${failures:-(no failure)}"
  exit 1
fi
echo "ok: $failures"
