// A plain top-level window that stands in for the system's preview host.
// It prints its handle (decimal) and client area, then runs until it is
// closed, until a given number of seconds has passed or until a given file
// exists. Before it goes, it asks its child windows to close, as a host does
// with its preview.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// RegisterClassA and CreateWindowExA must be given the same name, or the window cannot be created.
const char* const className = "OrbivaneTestParent";
const UINT_PTR pollTimer = 1;

struct Options {
    int width = 400;
    int height = 300;
    int x = 100;
    int y = 100;
    double closeAfter = 0;  // seconds; 0: never
    const char* closeWhen = nullptr;
    const char* outFile = nullptr;
    bool closeChildren = true;
};

// File-level state, because Windows calls windowProc with no pointer to anything of ours.
// parseOptions fills it before the window exists.
Options options;
DWORD startTicks = 0;
// Set once closing begins. closeWithChildren dispatches messages while it waits, so another
// WM_TIMER or WM_CLOSE can reach windowProc in the middle of it; without this flag that would
// start a second close inside the first.
bool closing = false;

// EnumChildWindows also visits children of children, so they are asked too. The message is posted,
// not sent, so a child that does not respond cannot hold up this window. Returning TRUE keeps the
// enumeration going.
BOOL CALLBACK closeChild(HWND child, LPARAM) {
    if (GetParent(child) != nullptr) PostMessageA(child, WM_CLOSE, 0, 0);
    return TRUE;
}

bool timeToClose() {
    // The unsigned subtraction stays right when the tick count wraps: from 4294967000 to 704 is
    // 1000 ms, which meets a limit of 1 second.
    if (options.closeAfter > 0 &&
        GetTickCount() - startTicks >= static_cast<DWORD>(options.closeAfter * 1000)) {
        return true;
    }
    // Only existence counts: a folder of that name, or an empty file, also ends the wait.
    return options.closeWhen != nullptr &&
           GetFileAttributesA(options.closeWhen) != INVALID_FILE_ATTRIBUTES;
}

// Children get a moment to leave on their own before the window goes.
void closeWithChildren(HWND window) {
    if (options.closeChildren) {
        EnumChildWindows(window, closeChild, 0);
        DWORD until = GetTickCount() + 3000;
        while (GetWindow(window, GW_CHILD) != nullptr && GetTickCount() < until) {
            // Messages must keep flowing during the wait: a child of this thread gets its WM_CLOSE
            // through this loop, and one in another thread may need this window to answer while it
            // is being destroyed.
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(20);
        }
    }
    // Children still present are destroyed along with the window. The WM_DESTROY this sends posts
    // the quit message that ends main's loop.
    DestroyWindow(window);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (!closing && timeToClose()) {
                closing = true;
                closeWithChildren(window);
            }
            return 0;
        // Handled here because DefWindowProcA would destroy the window at once, before the
        // children had been asked.
        case WM_CLOSE:
            if (!closing) {
                closing = true;
                closeWithChildren(window);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Reads two whole decimal numbers around one separator: in "400x300" the first strtol stops at the
// 'x' and the second must stop at the end of the text. A sign is accepted, so "-50,20" is a
// position left of the primary screen's edge. Nothing is stored unless both numbers are read.
bool parseSize(const char* text, int* a, int* b, char separator) {
    char* end = nullptr;
    long first = std::strtol(text, &end, 10);
    if (end == text || *end != separator) return false;
    const char* rest = end + 1;
    long second = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
    *a = static_cast<int>(first);
    *b = static_cast<int>(second);
    return true;
}

bool parseOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Tested before the check for a value, since this is the one option that takes none and it
        // may come last.
        if (std::strcmp(arg, "--no-close-children") == 0) {
            options.closeChildren = false;
            continue;
        }
        if (value == nullptr) return false;
        // Steps over the value, so the loop does not read it as an option.
        ++i;
        if (std::strcmp(arg, "--size") == 0) {
            if (!parseSize(value, &options.width, &options.height, 'x')) return false;
        } else if (std::strcmp(arg, "--pos") == 0) {
            if (!parseSize(value, &options.x, &options.y, ',')) return false;
        } else if (std::strcmp(arg, "--close-after") == 0) {
            // atof gives 0 for text that is not a number, and 0 means never.
            options.closeAfter = std::atof(value);
        } else if (std::strcmp(arg, "--close-when") == 0) {
            // Only the pointer is kept; argv's strings last as long as the process.
            options.closeWhen = value;
        } else if (std::strcmp(arg, "--out") == 0) {
            options.outFile = value;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parseOptions(argc, argv)) {
        std::fprintf(stderr,
                     "usage: orbivane-parent [--size WxH] [--pos X,Y] [--close-after SECONDS]\n"
                     "       [--close-when FILE] [--out FILE] [--no-close-children]\n");
        return 2;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Clipping the children keeps our background off the preview's pixels.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = className;
    if (RegisterClassA(&windowClass) == 0) return 1;

    // The width and height are those of the whole window with its frame, so the client area is
    // smaller and has to be measured for the report.
    HWND window = CreateWindowExA(
        0, className, "Orbivane preview parent", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, options.x,
        options.y, options.width, options.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    // GetClientRect counts from the client area's own corner, so the corner is converted to screen
    // coordinates to report where it lies.
    ClientToScreen(window, &origin);
    char report[128];
    std::snprintf(report, sizeof report, "%lu\nclient %ld %ld %ld %ld\n",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)), origin.x,
                  origin.y, client.right - client.left, client.bottom - client.top);
    std::fputs(report, stdout);
    // Output to a pipe is buffered, and this process keeps running; without the flush a waiting
    // reader would not get the handle until exit.
    std::fflush(stdout);
    if (options.outFile != nullptr) {
        // Written whole under another name first, so a reader never sees half of it.
        char temporary[MAX_PATH];
        std::snprintf(temporary, sizeof temporary, "%s.tmp", options.outFile);
        if (FILE* out = std::fopen(temporary, "w")) {
            std::fputs(report, out);
            // Closed before the move, so that the text is complete on disk and our own open handle
            // does not block the rename.
            std::fclose(out);
            MoveFileExA(temporary, options.outFile, MOVEFILE_REPLACE_EXISTING);
        }
    }

    // --close-after counts from here, not from process start, and has to be set before the timer
    // can fire.
    startTicks = GetTickCount();
    // The closing conditions are polled about every 100 ms, so the window may outlast them by
    // roughly that long.
    SetTimer(window, pollTimer, 100, nullptr);
    MSG msg;
    // GetMessageA returns 0 for the quit message and -1 on an error; testing for more than 0 ends
    // the loop on both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
