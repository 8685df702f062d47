#!/usr/bin/python3
"""The page in one browser engine (engines.py): every check of the table
below, each in a browser of its own, with real X input from xdotool.

  page_checks.py ENGINE PAGE_DIR ORBIVANE_SNAPSHOT     (ENGINE: chromium, firefox, webkit)

After each check the page must have thrown, printed and broken nothing: its
probe heard no error and no breach of its content security policy, and the
browser logged no error or warning of the page's. Exits 77 (a skip) when
the engine or the page is missing (tests/needs).
"""
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "needs"))
import needs  # noqa: E402
from image import LIT, read_ppm  # noqa: E402

# What each engine needs beyond the X server, xdotool and ImageMagick.
NEEDS = {
    "chromium": (["chromium:chromium"], ["websocket:python3-websocket"]),
    "firefox": (["firefox-esr:firefox-esr"], []),
    "webkit": (["WebKitWebDriver:webkit2gtk-driver"], ["selenium:python3-selenium"]),
}
TURN_RATE = 0.03  # degrees per millisecond of a held key, as on Windows
START = ([50, 0, 0], 100)
PROMPT_SHOWN = "!document.getElementById('prompt').hidden"
# The page's lit share against the snapshot's: a black or half-drawn page
# falls far below (the discs here light 8 to 16 % of the frame).
MIN_LIT_SHARE = 0.95


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def ppm(png):
    out = png + ".ppm"
    subprocess.run(["convert", png, "-alpha", "off", out], check=True)
    return read_ppm(out)


def compare(page, reference):
    """Brightness ratio, mean absolute difference in levels, lit shares."""
    (w, h, a), (w2, h2, b) = page, reference
    check((w, h) == (w2, h2), f"the page is {w}x{h}, the snapshot {w2}x{h2}")
    difference = sum(abs(x - y) for x, y in zip(a, b)) / len(a)

    def lit(pixels):
        return sum(max(pixels[i:i + 3]) > LIT for i in range(0, len(pixels), 3)) / (w * h)

    return sum(a) / max(sum(b), 1), difference, lit(a), lit(b)


class Run:
    """What a check gets: the engine, the page's address, a folder, the snapshot tool."""

    def __init__(self, engine, base, work, snapshot):
        self.engine, self.base, self.work, self.snapshot = engine, base, work, snapshot

    def open(self, query):
        self.engine.open(self.base + "index.html" + query)

    def x(self, *args):
        return self.engine.display.xdotool(*args)

    def frames_after(self, count, seconds=10):
        self.engine.wait_for("orbivane.state().frames > %d" % count, seconds)


# (seed, time) at each devicePixelRatio, in a 1280x720 viewport: a new disc,
# and a day's time, which the page replays in under a second.
STILL_FRAMES = {
    1: [(7, 0), (42, 60000), (3, 125000), (9, 86400000)],
    2: [(1, 10000)],
}


def still_frames_match_the_snapshot(run):
    """?seed=N&time=MS against orbivane-snapshot's frame of the same state at the
    drawable's size: brightness within 1 %, half a level on average, lit."""
    engine = run.engine
    for seed, time_ms in STILL_FRAMES[engine.scale]:
        run.open(f"?seed={seed}&time={time_ms}")
        engine.wait_for("orbivane.state().frames >= 1", 10)
        drawn = engine.state()
        want = (engine.width * engine.scale, engine.height * engine.scale)
        check(abs(drawn["width"] - want[0]) <= 1 and abs(drawn["height"] - want[1]) <= 1,
              f"the drawable is {drawn['width']}x{drawn['height']}, the viewport {want}")
        shot = os.path.join(run.work, "page.png")
        engine.settle()
        engine.screenshot(shot)
        reference = os.path.join(run.work, "snapshot.png")
        subprocess.run([run.snapshot, "--seed", str(seed), "--time", str(time_ms), "--size",
                        f"{want[0]}x{want[1]}", "--output", reference], check=True)
        ratio, difference, lit_page, lit_snapshot = compare(ppm(shot), ppm(reference))
        print(f"  seed {seed} at {time_ms} ms, {want[0]}x{want[1]}: brightness {ratio:.4f}, "
              f"mean difference {difference:.3f} levels, lit {lit_page:.4f} "
              f"(snapshot {lit_snapshot:.4f})")
        check(0.99 <= ratio <= 1.01, f"seed {seed} at {time_ms} ms: brightness ratio {ratio:.4f}")
        check(difference <= 0.5, f"seed {seed} at {time_ms} ms: mean difference {difference:.3f}")
        check(lit_snapshot > 0 and lit_page >= MIN_LIT_SHARE * lit_snapshot,
              f"seed {seed} at {time_ms} ms: {lit_page:.4f} lit, the snapshot {lit_snapshot:.4f}")


def saver_keeps_a_drift_and_ends_on_input(run):
    """A real click starts the saver in full screen; the hand leaving the mouse
    (a drift of a few pixels, the first move after full screen among them)
    keeps it; a key, a click, a 100 px move, the wheel and Escape end it."""
    engine = run.engine
    run.open("?seed=5")
    engine.wait_for(PROMPT_SHOWN, 10)
    x, y = engine.viewport_on_screen()
    endings = [
        (["key", "a"], ("key",)),
        (["click", 1], ("button",)),
        (["mousemove_relative", "--", 100, 0], ("pointer motion",)),
        (["click", 5], ("wheel",)),
        # The browser's own key: it may leave full screen before the page hears it.
        (["key", "Escape"], ("key", "full screen left")),
    ]
    for action, ended_by in endings:
        run.x("mousemove", x, y)
        time.sleep(0.2)
        run.x("click", 1)
        engine.wait_for("orbivane.state().saver && !!document.fullscreenElement", 10)
        check(not engine.evaluate(PROMPT_SHOWN), "the prompt stayed over the running saver")
        # Full screen comes in steps (a resize, a transition); then the drift.
        time.sleep(0.5)
        for dx, dy in ((3, 4), (-2, -3), (1, -2)):
            run.x("mousemove_relative", "--", dx, dy)
            time.sleep(0.15)
        time.sleep(0.3)
        check(engine.state()["saver"], f"a drift of a few pixels ended the saver: {engine.state()}")
        run.x(*action)
        engine.wait_for(f"!orbivane.state().saver && {PROMPT_SHOWN} && !document.fullscreenElement",
                        10)
        state = engine.state()
        check(state["endedBy"] in ended_by,
              f"{' '.join(map(str, action))} ended the saver as {state['endedBy']!r}")


def view_at_rest(engine, seconds=10):
    """The state once the view stands still over a few frames: a real key's
    release reaches the page a little after xdotool returns."""
    deadline = time.monotonic() + seconds
    last = engine.state()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = engine.state()
        if now["frames"] >= last["frames"] + 3:
            if (now["angles"], now["distance"]) == (last["angles"], last["distance"]):
                return now
            last = now
    raise AssertionError(f"the view did not come to rest: {last}")


def window_keys_turn_and_zoom(run):
    """?window: a held arrow turns the disc about its axis by the rate times the
    animation time, and only that; Page Up rolls it, the keypad's + zooms in;
    Delete brings back the start view."""
    engine = run.engine
    run.open("?window&seed=5")
    run.frames_after(3)
    # The keys go where the pointer is: no window manager gives focus.
    x, y = engine.viewport_on_screen()
    run.x("mousemove", x, y)
    run.x("click", 1)
    before = engine.state()
    run.x("keydown", "Left")
    time.sleep(0.6)
    run.x("keyup", "Left")
    held = view_at_rest(engine)
    turned = held["angles"][1] - before["angles"][1]
    animated = held["sceneMs"] - before["sceneMs"]
    check(0 < turned <= TURN_RATE * animated + 1e-3,
          f"Left held for 0.6 s turned the view by {turned} degrees in {animated} ms")
    check(turned >= TURN_RATE * 300, f"Left held for 0.6 s turned by only {turned} degrees")
    check(held["angles"][0] == 50 and held["angles"][2] == 0 and held["distance"] == 100,
          f"Left moved more than the Y angle: {held}")
    time.sleep(0.3)
    check(engine.state()["angles"][1] == held["angles"][1], "the view turned on after the release")

    run.x("keydown", "Prior", "KP_Add")
    time.sleep(0.3)
    run.x("keyup", "Prior", "KP_Add")
    moved = view_at_rest(engine)
    check(moved["angles"][2] < 0 and moved["distance"] < 100, f"Page Up and + did not act: {moved}")
    run.x("key", "Delete")
    run.frames_after(moved["frames"] + 1, 5)
    back = engine.state()
    check((back["angles"], back["distance"]) == START, f"Delete left the view at {back}")


def hidden_page_stands_still(run):
    """A hidden page draws and advances nothing; shown again, the disc goes on
    from where it was, without a jump."""
    engine = run.engine
    run.open("?window&seed=5")
    run.frames_after(3)
    engine.hide()
    engine.wait_for("document.visibilityState === 'hidden'", 5)
    hidden = engine.state()
    time.sleep(1.5)
    still_hidden = engine.state()
    check((still_hidden["frames"], still_hidden["sceneMs"]) == (hidden["frames"],
                                                               hidden["sceneMs"]),
          f"the hidden page went on: {hidden} then {still_hidden}")
    engine.show()
    engine.wait_for("document.visibilityState === 'visible'", 5)
    shown_at = time.monotonic()
    run.frames_after(hidden["frames"] + 2, 5)
    after = engine.state()
    waited = (time.monotonic() - shown_at) * 1000
    # The 1.5 s hidden are not in it: only the time since it showed, and a frame's.
    check(after["sceneMs"] - hidden["sceneMs"] <= waited + 100,
          f"{after['sceneMs'] - hidden['sceneMs']:.0f} ms of animation {waited:.0f} ms after "
          "the page showed again")


def without_webgl_the_message_is_seen(run):
    """Without WebGL the page starts and says why, where the eye sees it: lit
    text pixels inside the message's box on the screen, nothing of the stage."""
    engine = run.engine
    run.open("?seed=5")
    engine.wait_for("!document.getElementById('message').hidden", 10)
    text = engine.evaluate("document.getElementById('message').textContent")
    check("WebGL" in text, f"the message says {text!r}")
    check(engine.evaluate("document.getElementById('stage').hidden"), "the stage still shows")
    box = engine.evaluate("(r => [r.left, r.top, r.width, r.height].map(v => v * devicePixelRatio))"
                          "(document.getElementById('message').getBoundingClientRect())")
    shot = os.path.join(run.work, "message.png")
    engine.settle()
    engine.screenshot(shot)
    width, height, pixels = ppm(shot)
    left, top, right, bottom = (round(box[0]), round(box[1]), round(box[0] + box[2]),
                                round(box[1] + box[3]))
    inside = sum(max(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) > LIT
                 for y in range(max(top, 0), min(bottom, height))
                 for x in range(max(left, 0), min(right, width)))
    outside = sum(max(pixels[i:i + 3]) > LIT for i in range(0, len(pixels), 3)) - inside
    # A line of 16 px text lights some thousands of pixels.
    check(inside >= 500, f"{inside} lit pixels in the message's box {box}: it is not seen")
    check(outside == 0, f"{outside} lit pixels outside the message")
    # The browser may say so too (Firefox: "WebGL is currently disabled").
    told = engine.problems()
    check(all("webgl" in line.lower() for line in told), f"the page's problems: {told}")
    engine.forget()


def policy_holds_and_the_probe_hears_a_breach(run):
    """The running page breaks nothing of its content security policy (the
    checks' common end says so); a breach the check makes is heard, so that
    the silence means something."""
    engine = run.engine
    run.open("?window&seed=5")
    run.frames_after(3)
    check(engine.problems() == [], f"the page's problems: {engine.problems()}")
    engine.evaluate("(() => { var i = new Image(); i.src = 'http://192.0.2.1/x.png';"
                    " document.body.appendChild(i); return true; })()")
    engine.wait_for("orbivaneProbe.problems.length > 0", 5)
    heard = engine.evaluate("orbivaneProbe.problems")
    check(len(heard) == 1 and "img-src" in heard[0], f"the probe heard {heard}")
    engine.forget()


# (what, check, engine settings)
CHECKS = [
    ("still frames match the snapshot at a ratio of 1", still_frames_match_the_snapshot, {}),
    ("still frames match the snapshot at a ratio of 2", still_frames_match_the_snapshot,
     {"scale": 2}),
    ("the saver keeps a drift and ends on input", saver_keeps_a_drift_and_ends_on_input, {}),
    ("?window's keys turn and zoom the disc", window_keys_turn_and_zoom, {}),
    ("a hidden page stands still", hidden_page_stands_still, {}),
    ("without WebGL the message is seen", without_webgl_the_message_is_seen, {"webgl": False}),
    ("the policy holds and a breach is heard", policy_holds_and_the_probe_hears_a_breach, {}),
]


def main(name, page_dir, snapshot):
    programs, modules = NEEDS[name]
    needs.programs("Xvfb:xvfb", "xdotool:xdotool", "xwininfo:x11-utils", "convert:imagemagick",
                   *programs)
    needs.modules(*modules)
    needs.file(os.path.join(page_dir, "orbivane.wasm"), "build the web preset first")
    from browser import PageServer
    from engines import ENGINES

    failed = 0
    with tempfile.TemporaryDirectory(prefix="orbivane-web-") as work, \
            PageServer(page_dir, probe=True) as server:
        for what, case, settings in CHECKS:
            error = None
            started = time.monotonic()
            try:
                with ENGINES[name](**settings) as engine:
                    try:
                        case(Run(engine, server.base, work, snapshot))
                        problems = engine.problems()
                        if problems:
                            error = "the page's problems: " + " / ".join(problems)
                    except AssertionError as e:
                        error = str(e)
                        try:
                            error += f" (the page's state: {engine.state()})"
                        except Exception:
                            pass
            except AssertionError as e:
                error = error or str(e)
            took = time.monotonic() - started
            print(("ok" if error is None else "FAIL") + f": {name}: {what} ({took:.1f} s)" +
                  ("" if error is None else f": {error}"), flush=True)
            failed += error is not None
    print(f"{len(CHECKS) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in NEEDS:
        raise SystemExit(__doc__)
    sys.exit(main(*sys.argv[1:]))
