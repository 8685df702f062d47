// The Windows host's one global object. Its constructor and destructor do
// nothing, so its place among the scene's objects (render/scene_objects.cpp)
// changes nothing.
#include "app/display.h"

Display theDisplay;
