#include "app/window_proc.h"

#include <cstdint>

#include "app/desk_layout.h"
#include "app/display.h"
#include "app/display_power.h"
#include "app/host_state.h"
#include "app/password.h"
#include "host/key_map.h"
#include "render/scene.h"
#include "render/scene_input.h"
#include "render/scene_time.h"

namespace {

// Where the GL context stands for the frames: current; given up while the
// window is inactive (the password dialog, another program), when paints
// draw nothing; or not made current on activation, when it is tried again
// before each frame rather than leaving every frame blank until the next
// activation (a driver refuses while its device is lost, and takes it later).
enum class Context { current, released, lost };
Context context = Context::released;

void pauseFrameTimer(bool pause) {
    theTimer.setPaused(pause);
    frameTimerPaused = pause;
}

// Ends the program through the loop, saying why.
void failCreation(const char* text) {
    MessageBoxA(nullptr, text, "Error", MB_OK);
    PostQuitMessage(0);
}

// A failed step ends the program through the loop; the window itself is
// still created.
void createStep(HWND window) {
    windowDC = GetDC(window);
    // No device context, nothing to set a pixel format on.
    if (windowDC == nullptr) return failCreation("GetDC failed");
    // It says itself what failed.
    if (!theDisplay.setupPixelFormat(windowDC)) {
        PostQuitMessage(0);
        return;
    }
    glContext = wglCreateContext(windowDC);
    if (glContext == nullptr) return failCreation("wglCreateContext failed");
    if (!wglMakeCurrent(windowDC, glContext)) return failCreation("wglMakeCurrent failed");
    context = Context::current;
    // Without its answer, the size the window was made with: the view must
    // not start empty.
    if (!GetClientRect(window, &clientRect)) clientRect = RECT{0, 0, screenWidth, screenHeight};
    initScene(clientRect.right - clientRect.left, clientRect.bottom - clientRect.top);
    watchDisplayPower(window);
    // The driver has answered. A preview inside a minimised settings dialog
    // gets no paint, and must not be ended for it.
    if (runMode == preview) startupFinished = true;
}

void releaseStep(HWND window) {
    stopWatchingDisplayPower();
    releaseDrawingContext(window);
    // Our window going other than through the quit sequence (the preview's
    // parent was destroyed, say) leaves nothing to draw into: end the program.
    // Windows destroyed while being created are not ours yet.
    if (window == mainWindow && !quitSequenceRunning) PostQuitMessage(0);
}

void makeContextCurrent() {
    context = wglMakeCurrent(windowDC, glContext) ? Context::current : Context::lost;
}

void activationStep(WPARAM wParam) {
    if (LOWORD(wParam) == 0) {
        // The releases of keys held now go to another window.
        releaseViewKeys();
        context = Context::released;
        wglMakeCurrent(windowDC, nullptr);
        theDisplay.restoreMode();
    } else {
        makeContextCurrent();
    }
}

// What a key does, by its virtual-key code (host/key_map.h); a code that is
// no key's has no row.
KeyOutcome applyKeyMessage(WPARAM wParam, bool pressed) {
    const auto code = static_cast<std::uint32_t>(wParam);
    if (code != wParam) return KeyOutcome::none;
    return applyVirtualKey(code, pressed);
}

LRESULT endingPath(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (isWindowsNT) {
        // Only a close request ends the saver here; the default handling
        // turns Alt+F4 into one.
        DefWindowProcA(window, message, wParam, lParam);
        return 0;
    }
    if (usePassword) {
        // The dialog's time must not reach the scene.
        pauseFrameTimer(true);
        if (verifySaverPassword(mainWindow)) {
            PostQuitMessage(0);
            return DefWindowProcA(window, message, wParam, lParam);
        }
        pauseFrameTimer(false);
        return 0;
    }
    PostQuitMessage(0);
    return 0;
}

LRESULT keyPress(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!interactive) return 0;
    if (applyKeyMessage(wParam, true) != KeyOutcome::none) return 0;
    return endingPath(window, message, wParam, lParam);
}

LRESULT keyRelease(WPARAM wParam) {
    if (!interactive) return 0;
    applyKeyMessage(wParam, false);
    return 0;
}

}  // namespace

void releaseDrawingContext(HWND window) {
    context = Context::released;
    wglMakeCurrent(nullptr, nullptr);
    if (glContext != nullptr) {
        wglDeleteContext(glContext);
        glContext = nullptr;
    }
    if (windowDC != nullptr) {
        ReleaseDC(window, windowDC);
        windowDC = nullptr;
    }
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createStep(window);
            return 0;
        case WM_DESTROY:
            releaseStep(window);
            return 0;
        case WM_SIZE:
            // The new client size comes with the message: nothing to read that could fail.
            clientRect = RECT{0, 0, LOWORD(lParam), HIWORD(lParam)};
            sceneViewResized(clientRect.right, clientRect.bottom);
            return 0;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            activationStep(wParam);
            return 0;
        case WM_KILLFOCUS:
            // As on deactivation: no key held here any more.
            releaseViewKeys();
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_PAINT: {
            // CS_OWNDC: the paint DC is windowDC, where the frame is drawn.
            PAINTSTRUCT paint;
            const bool begun = BeginPaint(mainWindow, &paint) != nullptr;
            // Nothing is drawn for a display that is off, but for the first
            // frame, which ends start-up.
            if (!displayOff || !startupFinished) {
                if (context == Context::lost) makeContextCurrent();
                // Without its context the frame would be drawn into nothing,
                // and what would be swapped in is undefined.
                if (context == Context::current) renderFrame();
            }
            // A paint not begun leaves the window invalid, and the system
            // would send it again at once, for ever.
            // A window that can be neither painted nor validated is gone.
            if (begun) {
                EndPaint(mainWindow, &paint);
            } else if (!ValidateRect(mainWindow, nullptr)) {
                PostQuitMessage(0);
            }
            return 0;
        }
        case WM_DISPLAYCHANGE:
            // Monitors came, went or changed size: cover them all again.
            if (runMode != saver) return DefWindowProcA(window, message, wParam, lParam);
            followDeskChanges(true);
            return 0;
        case powerBroadcastMessage:
            if (followDisplayPower(wParam, lParam)) return TRUE;
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_CLOSE:
            PostQuitMessage(0);
            DestroyWindow(mainWindow);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return keyPress(window, message, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!interactive) return 0;
            return endingPath(window, message, wParam, lParam);
        case WM_KEYUP:
            return keyRelease(wParam);
        case WM_SYSKEYUP:
        case WM_MOUSEMOVE:
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
