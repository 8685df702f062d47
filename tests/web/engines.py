"""The three browser engines the page's tests run in, each in an X server of
its own (Xvfb), so that real input from xdotool reaches it as a user's does:

  chromium  Chromium, through the DevTools protocol (browser.py's DevTools)
  firefox   Firefox ESR, through Marionette, its own protocol (a small client here)
  webkit    WebKitGTK's MiniBrowser, through WebKitWebDriver (python3-selenium)

Each is an Engine: started at a CSS viewport size and devicePixelRatio, with
or without WebGL; then open(url), evaluate(js), screenshot(png), the browser's
own console lines and close(). The checks know nothing else of the engine.
Every engine draws on Mesa's software GL (Chromium on its own SwiftShader)
and runs with its own empty profile and no background traffic: the machine
has no network.
"""
import base64
import json
import os
import re
import select
import shutil
import socket
import subprocess
import tempfile
import time

from browser import DevTools

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
# The page has loaded: it runs, or it says why it cannot.
LOADED = ("typeof orbivane === 'object' && (orbivane.running ||"
          " !document.getElementById('message').hidden)")


def end(process, terminate=True, seconds=20):
    """Waits for a process we started to end (asked to, when `terminate`), then kills it."""
    if terminate:
        process.terminate()
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Display:
    """An Xvfb of its own (a free display number), and xdotool on it."""

    def __init__(self, width, height):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(write,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            if select.select([read], [], [], 0.5)[0]:
                chunk = os.read(read, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read)
        if not number.strip():
            self.process.kill()
            raise AssertionError("Xvfb gave no display")
        self.name = ":" + number.decode().strip()
        self.env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY",)}
        self.env["DISPLAY"] = self.name

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *map(str, args)], env=self.env, timeout=20,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        if done.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(map(str, args))}: {done.stdout.decode()}")
        return done.stdout.decode()

    def root(self):
        found = subprocess.run(["xwininfo", "-root"], env=self.env, stdout=subprocess.PIPE,
                               timeout=20, check=True).stdout.decode()
        return int(re.search(r"Window id: (0x[0-9a-f]+)", found).group(1), 16)

    def close(self):
        end(self.process)


class Engine:
    """One browser with one page at a CSS viewport of width x height."""

    name = ""

    def __init__(self, width=1280, height=720, scale=1, webgl=True):
        self.width, self.height, self.scale, self.webgl = width, height, scale, webgl
        self.work = tempfile.mkdtemp(prefix=f"orbivane-{self.name}-")
        self.log_path = os.path.join(self.work, "browser.log")
        # Room for the viewport in device pixels and the browser's toolbars.
        self.display = Display(width * scale + 64, (height + 200) * scale)
        try:
            self.start()
            self.fit_viewport()
        except BaseException:
            self.close()
            raise

    # What each engine does its own way.
    def start(self):
        raise NotImplementedError

    def navigate(self, url):
        raise NotImplementedError

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page."""
        raise NotImplementedError

    def screenshot(self, path):
        """The viewport as a PNG, in device pixels."""
        raise NotImplementedError

    def stop(self):
        raise NotImplementedError

    def browser_log(self):
        if not os.path.exists(self.log_path):
            return ""
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    # What all share.
    def open(self, url, ready=LOADED, seconds=30):
        self.navigate(url)
        self.wait_for(ready, seconds)

    def wait_for(self, expression, seconds):
        deadline = time.monotonic() + seconds
        while True:
            try:
                if self.evaluate(expression):
                    return
            except AssertionError as e:
                # A page on its way to another address answers nothing yet.
                if not re.search(r"navigat|context|undefined|not defined|null|reading", str(e),
                                 re.I):
                    raise
            if time.monotonic() > deadline:
                raise AssertionError(f"{self.name}: not within {seconds} s: {expression}")
            time.sleep(0.05)

    def state(self):
        return self.evaluate("orbivane.state()")

    def window(self):
        """The browser's window: the largest one shown on its display."""
        best = None
        root = self.display.root()
        for line in self.display.xdotool("search", "--maxdepth", 1, "--onlyvisible", "--name",
                                         "").split():
            if int(line) == root:
                continue
            geometry = self.display.xdotool("getwindowgeometry", "--shell", line)
            size = dict(item.split("=") for item in geometry.split())
            area = int(size["WIDTH"]) * int(size["HEIGHT"])
            if best is None or area > best[0]:
                best = (area, line, int(size["WIDTH"]), int(size["HEIGHT"]))
        if best is None:
            raise AssertionError(f"{self.name} shows no window")
        return best[1:]

    def fit_viewport(self):
        """The window made as big as the toolbars and the viewport wanted, in
        the screen's (device) pixels: a toolbar may be a fraction of a CSS
        pixel high (Firefox's at a ratio of 2)."""
        want = (self.width * self.scale, self.height * self.scale)
        for _ in range(5):
            box = self.evaluate("(v => [v.width * devicePixelRatio, v.height * devicePixelRatio])"
                                "(visualViewport)")
            have = tuple(round(v) for v in box)
            if have == want:
                return
            window, width, height = self.window()
            self.display.xdotool("windowsize", window, width + want[0] - have[0],
                                 height + want[1] - have[1])
            time.sleep(0.3)
        raise AssertionError(f"{self.name}: the viewport stays {have}, not {want} device pixels")

    def viewport_on_screen(self):
        """Where the viewport's middle is on the X screen, in device pixels."""
        x, y = self.evaluate(
            "[screenX + (outerWidth - innerWidth) / 2 + innerWidth / 2,"
            " screenY + (outerHeight - innerHeight) + innerHeight / 2]")
        return round(x * self.scale), round(y * self.scale)

    def hide(self):
        """The page hidden as a minimised window hides it: the window unmapped."""
        self.hidden_window = self.window()[0]
        self.display.xdotool("windowunmap", "--sync", self.hidden_window)

    def show(self):
        self.display.xdotool("windowmap", "--sync", self.hidden_window)

    def processes(self):
        """The browser's processes and its X server's, for their CPU time."""
        children = {}
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, ValueError):
                continue
        found, todo = [self.display.process.pid], [self.root_process().pid]
        while todo:
            pid = todo.pop()
            found.append(pid)
            todo += children.get(pid, [])
        return found

    def cpu_seconds(self):
        """The CPU time the browser and its X server have taken so far."""
        total = 0
        for pid in self.processes():
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                total += int(fields[11]) + int(fields[12])
            except (OSError, ValueError):
                continue
        return total / os.sysconf("SC_CLK_TCK")

    def problems(self):
        """What the page's probe heard, and the errors and warnings the browser
        logged of the page, since the last forget()."""
        heard = self.evaluate("window.orbivaneProbe ? orbivaneProbe.problems : ['no probe']")
        return list(heard) + self.console_problems()[getattr(self, "forgotten", 0):]

    def forget(self):
        """The problems so far were a check's own doing."""
        self.evaluate("(orbivaneProbe.problems.length = 0, true)")
        self.forgotten = len(self.console_problems())

    def settle(self):
        """Two of the browser's frames, so that what the page drew is on the screen."""
        self.evaluate("new Promise(done => requestAnimationFrame(() =>"
                      " requestAnimationFrame(() => done(true))))")

    def console_problems(self):
        return []

    def close(self):
        try:
            if getattr(self, "started", False):
                self.stop()
        finally:
            self.final_log = self.browser_log()
            self.display.close()
            shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Chromium(Engine):
    name = "chromium"

    def start(self):
        flags = [f"--force-device-scale-factor={self.scale}", "--window-position=0,0"]
        if not self.webgl:
            flags.append("--disable-webgl")
        self.tools = DevTools(None, self.width, self.height + 100, flags=flags, headless=False,
                              env=self.display.env)
        self.log_path = self.tools.log_path
        self.started = True
        self.tools.call("Log.enable")

    def root_process(self):
        return self.tools.process

    def navigate(self, url):
        self.tools.call("Page.navigate", url=url)

    def evaluate(self, expression):
        return self.tools.evaluate(expression)

    def screenshot(self, path):
        self.tools.screenshot(path)


    # Chromium keeps the page of an unmapped window visible: another tab in
    # front hides it, as a user's switch of tabs does.
    def hide(self):
        self.front_tab = self.tools.call("Target.createTarget", url="about:blank")["targetId"]

    def show(self):
        self.tools.call("Target.closeTarget", targetId=self.front_tab)

    def console_problems(self):
        found = []
        for event in self.tools.events:
            params = event.get("params", {})
            if event.get("method") == "Log.entryAdded":
                entry = params["entry"]
                if entry["level"] in ("error", "warning"):
                    found.append(f"log {entry['level']}: {entry['text']}")
            elif event.get("method") == "Runtime.exceptionThrown":
                found.append("exception: " + json.dumps(params["exceptionDetails"])[:300])
        return found

    def stop(self):
        self.tools.close()


class Marionette:
    """Firefox's remote protocol: length-prefixed JSON over TCP,
    [0, id, command, parameters] asked, [1, id, error, result] answered."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.buffer = b""
        self.next_id = 0
        hello = self._read()
        if hello.get("marionetteProtocol") != 3:
            raise AssertionError(f"Marionette said {hello}")

    def _read(self):
        while b":" not in self.buffer:
            self._more()
        length, rest = self.buffer.split(b":", 1)
        self.buffer = rest
        while len(self.buffer) < int(length):
            self._more()
        message, self.buffer = self.buffer[:int(length)], self.buffer[int(length):]
        return json.loads(message)

    def _more(self):
        chunk = self.socket.recv(1 << 16)
        if not chunk:
            raise AssertionError("Firefox closed Marionette's connection")
        self.buffer += chunk

    def call(self, command, **parameters):
        self.next_id += 1
        data = json.dumps([0, self.next_id, command, parameters]).encode()
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            message = self._read()
            if message[0] == 1 and message[1] == self.next_id:
                if message[2]:
                    raise AssertionError(f"{command}: {message[2]}")
                return message[3]

    def close(self):
        self.socket.close()


class Firefox(Engine):
    name = "firefox"
    # Nothing of its own on the network, no first-run pages; console messages
    # go to its standard output, where the log is read.
    PREFS = {
        "marionette.port": 0,
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.aboutwelcome.enabled": False,
        "app.update.disabledForTesting": True,
        "app.normandy.enabled": False,
        "browser.safebrowsing.malware.enabled": False,
        "browser.safebrowsing.phishing.enabled": False,
        "browser.safebrowsing.downloads.enabled": False,
        "browser.safebrowsing.update.enabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "datareporting.healthreport.uploadEnabled": False,
        "toolkit.telemetry.enabled": False,
        "extensions.update.enabled": False,
        "extensions.getAddons.cache.enabled": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        "network.dns.disablePrefetch": True,
        "network.prefetch-next": False,
        "services.settings.server": "data:,",
        "messaging-system.rsexperimentloader.enabled": False,
        "devtools.console.stdout.content": True,
        "devtools.console.stdout.chrome": False,
    }

    def start(self):
        profile = os.path.join(self.work, "profile")
        os.makedirs(profile)
        prefs = dict(self.PREFS)
        prefs["layout.css.devPixelsPerPx"] = f"{self.scale:.1f}"
        prefs["webgl.disabled"] = not self.webgl
        with open(os.path.join(profile, "user.js"), "w") as f:
            for name, value in prefs.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.log = open(self.log_path, "wb")
        env = {k: v for k, v in self.display.env.items() if k != "MOZ_HEADLESS"}
        self.process = subprocess.Popen(
            ["firefox-esr", "--marionette", "--no-remote", "--new-instance", "--profile", profile,
             "about:blank"], env=env, stdin=subprocess.DEVNULL, stdout=self.log,
            stderr=subprocess.STDOUT)
        self.started = True
        active = os.path.join(profile, "MarionetteActivePort")
        deadline = time.monotonic() + 60
        while not (os.path.exists(active) and open(active).read().strip()):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("Firefox gave no Marionette port:\n" + self.browser_log())
            time.sleep(0.1)
        self.client = Marionette(int(open(active).read().strip()))
        self.client.call("WebDriver:NewSession", capabilities={})

    def root_process(self):
        return self.process

    def navigate(self, url):
        self.client.call("WebDriver:Navigate", url=url)

    def evaluate(self, expression):
        return self.client.call("WebDriver:ExecuteScript", script=f"return ({expression});",
                                args=[])["value"]

    def screenshot(self, path):
        data = self.client.call("WebDriver:TakeScreenshot", full=False, hash=False)["value"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def console_problems(self):
        # What it reports of the page ("JavaScript error: URL, line N: ...",
        # WebGL's and the policy's warnings among them); the page's own
        # console calls are the probe's, and "console.error: ..." lines are
        # as much Firefox's own (its remote settings, offline here).
        return [line for line in self.browser_log().splitlines()
                if re.match(r"JavaScript (error|warning)", line.strip())]

    def stop(self):
        try:
            self.client.call("Marionette:Quit", flags=["eForceQuit"])
            self.client.close()
        except Exception:
            pass
        end(self.process, terminate=False)
        self.log.close()


class WebKit(Engine):
    name = "webkit"

    def start(self):
        from selenium import webdriver  # python3-selenium
        from selenium.webdriver.webkitgtk.options import Options

        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        env = dict(self.display.env, GDK_SCALE=str(self.scale), GDK_BACKEND="x11")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(["WebKitWebDriver", f"--port={port}"], env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.started = True
        options = Options()
        options.binary_location = MINIBROWSER
        # Its console to its standard output; no DNS prefetching, its only traffic of its own.
        for argument in ("--automation", "--enable-write-console-messages-to-stdout=true",
                         "--enable-dns-prefetching=false",
                         f"--enable-webgl={'true' if self.webgl else 'false'}"):
            options.add_argument(argument)
        deadline = time.monotonic() + 30
        while True:
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=1):
                    break
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise AssertionError("WebKitWebDriver did not listen:\n" + self.browser_log())
                time.sleep(0.1)
        self.driver = webdriver.Remote(f"http://127.0.0.1:{port}", options=options)

    def root_process(self):
        return self.process

    def navigate(self, url):
        self.driver.get(url)

    def evaluate(self, expression):
        from selenium.common.exceptions import WebDriverException

        try:
            return self.driver.execute_script(f"return ({expression});")
        except WebDriverException as e:
            raise AssertionError(f"{expression}: {e.msg}") from None

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(self.driver.get_screenshot_as_png())

    def console_problems(self):
        # MiniBrowser writes the page's console as "CONSOLE <source> <level> ...".
        return [line for line in self.browser_log().splitlines()
                if line.startswith("CONSOLE") and re.search(r"\b(ERROR|WARN)", line)]

    def stop(self):
        try:
            self.driver.quit()
        except Exception:
            pass
        end(self.process)
        self.log.close()


ENGINES = {engine.name: engine for engine in (Chromium, Firefox, WebKit)}
