#!/usr/bin/python3
"""The page's behaviour where headless Chromium's DevTools protocol reaches
further than real input: the canvas at emulated device pixel ratios, the
saver's start and end with the browser's full screen stood in for, touch, a
lost WebGL context. What every engine must do is page_checks.py's.

  behaviour.py PAGE_DIR [ORBIVANE_SNAPSHOT]

The page's own state (orbivane.state(): frames drawn, animation time handed
to the scene, the view) and its pixels are read back. Any WebGL error or
warning in the browser's log fails the run, but for the loss the test causes.
"""
import os
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import DevTools, PageServer, needs_page, webgl_problems  # noqa: E402
from image import read_ppm  # noqa: E402



def check(condition, message):
    if not condition:
        raise AssertionError(message)


def canvas_follows_the_window_at_device_pixels(page):
    """A resize and a change of devicePixelRatio (a zoom, another monitor): the
    drawable is the canvas' size in device pixels, and frames go on in it."""
    page.wait_for("orbivane.state().frames > 3", 10)
    for width, height, ratio in ((800, 600, 1.5), (1024, 576, 2), (801, 601, 1.25), (640, 360, 1)):
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=False)
        want = (round(width * ratio), round(height * ratio))
        page.wait_for("(s => Math.abs(s.width - %d) <= 1 && Math.abs(s.height - %d) <= 1)"
                      "(orbivane.state())" % want, 5)
        drawn = page.state()
        canvas = page.evaluate("[canvas.width, canvas.height]")
        check(canvas == [drawn["width"], drawn["height"]],
              f"{width}x{height} at {ratio}: the canvas is {canvas}, the frame {drawn}")
        page.wait_for("orbivane.state().frames > %d" % (drawn["frames"] + 2), 5)


# Headless Chromium leaves full screen again by itself now and then, which
# ends the saver as the browser's Escape would: the page's requests are
# counted instead, and the browser's leaving is an event the test sends.
COUNT_FULL_SCREEN = ("window.fullScreenAsked = 0; Element.prototype.requestFullscreen ="
                     " function () { fullScreenAsked++; return new Promise(() => {}); }; true")


def saver_starts_on_a_click_and_ends_on_a_key_or_a_move(page):
    """The saver's prompt: a click starts it (asking for full screen), small drifts of the
    mouse do not end it, a key does, and so do a move beyond a few pixels and leaving
    full screen."""
    prompt_shown = "!document.getElementById('prompt').hidden"
    page.wait_for(prompt_shown, 10)
    page.evaluate(COUNT_FULL_SCREEN)

    def click(x, y):
        for kind in ("mousePressed", "mouseReleased"):
            page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def move(x, y):
        page.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)

    click(400, 300)
    page.wait_for("orbivane.state().saver", 5)
    check(not page.evaluate(prompt_shown), "the prompt stayed over the running saver")
    check(page.evaluate("fullScreenAsked") == 1, "the saver did not ask for full screen")
    move(403, 304)
    move(400, 296)
    time.sleep(0.2)
    check(page.state()["saver"], "a drift of 5 pixels ended the saver")
    page.key("KeyA", "a", True, 65)
    page.key("KeyA", "a", False, 65)
    page.wait_for(f"!orbivane.state().saver && {prompt_shown}", 5)
    check(page.state()["endedBy"] == "key", f"ended by {page.state()['endedBy']}")

    page.key("Space", " ", True, 32)
    page.key("Space", " ", False, 32)
    page.wait_for("orbivane.state().saver", 5)
    move(400, 300)
    move(440, 300)
    page.wait_for(f"!orbivane.state().saver && {prompt_shown}", 5)
    check(page.state()["endedBy"] == "pointer motion", f"ended by {page.state()['endedBy']}")

    click(400, 300)
    page.wait_for("orbivane.state().saver", 5)
    page.evaluate("document.dispatchEvent(new Event('fullscreenchange')); true")
    page.wait_for(f"!orbivane.state().saver && {prompt_shown}", 5)
    check(page.state()["endedBy"] == "full screen left", f"ended by {page.state()['endedBy']}")


def a_touch_starts_the_saver_and_a_second_ends_it(page):
    """A tap starts the saver, and the mouse events a browser sends after a tap
    do not end it at once; the next tap does. The prompt's link is a link."""
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    page.evaluate(COUNT_FULL_SCREEN)

    def tap(x, y):
        page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    page.wait_for("!document.getElementById('prompt').hidden", 10)
    tap(300, 200)
    page.wait_for("orbivane.state().saver", 5)
    time.sleep(0.6)
    check(page.state()["saver"], "the saver ended after the tap that started it")
    tap(320, 220)
    page.wait_for("!orbivane.state().saver", 5)
    page.evaluate("setTimeout(() => document.querySelector('#prompt a').click(), 0); true")
    page.wait_for("location.search === '?window'", 5)


def lost_context_comes_back_with_the_same_disc(page, work):
    """The browser takes the WebGL context away and gives it back: the still
    frame is drawn again, the same to the pixel."""
    page.wait_for("orbivane.state().frames >= 1", 10)
    before = os.path.join(work, "before.png")
    page.screenshot(before)
    page.evaluate("window.loss = document.getElementById('canvas').getContext('webgl')"
                  ".getExtension('WEBGL_lose_context'); loss.loseContext(); true")
    page.wait_for("document.getElementById('canvas').getContext('webgl').isContextLost()", 5)
    frames = page.state()["frames"]
    time.sleep(0.3)
    check(page.state()["frames"] == frames, "the page drew without a context")
    page.evaluate("loss.restoreContext(); true")
    page.wait_for("orbivane.state().frames > %d" % frames, 5)
    after = os.path.join(work, "after.png")
    page.screenshot(after)
    import subprocess

    pictures = []
    for png in (before, after):
        subprocess.run(["convert", png, "-alpha", "off", png + ".ppm"], check=True)
        pictures.append(read_ppm(png + ".ppm"))
    (_, _, a), (_, _, b) = pictures
    differing = sum(x != y for x, y in zip(a, b))
    check(sum(a) > 0, "the frame before the loss is black")
    check(differing == 0, f"{differing} channel values differ after the context came back")


def lost_context_in_a_running_page_goes_on(page):
    """?fps too: the frame rate shows once a second is over."""
    page.wait_for("orbivane.state().frames > 3", 10)
    page.evaluate("window.loss = document.getElementById('canvas').getContext('webgl')"
                  ".getExtension('WEBGL_lose_context'); loss.loseContext(); true")
    page.wait_for("document.getElementById('canvas').getContext('webgl').isContextLost()", 5)
    lost = page.state()
    time.sleep(0.5)
    check(page.state()["sceneMs"] == lost["sceneMs"], "the disc moved on without a context")
    page.evaluate("loss.restoreContext(); true")
    page.wait_for("orbivane.state().frames > %d" % (lost["frames"] + 5), 5)
    page.wait_for("/^FPS: [0-9]+\\.[0-9]$/.test(document.getElementById('fps').textContent)", 5)


CASES = [
    ("the canvas follows the window at device pixels", "?window&seed=5",
     canvas_follows_the_window_at_device_pixels),
    ("the saver starts on a click and ends on a key or a move", "?seed=5",
     saver_starts_on_a_click_and_ends_on_a_key_or_a_move),
    ("a touch starts the saver and a second ends it", "?seed=5",
     a_touch_starts_the_saver_and_a_second_ends_it),
    ("a lost context comes back with the same disc", "?seed=7&time=60000",
     lost_context_comes_back_with_the_same_disc),
    ("a running page goes on after a lost context", "?window&seed=5&fps",
     lost_context_in_a_running_page_goes_on),
]


def main(page_dir):
    needs_page(page_dir)
    failed = 0
    with tempfile.TemporaryDirectory(prefix="orbivane-web-") as work, PageServer(page_dir) as server:
        for what, query, case in CASES:
            error = None
            page = DevTools(server.base + "index.html" + query)
            try:
                if case is lost_context_comes_back_with_the_same_disc:
                    case(page, work)
                else:
                    case(page)
            except AssertionError as e:
                error = str(e)
                try:
                    error += f" (the page's state: {page.state()})"
                except Exception:
                    pass
            finally:
                page.close()
            # The loss the test asks for is logged as such; nothing else may be.
            problems = [line for line in webgl_problems(page.final_log)
                        if "CONTEXT_LOST_WEBGL" not in line]
            if problems and error is None:
                error = "the browser logged: " + " / ".join(problems)
            print(("ok: " if error is None else "FAIL: ") + what + ("" if error is None else
                                                                     f": {error}"))
            failed += error is not None
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1]))
