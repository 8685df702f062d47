// Posts one message to a window, as if it came from the system:
//   orbivane-post HWND MESSAGE [WPARAM [LPARAM]]
// Numbers in decimal or with a 0x prefix. Exit code 0 when it was posted.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: orbivane-post HWND MESSAGE [WPARAM [LPARAM]]\n");
        return 2;
    }
    HWND window = reinterpret_cast<HWND>(std::strtoull(argv[1], nullptr, 0));
    UINT message = static_cast<UINT>(std::strtoul(argv[2], nullptr, 0));
    WPARAM wParam = argc > 3 ? static_cast<WPARAM>(std::strtoull(argv[3], nullptr, 0)) : 0;
    LPARAM lParam = argc > 4 ? static_cast<LPARAM>(std::strtoll(argv[4], nullptr, 0)) : 0;
    return PostMessageA(window, message, wParam, lParam) ? 0 : 1;
}
