#include "app/password.h"

#include <cstring>

#include "app/host_state.h"
#include "app/system_library.h"

namespace {

typedef DWORD(WINAPI* ChangePasswordRoutine)(LPCSTR provider, HWND window, DWORD reserved1,
                                             DWORD reserved2);

void failWith(const char* text) {
    MessageBoxA(nullptr, text, "Error", MB_OK);
}

// "ScreenSaveUsePassword" by its type: a number (REG_DWORD, or REG_BINARY as
// the 95 line's own settings may write it) as it stands; text (REG_SZ, as
// the registry's reference gives it) as the decimal number it spells, "0" or
// "1". False for any other type, or text that is no number: unreadable.
bool readUsePassword(HKEY key, DWORD& value) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    DWORD type = REG_NONE;
    DWORD size = sizeof bytes;
    if (RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, &type, bytes, &size) !=
        ERROR_SUCCESS) {
        return false;
    }
    if (size > sizeof bytes) return false;
    if (type == REG_DWORD || type == REG_BINARY) {
        std::memcpy(&value, bytes, sizeof value);
        return true;
    }
    if (type != REG_SZ) return false;
    // The terminating zero may be missing.
    DWORD length = 0;
    while (length < size && bytes[length] != 0) ++length;
    if (length == 0) return false;
    value = 0;
    for (DWORD i = 0; i < length; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return false;
        value = value * 10 + static_cast<DWORD>(bytes[i] - '0');
    }
    return true;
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
    if (!readUsePassword(key, value)) {
        RegCloseKey(key);
        failWith("Couldn't get pword value");
        return false;
    }
    RegCloseKey(key);
    if (value == 0) {
        usePassword = false;
        return false;
    }
    passwordModule = loadSystemLibrary("PASSWORD.CPL");
    if (passwordModule == nullptr) {
        failWith("Password CPL could not be found");
        return false;
    }
    verifyPassword = routineIn<VerifyPasswordRoutine>(passwordModule, "VerifyScreenSavePwd");
    if (verifyPassword == nullptr) {
        failWith("Couldn't get pword verify routine");
        // Nothing else would free it: the quit sequence frees only a loaded routine's module.
        freeSystemLibrary(passwordModule);
        passwordModule = nullptr;
        return false;
    }
    passwordRoutineLoaded = true;
    return true;
}

}  // namespace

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
    HMODULE router = loadSystemLibrary("MPR.DLL");
    if (router == nullptr) {
        failWith("MPR.DLL could not be found");
        return;
    }
    ChangePasswordRoutine change = routineIn<ChangePasswordRoutine>(router, "PwdChangePasswordA");
    if (change != nullptr) {
        change("SCRSAVE", window, 0, 0);
    } else {
        failWith("Couldn't get password change routine");
    }
    freeSystemLibrary(router);
}
