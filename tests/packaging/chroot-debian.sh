#!/usr/bin/env bash
# A distribution's package of the release: the minimal debian/ beside this
# script (debhelper 13, dh with CMake) on the tarball, its build dependencies
# from scripts/install-deps' lists, dpkg-buildpackage in the chroot with the
# network cut. The build's plain ctest (dh_auto_test) passes or skips every
# test; the tree, cleaned, is the tarball's again; lintian --pedantic finds
# nothing in the source or the package; the package holds what the products
# install and the distribution's own notes, none of the project's own .deb.
#
#   chroot-debian.sh TARBALL VERSION JOBS COPYRIGHT
#
# COPYRIGHT is the DEP-5 copyright file the project's configure writes, taken
# as debian/copyright.
set -uo pipefail
tarball=$1 version=$2 jobs=$3 copyright=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
source "$here/chroot-lib.sh"
chroot_begin "$tarball"
needs_file "$chroot_ready" "the chroot packaging.chroot makes"
needs_programs lintian:lintian
[[ -f $copyright ]] || stop "no $copyright"

work=$root/build/deb
rm -rf "$work"
mkdir -p "$work/pristine"
cp "$tarball" "$work/orbivane_$version.orig.tar.gz"
tar -xzf "$tarball" -C "$work" && tar -xzf "$tarball" -C "$work/pristine" || stop "cannot unpack $tarball"
tree=$work/orbivane-$version
cp -r "$here/debian" "$tree/debian"
# Build-Depends: the products' packages but those every Debian build has
# (build-essential), and the tests' unless they are left out.
build_essential="make g++"
products=$("$here/../../scripts/install-deps" --list --products | grep -vxF -f <(tr ' ' '\n' <<<"$build_essential"))
tests=$("$here/../../scripts/install-deps" --list --test-build | grep -vxF -f <(printf '%s\n' $build_essential $products))
depends=$( (echo "$products"; sed 's/$/ <!nocheck>/' <<<"$tests") | paste -sd, | sed 's/,/, /g')
sed -i "s/@PACKAGES@/$depends/" "$tree/debian/control"
cp "$copyright" "$tree/debian/copyright"
maintainer=$(sed -n 's/^Maintainer: //p' "$tree/debian/control")
printf 'orbivane (%s-1) unstable; urgency=medium\n\n  * Packaged from the release tarball by the tests, as a distribution would.\n\n -- %s  %s\n' \
  "$version" "$maintainer" "$(date -R)" >"$tree/debian/changelog"
cp -r "$tree/debian" "$work/pristine/debian"

started=$(date +%s)
chroot_run "cd /build/deb && apt-get update -q >apt.log 2>&1 &&
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends ./orbivane-$version >>apt.log 2>&1" \
  || stop "the build dependencies: $(tail -20 "$work/apt.log")"
pass "build dependencies installed in $(($(date +%s) - started)) s: $depends"

started=$(date +%s)
chroot_offline "cd /build/deb/orbivane-$version && DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage -us -uc -tc >../build.log 2>&1"
status=$?
log=$work/build.log
# Kept beside the chroot, which goes at the end of the run.
cp "$log" "$root.debian-build.log"
((status == 0)) || stop "dpkg-buildpackage failed (exit $status): $(grep -E 'Failed|FAIL|rror' "$log" | tail -20; tail -15 "$log")"
pass "dpkg-buildpackage built source and binary offline in $(($(date +%s) - started)) s"

# dh_auto_test's ctest: every test passed or was skipped, none failed.
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
[[ $summary =~ ^100%\ tests\ passed,\ 0\ tests\ failed\ out\ of\ ([0-9]+) ]] && ((BASH_REMATCH[1] > 0)) \
  && pass "the plain ctest: $summary, $(grep -cE '\(Skipped\)$' "$log") of them skipped" || fail "the plain ctest: ${summary:-no summary}"
echo "skipped: $(grep -E '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$log" | sed -E 's/^[[:space:]]+[0-9]+ - //; s/ \(Skipped\)$//' | tr '\n' ' ')"

# Nothing was written into the source: cleaned, the tree is the tarball's and our debian/.
changed=$(diff -rq "$work/pristine/orbivane-$version" "$tree" -x debian 2>&1; diff -rq "$work/pristine/debian" "$tree/debian" 2>&1)
[[ -z $changed ]] && pass "the tree, cleaned, is the tarball's and the debian/ given" || fail "the build left the tree changed: $changed"

changes=$(ls "$work"/orbivane_"$version"-1_*.changes 2>/dev/null)
deb=$(ls "$work"/orbivane_"$version"-1_*.deb 2>/dev/null)
[[ -f $changes && -f $deb ]] || stop "no .changes and .deb in $work: $(ls "$work")"

# lintian on the source package and the binary one. Three tags are the test
# packaging's own, not the project's: its first upload closes no bug asking for
# it, and there is no release site for a watch file or a Homepage field.
lintian --pedantic --display-info --tag-display-limit 0 --fail-on none \
  --suppress-tags initial-upload-closes-no-bugs,debian-watch-file-is-missing,no-homepage-field \
  "$changes" >"$work/lintian.txt" 2>&1
status=$?
sed 's/^/lintian: /' "$work/lintian.txt"
((status == 0)) || fail "lintian did not run (exit $status)"
tags=$(grep -E '^[EWIPX]: ' "$work/lintian.txt")
[[ -z $tags ]] && pass "lintian --pedantic: nothing" || fail "lintian --pedantic: $tags"

# The package: what the products install, with the distribution's copyright and changelogs.
listed=$(sed 's|^|usr/|' "$root/build/products/packaging/installed-files.txt" 2>/dev/null)
[[ -n $listed ]] || stop "no list of the products' files: chroot-products.sh runs first"
expected=$(printf '%s\n' $listed usr/share/doc/orbivane/copyright usr/share/doc/orbivane/changelog.gz \
  usr/share/doc/orbivane/changelog.Debian.gz | sort)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 3)}' | sort)
[[ $files == "$expected" ]] && pass "the package holds the products' $(wc -l <<<"$listed") files and the distribution's notes" \
  || fail "the package holds: $(diff <(echo "$expected") <(echo "$files") | grep '^[<>]' | tr '\n' ' ')"
verdict "the distribution's package"
