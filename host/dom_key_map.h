#pragma once

#include "host/key_map.h"

// The keys of the web page, by the DOM's KeyboardEvent.code (the key's place
// on the keyboard, whatever its layout or Num Lock): the view keys, Insert and
// Delete as on Windows. Nothing quits: a page cannot close its own window.
KeyOutcome applyDomKey(const char* code, bool pressed);
// When the page loses the focus it lets go of the view keys (releaseViewKeys).
