#!/usr/bin/env bash
# DLLs named like the system's OPENGL32.DLL and WINMM.DLL (tests/e2e/planted,
# built by the saver's own preset), planted where a user's downloads folder
# would hold them, with Wine told to take a DLL it finds before its own, as
# Windows does for these two:
#   planted-dlls.sh beside NAME   beside the .scr, which is started from elsewhere
#   planted-dlls.sh current NAME  in the folder the .scr is started from, which
#                                 is searched before the system's (as on the
#                                 95 line and NT 4.0)
#   planted-dlls.sh no-opengl NAME  beside the .scr, and Wine's own opengl32
#                                 refused: the system has no OpenGL to give
# Neither is loaded (a loaded one leaves "<file>.loaded" and ends the process
# with 77). The saver draws and ends with Alt+F4 as usual, with exit code 1;
# without OpenGL it says "ChoosePixelFormat failed" and ends with 1 after OK.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
case=${1:?usage: planted-dlls.sh beside|current|no-opengl NAME}
build=$(dirname "$(dirname "$ORBIVANE_SCR")")
: "${ORBIVANE_PLANTED:=$build/tests/e2e/planted}"
for dll in OPENGL32.DLL WINMM.DLL; do
    needs_file "$ORBIVANE_PLANTED/$dll" "build the $(basename "$build") preset first"
done
ov_begin "${2:-planted-dlls-$case}"

saver_dir=$ov_dir/saver
start_dir=$ov_dir/start
mkdir -p "$saver_dir" "$start_dir"
cp "$ORBIVANE_SCR" "$saver_dir/Orbivane.scr"
ORBIVANE_SCR=$saver_dir/Orbivane.scr
case $case in
    beside | no-opengl) plant_dir=$saver_dir ;;
    current) plant_dir=$start_dir ;;
    *) ov_fail "unknown case $case" ;;
esac
cp "$ORBIVANE_PLANTED/OPENGL32.DLL" "$ORBIVANE_PLANTED/WINMM.DLL" "$plant_dir/"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;opengl32,winmm=n,b"
# The current folder searched before the system's, as on the 95 line and NT 4.0.
[ "$case" = current ] &&
    ov_reg_add 'HKLM\System\CurrentControlSet\Control\Session Manager' /v SafeDllSearchMode \
        /t REG_DWORD /d 0
[ "$case" = no-opengl ] && WINEDLLOVERRIDES="$WINEDLLOVERRIDES;opengl32=n"

none_loaded() {
    local marker
    for marker in "$plant_dir"/*.loaded; do
        [ -e "$marker" ] || continue
        ov_wait_exit "$ov_saver_pid" 10 || true
        ov_fail "the planted $(basename "${marker%.loaded}") was loaded (exit code ${ov_rc:-none})"
    done
    ov_log "ok: no planted DLL loaded"
}

cd "$start_dir"
ov_start_saver /s
cd "$ov_dir"
if [ "$case" = no-opengl ]; then
    ov_expect_box "Error" "ChoosePixelFormat failed"
    ov_expect_exit "$ov_saver_pid" 20 1 "after OK the saver ends"
    none_loaded
    exit 0
fi
shown_or_ended() { ! ov_alive "$ov_saver_pid" || [ -n "$(ov_saver_windows 0)" ]; }
ov_wait_for 30 shown_or_ended || ov_fail "no saver window appeared"
none_loaded
ov_alive "$ov_saver_pid" || ov_fail "the saver ended at start"
ov_wait_disc "$ov_dir/disc.ppm" 60 || ov_fail "no disc on the screen (lit $img_lit, coloured $img_coloured, mean $img_mean)"
ov_log "disc: lit $img_lit coloured $img_coloured mean $img_mean"
xwin=$(ov_x_window Orbivane) || ov_fail "no X window for the saver"
ov_keys "$xwin" alt+F4
ov_expect_exit "$ov_saver_pid" 20 1 "Alt+F4 ends the saver"
none_loaded
