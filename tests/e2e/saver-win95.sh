#!/usr/bin/env bash
# /s on the Windows 95 line (Wine told to report Windows 98 to the saver).
#   saver-win95.sh key        password off: Num Lock, a view key and mouse moves
#                             leave it running; an unlisted key ends it
#   saver-win95.sh button     password off: a mouse button ends it
#   saver-win95.sh password   password on: Wine has no PASSWORD.CPL, so a key
#                             brings "Password CPL could not be found"; after OK
#                             the saver ends
#   saver-win95.sh no-value   no ScreenSaveUsePassword value: a key brings
#                             "Couldn't get pword value"; after OK the saver ends
#   saver-win95.sh text       password off, the value stored as text ("0", as
#                             the registry's reference gives it): a key ends it
#                             at once, with no password asked for
# Every ending gives exit code 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
case=${1:?usage: saver-win95.sh key|button|password|no-value|text}
ov_begin "saver-win95-$case"

ov_win98
desktop='HKCU\Control Panel\Desktop'
case $case in
    key | button) ov_reg_add "$desktop" /v ScreenSaveUsePassword /t REG_DWORD /d 0 ;;
    password) ov_reg_add "$desktop" /v ScreenSaveUsePassword /t REG_DWORD /d 1 ;;
    text) ov_reg_add "$desktop" /v ScreenSaveUsePassword /t REG_SZ /d 0 ;;
    no-value) wine reg delete "$desktop" /v ScreenSaveUsePassword /f >>"$ov_dir/reg.log" 2>&1 || true ;;
    *) ov_fail "unknown case $case" ;;
esac

ov_start_saver /s
ov_saver_windows 30 >/dev/null || ov_fail "no saver window appeared"
ov_wait_disc "$ov_dir/start.ppm" 60 || ov_fail "no disc on the screen"
xwin=$(ov_x_window Orbivane) || ov_fail "no X window for the saver"

# still_running WHAT: the saver survives what was just done.
still_running() {
    sleep 1.5
    ov_expect "$1 leaves it running" ov_alive "$ov_saver_pid"
}

case $case in
    key)
        ov_keys "$xwin" Num_Lock
        still_running "Num Lock"
        ov_keys "$xwin" Num_Lock
        ov_hold "$xwin" Left 0.3
        still_running "a view key (Left)"
        xdotool mousemove 100 100 sleep 0.2 mousemove 900 500 sleep 0.2 mousemove 640 360
        still_running "moving the mouse"
        ov_keys "$xwin" b
        ov_expect_exit "$ov_saver_pid" 20 1 "an unlisted key ends the saver"
        ;;
    button)
        xdotool mousemove 640 360 click 1
        ov_expect_exit "$ov_saver_pid" 20 1 "a mouse button ends the saver"
        ;;
    password)
        ov_keys "$xwin" b
        ov_expect_box "Error" "Password CPL could not be found"
        ov_expect_exit "$ov_saver_pid" 20 1 "after OK the saver ends"
        ;;
    no-value)
        ov_keys "$xwin" b
        ov_expect_box "Error" "Couldn't get pword value"
        ov_expect_exit "$ov_saver_pid" 20 1 "after OK the saver ends"
        ;;
    text)
        ov_keys "$xwin" b
        # A box ("Password CPL could not be found") would hold it until answered.
        ov_expect_exit "$ov_saver_pid" 20 1 "a key ends the saver without asking"
        ;;
esac
