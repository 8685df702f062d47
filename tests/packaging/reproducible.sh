#!/usr/bin/env bash
# The same commit packaged in two clones in different folders (of different
# depths, under another umask and time zone) gives byte-identical packages and
# source tarballs, their times the commit's when SOURCE_DATE_EPOCH is not set.
# A third clone is packaged under a distribution's build flags, exported as
# dpkg-buildflags gives them: it succeeds, and the Windows and web zips and the
# tarball, which take none of them, are the first clone's bytes.
#
#   reproducible.sh SOURCE_DIR WORK_DIR
#
# It packages the commit checked out in SOURCE_DIR, not uncommitted changes.
set -uo pipefail
src=$1 work=$2
source "$(dirname "$0")/checks.sh"
needs_packages --package
needs "a git clone of the source (not a release tarball)" git -C "$src" rev-parse HEAD
fresh_folder "$work"
commit=$(git -C "$src" rev-parse HEAD) || stop "$src is not a git clone"
epoch=$(git -C "$src" log -1 --format=%ct "$commit")
echo "commit $commit, committed at $epoch ($(date -u -d "@$epoch"))"

clones=("$work/one/orbivane" "$work/a-second-folder/at/another/depth/orbivane" "$work/distribution/orbivane")
settings=("umask 022; export TZ=UTC" "umask 077; export TZ=Pacific/Kiritimati"
  'eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"')
for i in 0 1 2; do
  clone=${clones[$i]}
  git clone -q --no-checkout "$src" "$clone" && git -C "$clone" checkout -q --detach "$commit" \
    || stop "cannot clone $src into $clone"
  started=$(date +%s)
  (cd "$clone" && eval "${settings[$i]}" && env -u SOURCE_DATE_EPOCH scripts/package) >"$work/package-$i.log" 2>&1 \
    || stop "scripts/package in $clone: $(tail -30 "$work/package-$i.log")"
  echo "packaged in $clone ($(cut -d';' -f1 <<<"${settings[$i]}")) in $(($(date +%s) - started)) s"
done

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "${clones[0]}/build/package/linux/CPackConfig.cmake")
deb=build/package/orbivane_${version}_amd64.deb
zip=build/package/orbivane-${version}-windows.zip
web_zip=build/package/orbivane-${version}-web.zip
tarball=build/package/orbivane-${version}.tar.gz
for f in "$deb" "$zip" "$web_zip" "$tarball"; do
  a=${clones[0]}/$f b=${clones[1]}/$f
  [[ -f $a && -f $b ]] || stop "no $f in both clones"
  cmp -s "$a" "$b" && pass "$f identical in both clones ($(stat -c %s "$a") bytes, sha256 $(sha256sum <"$a" | cut -c1-16))" \
    || fail "$f differs between the clones"
done
for f in "$zip" "$web_zip" "$tarball"; do
  cmp -s "${clones[0]}/$f" "${clones[2]}/$f" && pass "$f the same under a distribution's flags" \
    || fail "$f differs under a distribution's flags"
done
if ((failures)); then
  # Where they part: the .deb's members and files, the zip's members.
  for i in 0 1; do
    d=$work/unpacked-$i
    mkdir -p "$d"
    (cd "$d" && ar x "${clones[$i]}/$deb" && dpkg-deb -R "${clones[$i]}/$deb" root && unzip -q "${clones[$i]}/$zip" -d zip \
      && unzip -q "${clones[$i]}/$web_zip" -d web-zip)
    dpkg-deb -c "${clones[$i]}/$deb" >"$d/listing"
    unzip -Z -v "${clones[$i]}/$zip" >"$d/zip-listing"
  done
  diff -r "$work/unpacked-0" "$work/unpacked-1" | head -40
  exit 1
fi

# The times are the commit's: every entry of the .deb's archives, every zip member
# (DOS times count in two-second steps; zip rounds an odd second up).
want=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
times=$(dpkg-deb --fsys-tarfile "${clones[0]}/$deb" | TZ=UTC tar -tv --full-time | awk '{print $4, $5}' | sort -u)
[[ $times == "$want" ]] && pass "the .deb's files dated $want" || fail "the .deb's files are dated $times, not $want"
zip_want=$(TZ=UTC date -d "@$(((epoch + 1) / 2 * 2))" '+%Y%m%d.%H%M%S')
zip_times=$(for z in "$zip" "$web_zip"; do TZ=UTC unzip -Z -T -s "${clones[0]}/$z"; done | awk 'NF >= 8 && $1 ~ /^-/ {print $7}' | sort -u)
[[ $zip_times == "$zip_want" ]] && pass "the zip's members dated $zip_want" || fail "the zip's members are dated $zip_times, not $zip_want"
verdict "the packages of $commit"
