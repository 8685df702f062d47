#include "app/system_library.h"

#include <cstring>

namespace {

// LoadLibraryEx's flag, in the headers of every line from Windows 95 on: the
// DLLs a DLL loaded by its full path needs are looked for in its own folder
// first, not the program's.
constexpr DWORD searchBesideTheLibrary = LOAD_WITH_ALTERED_SEARCH_PATH;

}  // namespace

HMODULE loadSystemLibrary(const char* fileName) {
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    // 0 is a failure; a length of MAX_PATH or more is the size it would need.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::size_t nameLength = std::strlen(fileName);
    if (length + 1 + nameLength + 1 > MAX_PATH) return nullptr;
    path[length] = '\\';
    std::memcpy(path + length + 1, fileName, nameLength + 1);
    return LoadLibraryExA(path, nullptr, searchBesideTheLibrary);
}

void freeSystemLibrary(HMODULE library) {
    FreeLibrary(library);
}

HMODULE userLibrary() {
    // Only finds what is loaded already: nothing is searched for.
    return GetModuleHandleA("user32.dll");
}

FARPROC routineIn(HMODULE library, const char* name) {
    return library != nullptr ? GetProcAddress(library, name) : nullptr;
}

bool loadSystemRoutines(const char* fileName, const SystemRoutine* routines, std::size_t count) {
    HMODULE library = loadSystemLibrary(fileName);
    std::size_t found = 0;
    while (library != nullptr && found < count) {
        const FARPROC routine = GetProcAddress(library, routines[found].name);
        if (routine == nullptr) break;
        *routines[found].slot = routine;
        ++found;
    }
    if (library != nullptr && found == count) return true;
    // All or none: a part of a DLL would leave the rest calling nothing.
    for (std::size_t i = 0; i < count; ++i) *routines[i].slot = routines[i].standIn;
    if (library != nullptr) FreeLibrary(library);
    return false;
}
