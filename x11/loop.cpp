#include "x11/loop.h"

#include <GL/glx.h>
#include <poll.h>

#include <cstdint>

#include "core/host_services.h"
#include "host/fps_font.h"
#include "host/frame_loop.h"
#include "host/key_map.h"
#include "host/startup_bound.h"
#include "render/scene.h"
#include "x11/errors.h"
#include "x11/sight.h"
#include "x11/xcalls.h"

namespace {

// The loop's steps on the X connection (see host/frame_loop.h).
class XConnection {
  public:
    XConnection(Display* to, Surface& drawnOn, bool fps)
        : display(to),
          surface(drawnOn),
          showFps(fps),
          sight(xcalls(), to, drawnOn.drawn, drawnOn.mapState, drawnOn.root),
          connection{ConnectionNumber(to), POLLIN, 0} {}

    bool handleEvents() {
        bool stop = false;
        while (xcalls().pending(display) > 0) {
            XEvent event;
            xcalls().nextEvent(display, &event);
            switch (classifyEvent(event, surface.drawn)) {
                case XAction::resize:
                    followResize(surface.drawn, event.xconfigure);
                    break;
                case XAction::key:
                    if (applyKeysym(static_cast<std::uint32_t>(XLookupKeysym(&event.xkey, 0)),
                                    event.type == KeyPress) == KeyOutcome::quit)
                        stop = true;
                    break;
                case XAction::focusLost:
                    releaseViewKeys();
                    break;
                case XAction::sight:
                    sight.noteEvent(event);
                    break;
                case XAction::stop:
                    stop = true;
                    break;
                case XAction::ignore:
                case XAction::fatal:
                    break;
            }
        }
        sight.checkPower(hostMilliseconds());
        sight.tellScene();
        return !stop && !windowGone();
    }

    // Unseen (after the first frame, which shows that GL draws) the loop
    // neither updates nor draws, and the scene's time is held (x11/sight.h).
    bool ready() const { return !shownOnce || sight.seen(); }
    void update(float elapsedMs) { updateScene(elapsedMs); }

    void draw(bool updated) {
        if (!updated) return;
        shownOnce = true;
        drawSceneView(surface.drawn.width, surface.drawn.height);
        // The frame rate over the finished frame, then the frame shown.
        if (showFps) drawFps(fpsCounter, surface.drawn.width, surface.drawn.height);
        glXSwapBuffers(display, surface.drawn.window);
        // Errors of this frame (a window gone) arrive before we sleep.
        XSync(display, False);
        // The server has taken the frame: start-up is over.
        startupOver();
    }

    bool stopped() const { return windowGone(); }

    // After the sync events may already sit in the client's queue, where a
    // wait on the connection would not see them: it waits only when that is
    // empty.
    void wait(int ms) {
        if (XQLength(display) != 0) return;
        connection.revents = 0;
        poll(&connection, 1, sight.waitMs(ms, hostMilliseconds()));
    }

  private:
    Display* display;
    Surface& surface;
    bool showFps;
    FpsCounter fpsCounter;
    Sight sight;
    bool shownOnce = false;
    pollfd connection;
};

}  // namespace

void runX11Loop(Display* display, Surface& surface, bool showFps, float intervalMs) {
    XConnection connection(display, surface, showFps);
    runFrameLoop(connection, intervalMs);
}
