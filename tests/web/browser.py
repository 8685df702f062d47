"""Chromium for the page's tests, and the page served on 127.0.0.1 (with
the tests' probe, probe.js, where asked): the DevTools protocol, headless or
in an X server, and the check that the browser logged no WebGL error or
warning.

Chromium runs with software WebGL (SwiftShader through ANGLE), its own empty
profile, and none of its background traffic: the machine has no network.
"""
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "needs"))
import needs  # noqa: E402

# What Chromium logs of WebGL: its own console messages ("WebGL: INVALID_ENUM",
# "[.WebGL-...]GL_INVALID_OPERATION", "RENDER WARNING") and the GPU process'.
WEBGL_PROBLEM = re.compile(r"webgl|GL_INVALID|RENDER WARNING|GL Driver Message", re.I)


def needs_page(page_dir):
    """What a test of the page needs: the web preset's build of it, Chromium
    and its DevTools socket, and ImageMagick for the screenshots."""
    needs.file(os.path.join(page_dir, "orbivane.wasm"), "build the web preset first")
    if not os.environ.get("ORBIVANE_CHROMIUM"):
        needs.programs("chromium:chromium")
    needs.programs("convert:imagemagick")
    needs.modules("websocket:python3-websocket")


def chromium_path():
    return os.environ.get("ORBIVANE_CHROMIUM") or shutil.which("chromium")


def base_flags(profile, headless=True):
    flags = [
        *(["--headless=new"] if headless else []),
        "--use-gl=angle",
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-extensions",
        "--user-data-dir=" + profile,
        "--enable-logging=stderr",
        "--v=0",
    ]
    # Chromium's sandbox will not start as root; our users are not.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


def webgl_problems(log):
    """The console's and GPU process' lines about WebGL in a Chromium log."""
    return [line for line in log.splitlines() if "CONSOLE" in line and WEBGL_PROBLEM.search(line)
            or "gpu" in line.lower() and WEBGL_PROBLEM.search(line)]


PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "probe.js")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """The page's files; with `probe`, index.html loads probe.js first."""

    probe = False

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if self.probe and path == "/probe.js":
            with open(PROBE, "rb") as f:
                return self._send(f.read(), "text/javascript")
        if self.probe and path in ("/", "/index.html"):
            with open(os.path.join(self.directory, "index.html"), "rb") as f:
                page = f.read()
            first = b'<script src="page.js">'
            if first not in page:
                raise AssertionError("index.html no longer loads page.js first")
            return self._send(page.replace(first, b'<script src="probe.js"></script>\n' + first),
                              "text/html")
        return super().do_GET()

    def _send(self, data, kind):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


class PageServer:
    """The page's folder on 127.0.0.1 at a free port, served from a thread;
    with `probe`, the page carries the tests' ear (probe.js)."""

    def __init__(self, folder, probe=False):
        handler = functools.partial(type("Handler", (QuietHandler,), {"probe": probe}),
                                    directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class DevTools:
    """One Chromium with one page, driven through the DevTools protocol."""

    def __init__(self, url, width=1280, height=720, flags=(), ready="orbivane.running",
                 headless=True, env=None):
        import websocket  # python3-websocket

        self.profile = tempfile.mkdtemp(prefix="orbivane-chromium-")
        self.log_path = os.path.join(self.profile, "chromium.log")
        self.log_file = open(self.log_path, "wb")
        command = [chromium_path(), *base_flags(self.profile, headless),
                   "--remote-debugging-port=0", f"--window-size={width},{height}", *flags,
                   "about:blank"]
        self.process = subprocess.Popen(command, stdout=self.log_file, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL, env=env)
        try:
            port = self._port()
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as r:
                pages = [t for t in json.load(r) if t["type"] == "page"]
            self.socket = websocket.create_connection(pages[0]["webSocketDebuggerUrl"],
                                                      timeout=30)
            self.next_id = 0
            self.events = []
            self.call("Page.enable")
            self.call("Runtime.enable")
            # Without an address, the caller navigates.
            if url is not None:
                self.call("Page.navigate", url=url)
                self.wait_for(f"typeof orbivane === 'object' && {ready}", 30)
        except BaseException:
            self.close()
            raise

    def _port(self):
        active = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise AssertionError("chromium ended at start:\n" + self.log())
            if os.path.exists(active):
                with open(active) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            time.sleep(0.05)
        raise AssertionError("chromium gave no DevTools port")

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.socket.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise AssertionError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise AssertionError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def state(self):
        return self.evaluate("orbivane.state()")

    def wait_for(self, expression, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return
            except AssertionError as e:
                # A page on its way to another address answers nothing yet.
                if "navigated" not in str(e) and "context" not in str(e).lower():
                    raise
            time.sleep(0.05)
        raise AssertionError(f"not within {seconds} s: {expression}")

    def key(self, code, key, down=True, key_code=0):
        self.call("Input.dispatchKeyEvent", type="keyDown" if down else "keyUp", code=code,
                  key=key, windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def screenshot(self, path):
        import base64

        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def log(self):
        self.log_file.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def close(self):
        try:
            if getattr(self, "socket", None):
                try:
                    self.call("Browser.close")
                except Exception:
                    pass
                self.socket.close()
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        finally:
            self.log_file.close()
            self.final_log = open(self.log_path, "rb").read().decode(errors="replace")
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
