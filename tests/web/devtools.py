"""A small driver for Debian's headless Chromium over the DevTools protocol on a pipe: open a page,
evaluate script in it, send touch, mouse and key events, take screenshots. Standard library only."""
import base64
import json
import os
import select
import shutil
import subprocess
import tempfile
import time


class BrowserError(RuntimeError):
    pass


# What the browser answers a script question put to a page that is going away.
PAGE_CHANGING = ("Inspected target navigated or closed", "Execution context was destroyed",
                 "Cannot find context with specified id")


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with one page; commands go to that page's session."""

    def __init__(self, width, height, extra_flags=()):
        executable = find_chromium()
        if not executable:
            raise BrowserError("chromium is not installed (scripts/setup --web installs it)")
        self.profile = tempfile.mkdtemp(prefix="gridlot_chromium_")
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        flags = [
            executable, "--headless=new", "--no-sandbox", "--remote-debugging-pipe",
            "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-first-run",
            "--no-default-browser-check", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
            "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
            f"--user-data-dir={self.profile}", f"--window-size={width},{height}", *extra_flags,
            "about:blank",
        ]

        def give_pipes():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.log_file = open(os.path.join(self.profile, "chromium.log"), "w+")
        self.process = subprocess.Popen(flags, pass_fds=(3, 4), preexec_fn=give_pipes,
                                        stdout=self.log_file, stderr=subprocess.STDOUT)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._buffer = b""
        self.events = []
        self.console = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next((t for t in targets if t["type"] == "page"), None)
        if page is None:
            page = {"targetId": self.call("Target.createTarget", url="about:blank")["targetId"]}
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")
        self.page("Emulation.setFocusEmulationEnabled", enabled=True)
        self.page("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)
        self.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    # --- protocol -------------------------------------------------------------------------------
    def _send(self, message):
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")

    def _receive(self, timeout):
        while b"\0" not in self._buffer:
            ready, _, _ = select.select([self._from_browser], [], [], timeout)
            if not ready:
                return None
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise BrowserError("chromium closed its pipe:\n" + self.chromium_log())
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _dispatch_event(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            parts = [str(a.get("value", a.get("description", ""))) for a in message["params"]["args"]]
            self.console.append(" ".join(parts))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))
        else:
            self.events.append(message)

    def call(self, method, session=None, timeout=60, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self._send(message)
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            reply = self._receive(max(0.0, left)) if left > 0 else None
            if reply is None:
                raise BrowserError(f"{method}: no answer within {timeout} s")
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise BrowserError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            self._dispatch_event(reply)

    def page(self, method, timeout=60, **params):
        return self.call(method, session=self.session, timeout=timeout, **params)

    # --- page -----------------------------------------------------------------------------------
    def navigate(self, url):
        self.page("Page.navigate", url=url)

    def reload(self):
        self.page("Page.reload", ignoreCache=True)

    def evaluate(self, expression, timeout=60):
        """The value of a script expression in the page (promises awaited)."""
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True,
                           timeout=timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise BrowserError(f"{expression!r} threw: "
                               + details.get("exception", {}).get("description", details.get("text", "")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        """Polls a script expression until it is truthy; its value."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(expression)
            except BrowserError as error:
                # A page being reloaded drops the script context the question was put to; on a
                # slow machine that can last several polls. Ask the new page next time.
                if not any(gone in str(error) for gone in PAGE_CHANGING):
                    raise
                value = None
            if value:
                return value
            self.pump(0.1)
        raise BrowserError(f"{what}: not within {timeout} s\n" + "\n".join(self.console[-30:]))

    def pump(self, seconds):
        """Lets time pass while keeping the browser's events read."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            message = self._receive(left)
            if message is not None:
                self._dispatch_event(message)

    def screenshot_png(self):
        return base64.b64decode(self.page("Page.captureScreenshot", format="png")["data"])

    # --- input ----------------------------------------------------------------------------------
    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.page("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.pump(0.1)
        self.touch("touchEnd", x, y)

    def swipe(self, start, offset, steps=4, step_seconds=0.05):
        self.touch("touchStart", *start)
        for step in range(1, steps + 1):
            self.pump(step_seconds)
            self.touch("touchMove", start[0] + offset[0] * step / steps, start[1] + offset[1] * step / steps)
        self.pump(step_seconds)
        self.touch("touchEnd", start[0] + offset[0], start[1] + offset[1])

    def key(self, key, code, key_code):
        for kind in ("rawKeyDown", "keyUp"):
            self.page("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code)

    # --- end ------------------------------------------------------------------------------------
    def chromium_log(self):
        self.log_file.flush()
        self.log_file.seek(0)
        return self.log_file.read()[-4000:]

    def close(self):
        if self.process.poll() is None:
            try:
                self.call("Browser.close", timeout=10)
                self.process.wait(timeout=10)
            except (BrowserError, OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        self.log_file.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
