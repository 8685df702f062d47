// The Wayland host's side of the scene's host services: nothing is presented
// through them, since each surface draws its view and swaps itself.
#include "core/host_services.h"

void hostPresentFrame() {}
