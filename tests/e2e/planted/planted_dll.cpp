// A DLL named like one of the system's, planted where the saver must never
// look for it. Loaded, it leaves a marker beside itself ("<its file>.loaded")
// and ends the process with 77, so no run can miss that it was.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    static const char suffix[] = ".loaded";
    char path[MAX_PATH + sizeof suffix];
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        CopyMemory(path + length, suffix, sizeof suffix);
        HANDLE marker = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
    }
    ExitProcess(77);
}
