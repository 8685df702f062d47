#pragma once
// How each fallible call of the stand-ins fails on a real system, the one
// table the fault switch and the sweep go by:
// - once: the failure passes (memory, a wait, a driver busy for a moment);
//   the call may work when asked again, so one call is failed at a time;
// - lasting: the call answers the same when asked again, so from the call
//   failed on every call of it fails; a retry can never help, only a
//   fallback or a clean end;
// - never: no implementation fails it for valid arguments; not fallible.
// A Windows function the table does not name has no mode, and the sweep
// refuses to run until it is given one. GL calls are `once` unless named.
#include <cstring>

enum class FaultMode { once, lasting, never };

struct FaultModeRow {
    const char* standIn;
    // Null: every call of the stand-in the table does not name.
    const char* function;
    FaultMode mode;
    const char* why;
};

inline constexpr FaultModeRow faultModes[] = {
    // Windows: what the system holds for good, or asked of a handle or name.
    {"win32", "RegisterClassA", FaultMode::lasting, "the class table answers the same"},
    {"win32", "LoadIconA", FaultMode::lasting, "the module's resources do not change"},
    {"win32", "LoadCursorA", FaultMode::lasting, "the system's cursors do not change"},
    {"win32", "GetStockObject", FaultMode::lasting, "stock objects are fixed"},
    {"win32", "GetVersionExA", FaultMode::lasting, "the version does not change"},
    {"win32", "GetSystemMetrics", FaultMode::lasting, "the same desk gives the same metrics"},
    {"win32", "EnumDisplayMonitors", FaultMode::lasting, "the same desk gives the same answer"},
    {"win32", "GetMonitorInfoA", FaultMode::lasting, "asked of a monitor handle"},
    {"win32", "GetModuleHandleA", FaultMode::lasting, "a module loaded or not, by name"},
    {"win32", "GetProcAddress", FaultMode::lasting, "a routine exported or not, by name"},
    {"win32", "GetSystemDirectoryA", FaultMode::lasting, "the system folder does not move"},
    {"win32", "LoadLibraryExA", FaultMode::lasting, "a file there or not, by its path"},
    {"win32", "FreeLibrary", FaultMode::lasting, "asked of a module handle"},
    {"win32", "IsWindow", FaultMode::lasting, "a window that is gone stays gone"},
    {"win32", "GetWindowRect", FaultMode::lasting, "asked of a window handle"},
    {"win32", "GetClientRect", FaultMode::lasting, "asked of a window handle"},
    {"win32", "SetWindowPos", FaultMode::lasting, "asked of a window handle"},
    {"win32", "DestroyWindow", FaultMode::lasting, "asked of a window handle"},
    {"win32", "InvalidateRect", FaultMode::lasting, "asked of a window handle"},
    {"win32", "UpdateWindow", FaultMode::lasting, "asked of a window handle"},
    {"win32", "BeginPaint", FaultMode::lasting, "asked of a window handle"},
    {"win32", "ValidateRect", FaultMode::lasting, "asked of a window handle"},
    {"win32", "GetDC", FaultMode::lasting, "a class DC is made with its window, once"},
    {"win32", "ReleaseDC", FaultMode::lasting, "asked of a DC handle"},
    {"win32", "ChoosePixelFormat", FaultMode::lasting, "the driver's formats do not change"},
    {"win32", "DescribePixelFormat", FaultMode::lasting, "the driver's formats do not change"},
    {"win32", "SetPixelFormat", FaultMode::lasting, "a format a window cannot take it never takes"},
    {"win32", "wglDeleteContext", FaultMode::lasting, "asked of a context handle"},
    {"win32", "SystemParametersInfoA", FaultMode::lasting, "a setting the system will not take"},
    {"win32", "SetPriorityClass", FaultMode::lasting, "asked of the process and a class"},
    {"win32", "TerminateProcess", FaultMode::lasting, "asked of the process"},
    {"win32", "CloseHandle", FaultMode::lasting, "asked of a handle"},
    {"win32", "RegCloseKey", FaultMode::lasting, "asked of a key handle"},
    {"win32", "EnumDisplaySettingsA", FaultMode::lasting, "the driver's modes do not change"},
    {"win32", "RegisterPowerSettingNotification", FaultMode::lasting, "asked of a window"},
    {"win32", "UnregisterPowerSettingNotification", FaultMode::lasting, "asked of a handle"},
    {"win32", "GetMessageA", FaultMode::lasting, "fails only for a bad handle or record"},
    // Windows: what depends on memory, time or other programs.
    {"win32", "CreateWindowExA", FaultMode::once, "takes the desktop's memory"},
    {"win32", "wglCreateContext", FaultMode::once, "takes the driver's memory"},
    {"win32", "wglMakeCurrent", FaultMode::once, "refused while the driver's device is lost"},
    {"win32", "SwapBuffers", FaultMode::once, "refused while the driver's device is lost"},
    {"win32", "ChangeDisplaySettingsA", FaultMode::once, "the driver may be busy"},
    {"win32", "GetForegroundWindow", FaultMode::once, "none while the activation passes on"},
    {"win32", "MessageBoxA", FaultMode::once, "takes memory"},
    {"win32", "CreateThread", FaultMode::once, "takes memory"},
    {"win32", "WaitForSingleObject", FaultMode::once, "a wait"},
    {"win32", "MsgWaitForMultipleObjects", FaultMode::once, "a wait"},
    {"win32", "MsgWaitForMultipleObjectsEx", FaultMode::once, "a wait"},
    {"win32", "timeBeginPeriod", FaultMode::once, "periods are shared with other programs"},
    {"win32", "timeEndPeriod", FaultMode::once, "periods are shared with other programs"},
    {"win32", "RegOpenKeyA", FaultMode::once, "the registry under contention"},
    {"win32", "RegQueryValueExA", FaultMode::once, "the registry under contention"},
    // GL: any command may run out of memory (GL_OUT_OF_MEMORY) and work later.
    {"gl", nullptr, FaultMode::once, "GL_OUT_OF_MEMORY, which any command may raise"},
    // Client state, kept by the caller's side of GL: nothing to run out of.
    {"gl", "glVertexPointer", FaultMode::never, "stores an address"},
    {"gl", "glTexCoordPointer", FaultMode::never, "stores an address"},
    {"gl", "glColorPointer", FaultMode::never, "stores an address"},
};

// The row for a function of a stand-in, or null when it has none.
inline const FaultModeRow* faultModeRow(const char* standIn, const char* function) {
    const FaultModeRow* fallback = nullptr;
    for (const FaultModeRow& row : faultModes) {
        if (std::strcmp(row.standIn, standIn) != 0) continue;
        if (row.function == nullptr) {
            fallback = &row;
        } else if (std::strcmp(row.function, function) == 0) {
            return &row;
        }
    }
    return fallback;
}

// Its mode; a function without a row is failed once.
inline FaultMode faultModeOf(const char* standIn, const char* function) {
    const FaultModeRow* row = faultModeRow(standIn, function);
    return row == nullptr ? FaultMode::once : row->mode;
}
