#!/usr/bin/env bash
# The .deb that scripts/package writes, held to Debian's standards: lintian
# (pedantic) finds no error or warning, nor the hardening and stripping it
# reports as information; the control fields; exactly the files the hosts
# install; manual pages and changelog gzipped -9n; one version throughout;
# no trace of the folder it was built in.
#
#   deb.sh DEB VERSION INSTALLED_FILES WAYLAND SOURCE_DIR WORK_DIR
#
# INSTALLED_FILES is the list of the build it was packed of (scripts/package's
# build/package/linux/packaging/installed-files.txt); WAYLAND
# is 1 when the project has the Wayland host, whose program the .deb must hold.
set -uo pipefail
deb=$1 version=$2 listed=$3 wayland=$4 source_dir=$5 work=$6
source "$(dirname "$0")/checks.sh"

package_begin "$deb" "$work"
needs_programs lintian:lintian desktop-file-validate:desktop-file-utils readelf:binutils strings:binutils

# --- lintian ---------------------------------------------------------------
# The maintainer's default address is a placeholder (ORBIVANE_MAINTAINER):
# lintian's two tags of that address are the accepted ones.
lintian --pedantic --display-info --tag-display-limit 0 --fail-on none \
  --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog "$deb" >"$work/lintian.txt" 2>&1
status=$?
sed 's/^/lintian: /' "$work/lintian.txt"
# The tags are read below; with --fail-on none, any exit but 0 is lintian failing to run.
((status == 0)) || fail "lintian did not run (exit $status)"
bad=$(grep -E '^[EW]: |^[IP]: [^ ]+ (hardening-[a-z-]+|binary-has-unneeded-section) ' "$work/lintian.txt")
[[ -z $bad ]] && pass "lintian: no error, warning, hardening or stripping tag" || fail "lintian: $bad"

# --- control fields --------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == orbivane ]] && pass "Package orbivane" || fail "Package is $(field Package)"
[[ $(field Version) == "$version" ]] && pass "Version $version" || fail "Version is $(field Version), not $version"
[[ $(field Architecture) == amd64 ]] && pass "Architecture amd64" || fail "Architecture is $(field Architecture)"
# Programs and no library: another architecture's package may depend on it.
[[ $(field Multi-Arch) == foreign ]] && pass "Multi-Arch foreign" || fail "Multi-Arch is '$(field Multi-Arch)'"
# The maintainer (ORBIVANE_MAINTAINER of the tree that made it), as Debian writes one.
maintainer=$(field Maintainer)
[[ $maintainer =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] && pass "Maintainer $maintainer" \
  || fail "Maintainer '$maintainer' is not 'Name <address>'"
[[ $(field Suggests) =~ (^|, )xscreensaver($|[ ,]) ]] && pass "Suggests xscreensaver" || fail "Suggests is '$(field Suggests)'"
for f in Depends Recommends Pre-Depends; do
  grep -q xscreensaver <<<"$(field "$f")" && fail "$f names xscreensaver: a user picks the daemon"
done
for lib in libx11-6 libxext6 libwayland-client0 libwayland-egl1 libegl1 libxkbcommon0; do
  grep -q "$lib" <<<"$(field Depends)" && pass "Depends on $lib" || fail "Depends is '$(field Depends)', without $lib"
done

# The description: a summary, then lines of at most 80 columns, none
# beginning or ending with a semicolon (a CMake list joined into the text).
description=$(field Description)
summary=$(head -1 <<<"$description")
extended=$(tail -n +2 <<<"$description")
[[ -n $summary && ${#summary} -le 80 ]] && pass "summary '$summary'" || fail "summary '$summary'"
(($(wc -l <<<"$extended") >= 3)) && pass "an extended description of $(wc -l <<<"$extended") lines" \
  || fail "extended description too short: $extended"
long=$(awk 'length > 80' <<<"$extended")
[[ -z $long ]] && pass "description lines at most 80 columns" || fail "description lines over 80 columns: $long"
stray=$(grep -nE '^ *;|; *$' <<<"$description")
[[ -z $stray ]] && pass "no stray ';' in the description" || fail "stray ';' in the description: $stray"

# --- files -----------------------------------------------------------------
dpkg-deb -x "$deb" "$work/root"
files=$(cd "$work/root" && find . -type f -o -type l | sed 's|^\./||' | sort)
expected=$(sed 's|^|usr/|' "$listed" | sort)
[[ $files == "$expected" ]] && pass "the files are those the hosts install ($(wc -l <<<"$files"))" \
  || fail "the .deb holds: $(tr '\n' ' ' <<<"$files"); the hosts install: $(tr '\n' ' ' <<<"$expected")"
for f in usr/libexec/xscreensaver/orbivane usr/share/xscreensaver/config/orbivane.xml \
  usr/share/man/man6/orbivane.6.gz usr/share/doc/orbivane/copyright usr/share/doc/orbivane/changelog.gz \
  usr/share/applications/screensavers/orbivane.desktop usr/share/doc/orbivane/README.Debian \
  usr/share/xscreensaver/hacks.conf.d/orbivane.conf; do
  [[ -f $work/root/$f ]] && pass "holds /$f" || fail "no /$f"
done
if [[ $wayland == 1 ]]; then
  [[ -x $work/root/usr/bin/orbivane-wayland ]] && pass "holds /usr/bin/orbivane-wayland" || fail "no /usr/bin/orbivane-wayland"
  compgen -G "$work/root/usr/share/man/man[1-9]/orbivane-wayland.[1-9].gz" >/dev/null \
    && pass "holds orbivane-wayland's manual page" || fail "no manual page of orbivane-wayland"
fi

# The saver entry of MATE's and Xfce's savers: valid, and running the module
# as the XScreenSaver daemon does.
desktop=$work/root/usr/share/applications/screensavers/orbivane.desktop
if [[ -f $desktop ]]; then
  desktop-file-validate "$desktop" >"$work/desktop.txt" 2>&1 && ! grep -q 'error:' "$work/desktop.txt" \
    && pass "orbivane.desktop validates" || fail "desktop-file-validate: $(cat "$work/desktop.txt")"
  for line in Name=Orbivane TryExec=orbivane 'Exec=orbivane -root' 'Categories=Screensaver;'; do
    grep -qxF "$line" "$desktop" && pass "orbivane.desktop: $line" || fail "orbivane.desktop lacks $line"
  done
fi
# What a user does to list the module in XScreenSaver, which no package can do for them.
readme_debian=$work/root/usr/share/doc/orbivane/README.Debian
if [[ -f $readme_debian ]]; then
  grep -qxF '  GL:  orbivane --root  \n\' "$readme_debian" && grep -qF '/usr/libexec/xscreensaver/orbivane -add-to-xscreensaver' "$readme_debian" \
    && grep -qF 'xscreensaver-settings' "$readme_debian" && pass "README.Debian gives the line, the command and the settings program" \
    || fail "README.Debian lacks the ~/.xscreensaver line, the command or how to make the file"
fi

while read -r f; do
  [[ $f == *.gz ]] || { fail "manual page $f is not gzipped"; continue; }
  gzipped_9n "$work/root/$f" && pass "$f gzipped -9n" || fail "$f is not gzipped -9n: $(od -An -tx1 -N10 "$work/root/$f")"
  zcat "$work/root/$f" | grep -qE "^\.TH [^ ]+ [1-9] \"[0-9-]+\" \"Orbivane $version\"" \
    && pass "$f: footer 'Orbivane $version'" || fail "$f: footer is $(zcat "$work/root/$f" | grep '^\.TH')"
done < <(cd "$work/root" && find usr/share/man -type f | sort)
changelog=$work/root/usr/share/doc/orbivane/changelog.gz
gzipped_9n "$changelog" && pass "changelog.gz gzipped -9n" || fail "changelog.gz is not gzipped -9n"
[[ $(zcat "$changelog" | head -1) == "orbivane ($version) unstable; urgency=medium" ]] \
  && pass "changelog's first entry is $version" || fail "changelog starts: $(zcat "$changelog" | head -1)"
zcat "$changelog" | grep -qF -- " -- $maintainer  " && pass "the maintainer signs the changelog" \
  || fail "the changelog is not signed by $maintainer: $(zcat "$changelog" | grep -m1 '^ -- ')"
grep -qF "Orbivane $version;" "$work/root/usr/share/xscreensaver/config/orbivane.xml" \
  && pass "orbivane.xml names $version" || fail "orbivane.xml does not name $version"
copyright=$work/root/usr/share/doc/orbivane/copyright
[[ $(head -1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] \
  && grep -qx 'License: Expat' "$copyright" && pass "copyright in the machine-readable format, Expat" \
  || fail "copyright: $(head -5 "$copyright")"
while read -r line; do
  grep -qxF " $line" "$copyright" || fail "copyright lacks LICENSE's line '$line'"
done < <(sed -n '/^Permission/,$p' "$source_dir/LICENSE" | grep -v '^$')

# --- others' notices -------------------------------------------------------
# Every Wayland protocol whose code a program holds (its first interface's
# name is among the program's strings), from the tree or the system, has its
# whole <copyright> element in the copyright file, and its holders in THIRD-PARTY.md.
copyright_block() { sed -n '/<copyright>/,/<\/copyright>/p' "$1" | sed '1d;$d;s/^ *//;s/ *$//'; }
squeeze() { tr -s ' ' <<<"$1"; }
copyright_lines=$(sed 's/^ *//' "$copyright")
third_party=$(squeeze "$(cat "$source_dir/THIRD-PARTY.md")")
programs=$(find "$work/root/usr/bin" "$work/root/usr/libexec" -type f 2>/dev/null)
held=$(for p in $programs; do strings -a "$p"; done | sort -u)
protocols=0
while read -r xml; do
  interface=$(grep -m1 -o '<interface name="[^"]*"' "$xml" | cut -d'"' -f2)
  [[ -n $interface ]] && grep -qxF "$interface" <<<"$held" || continue
  protocols=$((protocols + 1))
  name=$(basename "$xml")
  missing=$(copyright_block "$xml" | sed 's/^Copyright © //' | grep -v '^$' | grep -vxF -f <(printf '%s\n' "$copyright_lines"))
  [[ -z $missing ]] && pass "$name ($interface is compiled in): its notice is in the copyright file" \
    || fail "the copyright file lacks these lines of $name's notice: $missing"
  while read -r holder; do
    grep -qF "$(squeeze "$holder")" <<<"$third_party" || fail "THIRD-PARTY.md does not name $name's holder '$holder'"
  done < <(copyright_block "$xml" | sed -n 's/^Copyright © //p')
done < <(ls "$source_dir"/protocols/*.xml; find "$(pkg-config --variable=pkgdatadir wayland-protocols)" -name '*.xml' | sort)
[[ $wayland != 1 ]] || ((protocols >= 2)) && pass "$protocols protocols compiled in, each with its notice" \
  || fail "only $protocols protocols found compiled in: xdg-shell and layer-shell are"
# Each protocol file in the tree comes with its notice as a file of its own.
for xml in "$source_dir"/protocols/*.xml; do
  diff <(copyright_block "$xml") <(sed 's/^ *//;s/ *$//' "${xml%.xml}.LICENSE") >/dev/null \
    && pass "protocols/$(basename "${xml%.xml}").LICENSE is its <copyright>" \
    || fail "protocols/$(basename "${xml%.xml}").LICENSE differs from the <copyright> of $(basename "$xml")"
done

# --- the programs ----------------------------------------------------------
while read -r program; do
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q ' __stack_chk_fail' <<<"$symbols" && pass "${program#"$work/root"}: stack protector" \
    || fail "${program#"$work/root"} has no stack protector"
done < <(find "$work/root/usr/bin" "$work/root/usr/libexec" -type f 2>/dev/null | sort)

# Reproducible: no file holds the folder the package was built in.
found=$(grep -rlF "$source_dir" "$work/root")
[[ -z $found ]] && pass "no file names $source_dir" || fail "these name $source_dir: $found"

verdict "$deb"
