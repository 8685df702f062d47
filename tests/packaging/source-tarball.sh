#!/usr/bin/env bash
# The source release that scripts/package writes: git archive of a commit of
# this clone, every file of it under orbivane-VERSION/, gzip with no name or
# time; unpacked, it configures, builds and installs the products alone with
# the network cut.
#
#   source-tarball.sh TARBALL VERSION SOURCE_DIR WORK_DIR
set -uo pipefail
tarball=$1 version=$2 src=$3 work=$4
source "$(dirname "$0")/checks.sh"

package_begin "$tarball" "$work"
needs_programs git:git
gzipped_9n "$tarball" && pass "gzipped -9n" || fail "not gzipped -9n: $(od -An -tx1 -N10 "$tarball")"
commit=$(git get-tar-commit-id < <(zcat "$tarball")) || stop "no commit id in the archive's header"
git -C "$src" cat-file -e "$commit^{commit}" 2>/dev/null || stop "$commit is no commit of $src"
listing=$(tar -tzf "$tarball" | grep -v '/$' | sort)
files=$(git -C "$src" ls-tree -r --name-only "$commit" | sed "s|^|orbivane-$version/|" | sort)
[[ $listing == "$files" ]] && pass "the files of $commit, $(wc -l <<<"$files") under orbivane-$version/" \
  || fail "the archive is not $commit's tree: $(diff <(echo "$files") <(echo "$listing") | head -10)"

tar -xzf "$tarball" -C "$work" || stop "cannot unpack $tarball"
tree=$work/orbivane-$version
started=$(date +%s)
offline cmake -S "$tree" -B "$work/build" -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 \
  || stop "configure: $(tail -20 "$work/configure.log")"
pass "configured"
build_and_install "$work/build" "$work/prefix"
echo "configured, built and installed in $(($(date +%s) - started)) s"
verdict "$tarball"
