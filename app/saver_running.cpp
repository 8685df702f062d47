/*
 * Switches the system's flag on and off, dropping both the call's result and the previous state.
 */
#include "app/saver_running.h"

#include <windows.h>

void setSaverRunning() {
    BOOL previous = FALSE;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
}

void clearSaverRunning() {
    BOOL previous = FALSE;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, &previous, 0);
}
