#!/usr/bin/env bash
# The modes that create no saver window: the configuration request (also what
# an unknown switch means) and the password change.
#   one-shot.sh configure | password-change
set -euo pipefail
source "$(dirname "$0")/lib.sh"
group=${1:?usage: one-shot.sh configure|password-change}
ov_begin "one-shot-$group"

config_caption="Feture Needs Implamenting"
config_text="Sorry, This version of Orbivane does not yet have a Configuration Dialog"

# Rows: command line | box caption | box text ("-": no box). Exit code 1 for all.
case $group in
    configure)
        cases=(
            "/c|$config_caption|$config_text"
            "foo|$config_caption|$config_text"
            "/c:77|$config_caption|$config_text"
            "/|$config_caption|$config_text"
        )
        ;;
    password-change)
        cases=(
            "/a|-|-"
            "/a xyz|Error|no window handle passed to app"
        )
        ;;
    *) ov_fail "unknown group $group" ;;
esac

for row in "${cases[@]}"; do
    IFS='|' read -r args caption text <<<"$row"
    # Word-split the command line on purpose, as the system would pass it.
    # shellcheck disable=SC2086
    ov_start_saver $args
    if [ "$caption" != - ]; then
        ov_msgbox --timeout 30 || ov_fail "$args: no message box appeared"
        [ "$ov_box_caption" = "$caption" ] || ov_fail "$args: caption \"$ov_box_caption\""
        [ "$ov_box_text" = "$text" ] || ov_fail "$args: text \"$ov_box_text\""
        ov_log "ok: $args: box \"$caption\": \"$text\""
        if ov_saver_windows 0 >/dev/null; then ov_fail "$args: a saver window exists"; fi
        ov_msgbox --timeout 5 --ok >/dev/null || ov_fail "$args: could not press OK"
    else
        # The password change of Wine's MPR shows nothing; no box of ours either.
        if ov_msgbox --timeout 3 && ov_alive "$ov_saver_pid"; then
            ov_fail "$args: unexpected box \"$ov_box_caption\": \"$ov_box_text\""
        fi
    fi
    if ov_saver_windows 0 >/dev/null; then ov_fail "$args: a saver window exists"; fi
    ov_expect_exit "$ov_saver_pid" 20 1 "$args ends without a saver window"
done
