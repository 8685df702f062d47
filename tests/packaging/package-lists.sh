#!/usr/bin/env bash
# The README's list of the packages that build the products is the one
# scripts/install-deps --products installs (which the chroot build uses):
# the same packages, each once.
#
#   package-lists.sh SOURCE_DIR
set -uo pipefail
src=$1
source "$(dirname "$0")/checks.sh"

installed=$("$src/scripts/install-deps" --list --products | sort) || stop "scripts/install-deps --list --products failed"
# The backquoted list after "which `scripts/install-deps --products` installs:".
readme=$(tr '\n' ' ' <"$src/README.md" | grep -o 'which `scripts/install-deps --products` installs: `[^`]*`' |
  sed 's/.*installs: `//; s/`$//' | tr -s ' ' '\n' | grep -v '^$' | sort)
[[ -n $readme ]] || stop "README.md has no list after \"which \`scripts/install-deps --products\` installs:\""
twice=$(uniq -d <<<"$readme")
[[ -z $twice ]] || fail "README.md lists twice: $twice"
[[ $(sort -u <<<"$readme") == "$installed" ]] && pass "README.md lists the $(wc -l <<<"$installed") packages install-deps --products installs" \
  || fail "README.md and install-deps --products differ: $(diff <(sort -u <<<"$readme") <(echo "$installed") | grep '^[<>]' | tr '\n' ' ')"
verdict "the products' package list"
