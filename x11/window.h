#pragma once

#include <X11/Xutil.h>

#include "x11/events.h"
#include "x11/options.h"

// The window we draw in, the visual GL draws with on it, and whether we made it.
struct Surface {
    DrawnWindow drawn{None, 0, 0, None, None};
    bool own = false;
    // The window's map state when we took it (ours is mapped as it is made):
    // IsViewable, IsUnviewable (an ancestor unmapped) or IsUnmapped.
    int mapState = IsViewable;
    // The screen's root window, whose children are watched for what covers it.
    bool root = false;
    XVisualInfo* visual = nullptr;
};

// The window the options choose: our own (1280x720 at most, with its keys and
// the window manager's close request), the root, or one someone else made, in
// its own visual and size. False, after saying why, when GL cannot draw there.
bool openSurface(Display* display, const HostOptions& options, Surface& surface);
// Destroys our own window (when it is still there) and frees the visual.
void closeSurface(Display* display, Surface& surface);
