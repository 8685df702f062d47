#pragma once

// The system's screen-saver-running flag, saver mode only. On the 95 line it
// is what turns Ctrl+Alt+Del and Alt+Tab off under the saver, so with a
// password a set that failed would leave the desk open behind it; it is
// tried again before every frame until it holds. A flag left set would
// outlive the saver and keep those keys off, so clearing is tried more than
// once too.

// At start: sets the flag (saverRunningSet records whether it held).
void setSaverRunning();
// Before each frame: sets it again while it is needed and has not held.
void holdSaverRunning();
// At every end of saver mode; also from the start-up watch's thread, so it
// touches no shared state.
void clearSaverRunning();
