#pragma once

#include <windows.h>

// A routine looked up by name; the detour through void (*)() keeps the
// compiler from checking one function type against another.
template <class Routine>
Routine routineAt(FARPROC address) {
    return reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(address));
}
