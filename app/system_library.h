#pragma once

#include <windows.h>

#include <cstddef>

// The one place that loads system DLLs and looks routines up in them. A DLL
// is named by its full path in the system folder, and the DLLs it needs in
// turn are looked for there first: never in the program's folder, the
// current one or the search path, where anyone may have put a DLL of the
// same name.

// A DLL of the system folder; null when the folder cannot be named or the DLL
// is not there.
HMODULE loadSystemLibrary(const char* fileName);
void freeSystemLibrary(HMODULE library);

// user32, which every run has loaded (the program imports it); null when it
// cannot be had.
HMODULE userLibrary();

// A routine of a loaded library; null when the library is null or lacks it.
FARPROC routineIn(HMODULE library, const char* name);

// A routine as its own type. The detour through void (*)() keeps the
// compiler from checking one function type against another.
template <class Routine>
Routine routineAs(FARPROC routine) {
    return reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(routine));
}

template <class Routine>
Routine routineIn(HMODULE library, const char* name) {
    return routineAs<Routine>(routineIn(library, name));
}

// A function as a routine slot holds it.
template <class Function>
FARPROC asRoutine(Function* function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// A routine to look up, the slot it goes into and what stands in for it.
struct SystemRoutine {
    const char* name;
    FARPROC* slot;
    FARPROC standIn;
};

// Loads the DLL and fills every slot from it: true when the DLL and all the
// routines are there; it then stays loaded for the rest of the run.
// Otherwise every slot holds its stand-in and the DLL is not kept.
bool loadSystemRoutines(const char* fileName, const SystemRoutine* routines, std::size_t count);

template <std::size_t count>
bool loadSystemRoutines(const char* fileName, const SystemRoutine (&routines)[count]) {
    return loadSystemRoutines(fileName, routines, count);
}
