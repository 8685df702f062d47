#!/bin/sh
# The scene's state is written in render/ alone: no host, tool or benchmark
# includes render/scene_state.h or names its globals. The tests may.
# scene_state_stays_inside.sh SOURCE_DIR
set -eu
cd "$1"
names='\b(heldKeys|viewAngles|viewDistance|regenElapsed|startTarget|startPosition|theScreenLayout)\b|render/scene_state\.h'
found=$(grep -rlE "$names" --include='*.cpp' --include='*.h' . \
    | grep -vE '^\./(render|tests|build)/' || true)
if [ -n "$found" ]; then
    echo "scene state named outside render/:" >&2
    for f in $found; do grep -nE "$names" "$f" | sed "s|^|$f:|" >&2; done
    exit 1
fi
