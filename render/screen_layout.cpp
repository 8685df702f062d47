#include "render/scene_state.h"

// Empty until a host with several monitors sets the views.
ScreenLayout theScreenLayout;
