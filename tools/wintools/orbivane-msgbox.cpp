// Waits for a message box (a top-level dialog of class #32770, optionally with
// a given caption), prints its caption and text and optionally presses OK.
// Exit codes: 0 a box was found, 3 none appeared in time, 2 bad usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The text of a message box is the static control with this id.
const int messageTextId = 0xFFFF;

struct Search {
    const char* caption = nullptr;
    HWND found = nullptr;
};

BOOL CALLBACK matchDialog(HWND window, LPARAM param) {
    Search* search = reinterpret_cast<Search*>(param);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    if (search->caption != nullptr) {
        char caption[512] = {};
        GetWindowTextA(window, caption, sizeof caption);
        if (std::strcmp(caption, search->caption) != 0) return TRUE;
    }
    search->found = window;
    return FALSE;
}

HWND findDialog(const char* caption) {
    Search search;
    search.caption = caption;
    EnumWindows(matchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Message-box text may span lines; print it on one line with "\n" escapes.
void printLine(const char* key, const char* text) {
    std::printf("%s=", key);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            std::fputs("\\n", stdout);
        } else if (*p != '\r') {
            std::putchar(*p);
        }
    }
    std::putchar('\n');
}

void pressOk(HWND dialog) {
    HWND button = GetDlgItem(dialog, IDOK);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

}  // namespace

int main(int argc, char** argv) {
    const char* caption = nullptr;
    double timeout = 20;
    bool ok = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ok") == 0) {
            ok = true;
        } else if (std::strcmp(argv[i], "--caption") == 0 && i + 1 < argc) {
            caption = argv[++i];
        } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeout = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: orbivane-msgbox [--caption TEXT] [--timeout SECONDS] [--ok]\n");
            return 2;
        }
    }

    const DWORD start = GetTickCount();
    const DWORD limit = static_cast<DWORD>(timeout * 1000);
    HWND dialog = nullptr;
    while ((dialog = findDialog(caption)) == nullptr) {
        if (GetTickCount() - start >= limit) {
            std::puts("none");
            return 3;
        }
        Sleep(50);
    }

    char text[2048] = {};
    GetWindowTextA(dialog, text, sizeof text);
    printLine("caption", text);
    text[0] = '\0';
    if (HWND label = GetDlgItem(dialog, messageTextId)) GetWindowTextA(label, text, sizeof text);
    printLine("text", text);
    std::fflush(stdout);

    if (ok) {
        pressOk(dialog);
        // Report only once the box has gone, so the caller can go on at once.
        while (IsWindow(dialog) && GetTickCount() - start < limit + 5000) Sleep(50);
        if (IsWindow(dialog)) {
            std::puts("still-open");
            return 4;
        }
    }
    return 0;
}
