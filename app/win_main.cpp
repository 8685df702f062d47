// The entry point of Orbivane.scr; the work is in runOrbivane.
#include <windows.h>

#include "app/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    return runOrbivane(instance, commandLine);
}
