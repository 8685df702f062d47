#include "app/saver_running.h"

#include <windows.h>

namespace {

void setFlag(BOOL running) {
    BOOL previous = FALSE;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, static_cast<UINT>(running), &previous, 0);
}

}  // namespace

void setSaverRunning() {
    setFlag(TRUE);
}

void clearSaverRunning() {
    setFlag(FALSE);
}
