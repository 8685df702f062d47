#pragma once

// The system's screen-saver-running flag, saver mode only. On the 95 line it
// is what turns Ctrl+Alt+Del and Alt+Tab off under the saver. A setting the
// system will not take it refuses again when asked again, so each is asked
// for once.

// At start: sets the flag.
void setSaverRunning();
// At every end of saver mode; also from the start-up watch's thread, so it
// touches no shared state.
void clearSaverRunning();
