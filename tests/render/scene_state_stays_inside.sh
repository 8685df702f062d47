#!/bin/sh
# The scene's state is written in render/ alone: no host, tool or benchmark
# includes render/scene_state.h or names its globals. The tests may. Its
# time is the scene's too: only the Windows host (app/) runs theTimer itself.
# scene_state_stays_inside.sh SOURCE_DIR
set -eu
cd "$1"
status=0
# outside NAMES FOLDERS WHAT: fails on every file that names one of NAMES
# outside FOLDERS (and the tests).
outside() {
    found=$(grep -rlE "$1" --include='*.cpp' --include='*.h' . | grep -vE "^\./($2|tests|build)/" || true)
    [ -z "$found" ] && return 0
    echo "$3 named outside $2:" >&2
    for f in $found; do grep -nE "$1" "$f" | sed "s|^|$f:|" >&2; done
    status=1
}
outside '\b(heldKeys|viewAngles|viewDistance|regenElapsed|startTarget|startPosition|theScreenLayout)\b|render/scene_state\.h' \
    render 'scene state'
outside '\btheTimer\b' 'render|app' "the scene's timer"
exit "$status"
