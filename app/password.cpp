#include "app/password.h"

#include <cstring>

#include "app/host_state.h"
#include "app/routine_at.h"

namespace {

typedef DWORD(WINAPI* ChangePasswordRoutine)(LPCSTR provider, HWND window, DWORD reserved1,
                                             DWORD reserved2);

void failWith(const char* text) {
    MessageBoxA(nullptr, text, "Error", MB_OK);
}

// The registry value, the module and its routine; true when loaded. When it
// is false (no password in use, or something missing, which shows its
// message) the saver may close.
//
// These close without a password, as intended on the 95 line: the password
// is the saver's own there, and a saver that could never be closed would lock
// the user out of the desk for good. So the saver closes when
// - the key "Control Panel\Desktop" cannot be opened, or its value read;
// - PASSWORD.CPL cannot be found or loaded (also when the system folder
//   cannot be named);
// - VerifyScreenSavePwd is not in it;
// - the window the dialog would belong to is no window (verifySaverPassword).
bool loadVerifyRoutine() {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key) != ERROR_SUCCESS) {
        failWith("Couldn't get cpanel key");
        return false;
    }
    DWORD value = 0;
    DWORD size = 4;
    const LONG read = RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr,
                                       reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) {
        failWith("Couldn't get pword value");
        return false;
    }
    if (value == 0) {
        usePassword = false;
        return false;
    }
    passwordModule = loadSystemModule("PASSWORD.CPL");
    if (passwordModule == nullptr) {
        failWith("Password CPL could not be found");
        return false;
    }
    verifyPassword =
        routineAt<VerifyPasswordRoutine>(GetProcAddress(passwordModule, "VerifyScreenSavePwd"));
    if (verifyPassword == nullptr) {
        failWith("Couldn't get pword verify routine");
        // Nothing else would free it: the quit sequence frees only a loaded routine's module.
        FreeLibrary(passwordModule);
        passwordModule = nullptr;
        return false;
    }
    passwordRoutineLoaded = true;
    return true;
}

}  // namespace

HMODULE loadSystemModule(const char* fileName) {
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    // 0 is a failure; a length of MAX_PATH or more is the size it would need.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::size_t nameLength = std::strlen(fileName);
    if (length + 1 + nameLength + 1 > MAX_PATH) return nullptr;
    path[length] = '\\';
    std::memcpy(path + length + 1, fileName, nameLength + 1);
    return LoadLibraryA(path);
}

bool verifySaverPassword(HWND window) {
    if (passwordAccepted) return true;
    if (!passwordRoutineLoaded && !loadVerifyRoutine()) return true;
    // Nobody left to ask.
    if (!IsWindow(window)) return true;
    ShowCursor(TRUE);
    if (verifyPassword(window) != FALSE) {
        passwordAccepted = true;
        return true;
    }
    ShowCursor(FALSE);
    return false;
}

void changeSaverPassword(HWND window) {
    HMODULE router = loadSystemModule("MPR.DLL");
    if (router == nullptr) return;
    ChangePasswordRoutine change =
        routineAt<ChangePasswordRoutine>(GetProcAddress(router, "PwdChangePasswordA"));
    if (change != nullptr) change("SCRSAVE", window, 0, 0);
    FreeLibrary(router);
}
