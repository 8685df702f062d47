#!/usr/bin/env bash
# cmake --install lays orbivane out as the daemon's own modules: the program
# in libexec/xscreensaver, its settings in share/xscreensaver/config, its
# entry of the system's list in share/xscreensaver/hacks.conf.d, a gzipped
# section-6 manual page; with them orbivane-wayland, a program of its own in
# bin with its manual page. Nothing of the project's own .deb (copyright,
# changelog, README.Debian): a plain build installs none of it, and cpack
# refuses to make a .deb without it. The install manifest takes the files
# away again.
# Usage: install-layout.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
source "$(dirname "$0")/../needs/needs.sh"
needs_programs python3:python3 man:man-db nm:binutils

files=(libexec/xscreensaver/orbivane share/xscreensaver/config/orbivane.xml share/man/man6/orbivane.6.gz
       share/xscreensaver/hacks.conf.d/orbivane.conf bin/orbivane-wayland share/man/man6/orbivane-wayland.6.gz)
# What every host installs, as the build lists it (cmake/OrbivaneInstall.cmake).
listed=$build/packaging/installed-files.txt
[ -f "$listed" ] || fail "no $listed"
for f in "${files[@]}"; do
    grep -qx "$f" "$listed" || fail "$listed does not list $f"
done

# The product links no test stand-in: nothing of the Win32 substitute or the recording GL.
stand_ins=$(nm -C "$build/x11/orbivane" | grep -E 'win32script|glrec::| SwapBuffers$| timeGetTime$' || true)
[ -z "$stand_ins" ] || fail "orbivane links a stand-in: $stand_ins"

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
for f in "${files[@]}"; do
    [ -f "$work/prefix/$f" ] || fail "cmake --install put no $f"
done
[ -x "$work/prefix/libexec/xscreensaver/orbivane" ] || fail "the installed orbivane is not executable"
[ -x "$work/prefix/bin/orbivane-wayland" ] || fail "the installed orbivane-wayland is not executable"
# Nothing else is installed than the list says.
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$(sort "$listed")" ] || fail "cmake --install put: $installed; the list: $(cat "$listed")"

# The settings: what the daemon's settings dialog reads.
python3 - "$work/prefix/share/xscreensaver/config/orbivane.xml" <<'PY' || fail "orbivane.xml"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "screensaver" and root.get("name") == "orbivane", root.attrib
assert root.get("_label") == "Orbivane"
assert root.find("command").get("arg") == "--root"
delay = root.find("number[@id='delay']")
assert delay.get("type") == "slider" and delay.get("convert") == "invert"
assert delay.get("arg") == "--delay %" and delay.get("default") == "22200"
assert int(delay.get("low")) < 22200 < int(delay.get("high"))
assert root.find("boolean").get("arg-set") == "--fps"
assert len(root.find("_description").text.split()) > 20
PY
man -l "$work/prefix/share/man/man6/orbivane.6.gz" 2>&1 | grep -q "^ORBIVANE(6)" || fail "the manual page does not render"
man -l "$work/prefix/share/man/man6/orbivane-wayland.6.gz" 2>&1 | grep -q "^ORBIVANE-WAYLAND(6)" ||
    fail "orbivane-wayland's manual page does not render"

# The way back (README): the manifest names every installed file, and nothing else.
manifest=$build/install_manifest.txt
[ "$(sort "$manifest")" = "$(find "$work/prefix" -type f | sort)" ] || fail "install_manifest.txt: $(cat "$manifest")"
xargs -d '\n' rm -- <"$manifest"
left=$(find "$work/prefix" -type f)
[ -z "$left" ] || fail "removing the manifest's files left $left"

# A distribution's package brings its own copyright and changelog.
debian=$(grep '^share/doc/' "$listed" || true)
[ -z "$debian" ] || fail "a plain build installs the .deb's own files: $debian"
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) && fail "cpack made a .deb without its Debian files"
grep -q -- '-DORBIVANE_DEBIAN_DOCS=ON' "$work/cpack.log" ||
    fail "cpack refused, but not for the Debian files: $(tail -5 "$work/cpack.log")"

echo "ok: the plain install's layout"
