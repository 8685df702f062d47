#include "render/screen_layout.h"

// Empty until a host with several monitors fills it.
ScreenLayout theScreenLayout;
