/*
 * Supplies the types, constants and prototypes through which a native program can be built against
 * Win32 names. It has no function bodies, so each function a program calls must be defined
 * elsewhere at link time. A window starts as a WNDCLASSA carrying a WNDPROC, goes through
 * RegisterClassA and CreateWindowExA, and then gets its messages as MSG records passed to
 * DispatchMessageA. Drawing needs a fixed order: an HDC, a pixel format set on it, then an HGLRC
 * made from it and made current.
 */
#pragma once
// Our own small stand-in for the Win32 API, for native builds. It declares
// only what Orbivane calls, with the same names, values and meanings, so the
// host and scene compile unchanged; the behaviour behind it is scripted by
// tests (see win32_script.h) or real where a tool needs it (the clock).
// Structures whose size the code relies on keep their Windows size; the
// others only carry the members the code touches.

#include <cstdint>

#define WINAPI
#define CALLBACK
// GL/gl.h may have defined it already, just as empty.
#ifndef APIENTRY
#define APIENTRY
#endif

typedef int BOOL;
typedef unsigned char BYTE;
typedef std::uint16_t WORD;
typedef unsigned int UINT;
typedef std::uint32_t DWORD;
typedef long LONG;
typedef char CHAR;
// The message parameters and results are as wide as a pointer, so a handler can cast one to a
// pointer and back without losing bits on a 64-bit host.
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::uintptr_t ULONG_PTR;
typedef std::intptr_t INT_PTR;
typedef UINT MMRESULT;
typedef WORD ATOM;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef void* PVOID;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef std::size_t SIZE_T;

#define TRUE 1
#define FALSE 0

// Handles are distinct opaque pointer types, as on Windows.
#define ORBIVANE_DECLARE_HANDLE(name) \
    struct name##__ {                 \
        int unused;                   \
    };                                \
    typedef struct name##__* name
// Each handle has its own struct tag, so passing an HDC where an HWND is expected fails to
// compile. Any of them converts silently to the void* types HANDLE and HGDIOBJ, but the way back
// needs a cast, as when GetStockObject supplies an HBRUSH.
ORBIVANE_DECLARE_HANDLE(HWND);
ORBIVANE_DECLARE_HANDLE(HDC);
ORBIVANE_DECLARE_HANDLE(HGLRC);
ORBIVANE_DECLARE_HANDLE(HINSTANCE);
ORBIVANE_DECLARE_HANDLE(HICON);
ORBIVANE_DECLARE_HANDLE(HBRUSH);
ORBIVANE_DECLARE_HANDLE(HMENU);
ORBIVANE_DECLARE_HANDLE(HKEY);
ORBIVANE_DECLARE_HANDLE(HMONITOR);
// These two are aliases rather than new handle types, so the compiler accepts either name of a
// pair for the other.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef void* HANDLE;
typedef void* HGDIOBJ;
typedef HKEY* PHKEY;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// The empty parameter list is only a placeholder. Cast the result of GetProcAddress to the
// function's real signature before calling it, after checking for null.
typedef INT_PTR(WINAPI* FARPROC)();

// The right and bottom edges lie just outside the rectangle, so width is right - left with no
// extra one: left -1280 and right 0 give 1280.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// The members add up to 40 without padding: 8 bytes up to dwFlags, 20 single bytes, then three
// DWORDs. Adding, dropping or widening one breaks the assertion below.
struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
typedef PIXELFORMATDESCRIPTOR* LPPIXELFORMATDESCRIPTOR;
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor is 40 bytes on Windows");

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

struct OSVERSIONINFOA {
    // The caller sets this to sizeof(OSVERSIONINFOA) before GetVersionExA, which uses it to tell
    // which layout it was given. Five DWORDs and 128 characters make the 148 bytes.
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;
static_assert(sizeof(OSVERSIONINFOA) == 148, "the version record is 148 bytes on Windows");

struct MONITORINFO {
    // Must hold the structure's size before GetMonitorInfoA is called. Take it from sizeof, since
    // LONG, and so RECT, follows the width of long on the host compiler.
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;
typedef BOOL(CALLBACK* MONITORENUMPROC)(HMONITOR, HDC, LPRECT, LPARAM);

// Only the members the display code reads and writes.
struct DEVMODEA {
    // Fill this with sizeof(DEVMODEA), not a literal Windows size, because this shortened
    // structure is smaller than the real one.
    WORD dmSize;
    WORD dmDriverExtra;
    // Tells which of the members below count, as a combination of DM_ bits; depth, width and
    // height together are 0x1C0000.
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
};

// Packs a 16-bit number into a string pointer. The cast to WORD keeps it below 65536, which is how
// a number is told from a real name, so the result must never be read as text.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IDC_ARROW MAKEINTRESOURCEA(32512)
// Both macros mask after converting to unsigned, so a negative argument is fine. An lParam of
// 0x02580320 gives 800 from LOWORD and 600 from HIWORD. The results are unsigned: a packed -1
// comes out as 65535.
#define LOWORD(l) (static_cast<WORD>(static_cast<ULONG_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<ULONG_PTR>(l) >> 16) & 0xffff))
// The cast through LONG sign-extends where long is 32 bits, giving 0xFFFFFFFF80000001 in a 64-bit
// pointer; where long is 64 bits the value stays 0x80000001. Compare with the macro, not with a
// written number.
#define HKEY_CURRENT_USER \
    (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001))))

#define MAX_PATH 260
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x8
// Shares its bits with WAIT_FAILED, but this one is a timeout passed in and the other a result
// handed back.
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_MORE_DATA 234L
#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4

// Window class styles and window styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
// The WS_EX_ bits go in the exStyle argument of CreateWindowExA; in the style argument the same
// bits would mean something else.
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_APPWINDOW 0x00040000u
#define SW_SHOW 5
#define SW_SHOWMAXIMIZED 3
#define SW_RESTORE 9
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)))
#define SWP_NOACTIVATE 0x0010u
#define MONITORINFOF_PRIMARY 0x00000001u
#define BLACK_BRUSH 4
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
// The virtual screen's origin can be negative: a 1280-wide monitor to the left of the primary one
// puts it at -1280.
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
#define SPI_SETSCREENSAVERRUNNING 0x0061

// Messages.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ACTIVATEAPP 0x001C
#define WM_DISPLAYCHANGE 0x007E
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_RBUTTONDOWN 0x0204
#define WM_MBUTTONDOWN 0x0207
// Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so mask it with 0xFFF0 before
// comparing.
#define SC_CLOSE 0xF060
// Zero, so it can't be tested as a bit. A message peeked this way stays queued until GetMessageA
// takes it.
#define PM_NOREMOVE 0x0000
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
// Lets the wait return for input that is still queued but was already seen by a peek; without it
// such input would not end the wait.
#define MWMO_INPUTAVAILABLE 0x0004

// Virtual keys.
#define VK_RETURN 0x0D
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_F4 0x73
#define VK_NUMLOCK 0x90

// Message boxes.
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

// Processes and the system version.
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define IDLE_PRIORITY_CLASS 0x00000040u
#define HIGH_PRIORITY_CLASS 0x00000080u
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

// Pixel formats.
#define PFD_DOUBLEBUFFER 0x00000001u
#define PFD_DRAW_TO_WINDOW 0x00000004u
#define PFD_SUPPORT_OPENGL 0x00000020u
#define PFD_SWAP_COPY 0x00000400u
#define PFD_GENERIC_ACCELERATED 0x00001000u
// This and PFD_MAIN_PLANE are zero, so a zeroed descriptor already holds both.
#define PFD_TYPE_RGBA 0
#define PFD_MAIN_PLANE 0

// Display modes.
#define CDS_FULLSCREEN 0x00000004u
// Success is zero, a needed restart is positive and failures are negative, so compare with the
// names instead of testing for true or for below zero.
#define DISP_CHANGE_SUCCESSFUL 0L
#define DISP_CHANGE_RESTART 1L
#define DISP_CHANGE_FAILED (-1L)
#define DISP_CHANGE_BADMODE (-2L)
#define DM_BITSPERPEL 0x00040000u
#define DM_PELSWIDTH 0x00080000u
#define DM_PELSHEIGHT 0x00100000u

// user32
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass);
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                         UINT flags);
BOOL WINAPI UpdateWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
HWND WINAPI GetFocus();
HWND WINAPI GetForegroundWindow();
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC dc);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
// Has three outcomes despite the BOOL: zero for WM_QUIT, -1 for an error and another nonzero value
// for a message. A loop that only tests for nonzero would go on after an error.
BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT first, UINT last);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
void WINAPI PostQuitMessage(int exitCode);
DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                         DWORD wakeMask, DWORD flags);
DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                       DWORD milliseconds, DWORD wakeMask);
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int WINAPI GetSystemMetrics(int index);
// Moves a display counter and returns it, so hides and shows must balance; the cursor shows while
// the counter is zero or more.
int WINAPI ShowCursor(BOOL show);
BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
BOOL WINAPI EnumDisplaySettingsA(LPCSTR device, DWORD index, DEVMODEA* mode);
// Windows 98 and 2000 on; the host finds them at run time.
BOOL WINAPI EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC visit, LPARAM data);
BOOL WINAPI GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);

// gdi32
HGDIOBJ WINAPI GetStockObject(int object);
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
int WINAPI DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor);
// A window's pixel format can be set only once on Windows, and must be set before wglCreateContext
// is called on its HDC.
BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
BOOL WINAPI SwapBuffers(HDC dc);

// opengl32
HGLRC WINAPI wglCreateContext(HDC dc);
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context);
BOOL WINAPI wglDeleteContext(HGLRC context);

// kernel32
HANDLE WINAPI GetCurrentProcess();
BOOL WINAPI SetPriorityClass(HANDLE process, DWORD priorityClass);
BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA info);
DWORD WINAPI GetVersion();
typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);
HANDLE WINAPI CreateThread(LPVOID security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD flags, LPDWORD threadId);
DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL WINAPI CloseHandle(HANDLE handle);
BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode);
// Ends the process on Windows; the stand-in records it and returns.
void WINAPI ExitProcess(UINT exitCode);
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD error);
void WINAPI Sleep(DWORD milliseconds);
// Wraps to zero after about 49.7 days. Subtract as DWORD to get elapsed time: from 0xFFFFFFF0 to
// 0x10 is 0x20, or 32 ms.
DWORD WINAPI GetTickCount();
// Returns the length without the terminator when the path fits, the size needed with it when it
// doesn't, and zero on failure. A result not below size means the buffer holds no usable path.
UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size);
HMODULE WINAPI LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
BOOL WINAPI FreeLibrary(HMODULE module);

// advapi32
LONG WINAPI RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
// On entry dataSize is the buffer's capacity in bytes, on return the size of the data, so reset it
// before each call. Errors come back as the result, not through GetLastError, and a stored string
// may lack its terminator.
LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                             LPBYTE data, LPDWORD dataSize);
LONG WINAPI RegCloseKey(HKEY key);
