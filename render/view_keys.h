#pragma once

// The view keys, held to turn and zoom, in the order of HeldKeys: each one's
// name (its HeldKeys flag and its ViewKey), what it moves while held, and
// which way. The scene's state (render/scene_state.h), its update and the
// hosts' key table (host/key_map.cpp) all take them from this one list.
//   KEY(name, moves, way): moves one of ViewMove's, way +1 or -1.
#define ORBIVANE_VIEW_KEYS(KEY) \
    KEY(up, angleX, -1)         \
    KEY(down, angleX, +1)       \
    KEY(pageUp, angleZ, -1)     \
    KEY(home, angleZ, +1)       \
    KEY(left, angleY, +1)       \
    KEY(right, angleY, -1)      \
    KEY(plus, distance, -1)     \
    KEY(enter, distance, +1)

#define ORBIVANE_VIEW_KEY_NAME(name, moves, way) name,
enum class ViewKey : unsigned char { ORBIVANE_VIEW_KEYS(ORBIVANE_VIEW_KEY_NAME) };
#undef ORBIVANE_VIEW_KEY_NAME

// What a held view key changes: an angle of the view (turnRate per ms), or
// its distance (zoomRate per ms).
enum class ViewMove : unsigned char { angleX, angleY, angleZ, distance };

struct ViewKeyMove {
    ViewKey key;
    ViewMove moves;
    int way;
};

#define ORBIVANE_VIEW_KEY_MOVE(name, moves, way) {ViewKey::name, ViewMove::moves, way},
constexpr ViewKeyMove viewKeys[] = {ORBIVANE_VIEW_KEYS(ORBIVANE_VIEW_KEY_MOVE)};
#undef ORBIVANE_VIEW_KEY_MOVE
