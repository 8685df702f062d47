#pragma once
// Our own small stand-in for the Win32 API, for native builds. It declares
// only what Orbivane calls, with the same names and meanings, so the host and
// scene compile unchanged; the behaviour behind it is scripted by tests (see
// win32_script.h) or real where a tool needs it (the clock).

#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

typedef int BOOL;
typedef unsigned int UINT;
typedef std::uint32_t DWORD;
typedef long LONG;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef UINT MMRESULT;
typedef const char* LPCSTR;
typedef char* LPSTR;

#define TRUE 1
#define FALSE 0

// Handles are distinct opaque pointer types, as on Windows.
#define ORBIVANE_DECLARE_HANDLE(name) \
    struct name##__ {                 \
        int unused;                   \
    };                                \
    typedef struct name##__* name
ORBIVANE_DECLARE_HANDLE(HWND);
ORBIVANE_DECLARE_HANDLE(HDC);
ORBIVANE_DECLARE_HANDLE(HGLRC);
ORBIVANE_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
typedef void* HANDLE;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// gdi32
BOOL WINAPI SwapBuffers(HDC dc);
