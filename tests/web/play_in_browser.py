#!/usr/bin/env python3
"""Plays the built web page in headless Chromium as a player on a phone would: serves the page on
127.0.0.1, loads it, waits for the first frame, taps the home screen, swipes a car with touch
events, hides the page (which pauses and stores the game) and reloads it. Writes what it saw
into --out: screenshots (home.png, before.png, after.png, reloaded.png), the stored player data
folder before and after the reload (stored/, reloaded/) and figures.json (load to first frame,
frame times). A corrupt record is then stored and the page loaded once more (corrupt/).

With --benchmark it instead loads the page with the address query given (?level=FILE&start
plays a level at once) and reports the frame figures over --seconds as JSON."""
import argparse
import base64
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, BrowserError  # noqa: E402

WIDTH, HEIGHT = 540, 960
SETTLE_SECONDS = 3.0

FIRST_FRAME = "window.Module && Module.gridlot && Module.gridlot.firstFrameAt"
# The page's figures once the game drew its first frame.
FIGURES = "JSON.stringify(Module.gridlot)"
STORED = "!Module.gridlot.writing() && Module.gridlot.writesDone"


def start_server(site):
    server = subprocess.Popen(
        [sys.executable, os.path.join(os.path.dirname(__file__), "..", "..", "web", "serve.py"),
         "--root", site, "--port", "0", "--quiet"],
        stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if "http://" not in line:
        server.kill()
        raise BrowserError("the page server did not start: " + line)
    return server, line.split("http://", 1)[1].strip()


def save(path, data):
    with open(path, "wb") as file:
        file.write(data)


def copy_data_folder(browser, folder):
    """The page's /data files, as IndexedDB gave them back, into `folder`."""
    os.makedirs(folder, exist_ok=True)
    files = browser.evaluate("""(() => {
      const out = {};
      for (const name of FS.readdir('/data')) {
        if (name === '.' || name === '..') continue;
        const path = '/data/' + name;
        if (!FS.isFile(FS.stat(path).mode)) continue;
        const bytes = FS.readFile(path);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        out[name] = btoa(text);
      }
      return out;
    })()""")
    for name, data in files.items():
        save(os.path.join(folder, name), base64.b64decode(data))
    return sorted(files)


def hide_page(browser):
    """Reports the page hidden, as switching tabs or locking the phone does, and back."""
    browser.evaluate("""(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
      document.dispatchEvent(new Event('visibilitychange'));
      return true;
    })()""")


def load(browser, url):
    started = time.monotonic()
    browser.navigate(url)
    browser.wait_for(FIRST_FRAME, 120, "the first frame")
    return time.monotonic() - started, json.loads(browser.evaluate(FIGURES))


def reload(browser, what):
    """Reloads and waits for the new page's first frame (not the old page's)."""
    browser.evaluate("window.gridlotOldPage = true")
    browser.reload()
    browser.wait_for(f"!window.gridlotOldPage && {FIRST_FRAME}", 120, what)


def settle(browser):
    """Lets SETTLE_SECONDS of game time pass (a slow machine draws fewer, capped frames)."""
    start = browser.evaluate("Module.gridlot.gameSeconds")
    browser.pump(SETTLE_SECONDS)
    browser.wait_for(f"Module.gridlot.gameSeconds >= {start + SETTLE_SECONDS}", 120, "the game's time to pass")


def write_back_and_wait(browser):
    before = browser.evaluate("Module.gridlot.writesDone")
    browser.evaluate("Module.gridlotWriteBack(), true")
    browser.wait_for(f"!Module.gridlot.writing() && Module.gridlot.writesDone > {before}", 30, "the stored data")


def play(arguments):
    out = arguments.out
    os.makedirs(out, exist_ok=True)
    press = [float(v) for v in arguments.press.split(",")]
    drag = [float(v) for v in arguments.drag.split(",")]
    figures = {}
    server, host = start_server(arguments.site)
    try:
        with Browser(WIDTH, HEIGHT) as browser:
            try:
                url = f"http://{host}/"
                seconds, page = load(browser, url)
                figures["firstFrameMilliseconds"] = page["firstFrameAt"]
                figures["loadSeconds"] = seconds
                settle(browser)
                save(os.path.join(out, "home.png"), browser.screenshot_png())
                # A fresh game opens with the day's reward: the back key takes it.
                browser.key("Escape", "Escape", 27)
                settle(browser)

                browser.tap(WIDTH / 2, HEIGHT / 2)
                settle(browser)
                save(os.path.join(out, "before.png"), browser.screenshot_png())
                browser.swipe(press, drag)
                settle(browser)
                save(os.path.join(out, "after.png"), browser.screenshot_png())
                figures["playing"] = json.loads(browser.evaluate(FIGURES))

                # Hidden, the game pauses and saves; the page stores the folder at once.
                writes = browser.evaluate("Module.gridlot.writesDone")
                hide_page(browser)
                browser.wait_for(f"!Module.gridlot.writing() && Module.gridlot.writesDone > {writes}", 30,
                                 "the data stored when the page was hidden")
                copy_data_folder(browser, os.path.join(out, "stored"))

                reload(browser, "the first frame after the reload")
                settle(browser)
                save(os.path.join(out, "reloaded.png"), browser.screenshot_png())
                copy_data_folder(browser, os.path.join(out, "reloaded"))

                # A record that cannot be read, stored as if an older build had left it.
                if arguments.corrupt:
                    with open(arguments.corrupt, "rb") as file:
                        corrupt = base64.b64encode(file.read()).decode()
                    browser.evaluate(f"""(() => {{
                      const text = atob('{corrupt}');
                      const bytes = new Uint8Array(text.length);
                      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
                      Module.pauseMainLoop();
                      FS.writeFile('/data/prefs.sqlite3', bytes);
                      return true;
                    }})()""")
                    write_back_and_wait(browser)
                    reload(browser, "the first frame with a corrupt record")
                    settle(browser)
                    write_back_and_wait(browser)
                    save(os.path.join(out, "corrupt.png"), browser.screenshot_png())
                    copy_data_folder(browser, os.path.join(out, "corrupt"))
            finally:
                with open(os.path.join(out, "console.log"), "w") as log:
                    log.write("\n".join(browser.console))
    finally:
        server.kill()
        server.wait()
    with open(os.path.join(out, "figures.json"), "w") as file:
        json.dump(figures, file, indent=2)
    print(json.dumps(figures))


def benchmark(arguments):
    server, host = start_server(arguments.site)
    try:
        with Browser(WIDTH, HEIGHT) as browser:
            seconds, page = load(browser, f"http://{host}/{arguments.query}")
            browser.pump(SETTLE_SECONDS)
            start = json.loads(browser.evaluate(FIGURES))
            browser.pump(arguments.seconds)
            end = json.loads(browser.evaluate(FIGURES))
            frames = end["frames"] - start["frames"]
            cpu = (end["meanFrameMs"] * end["frames"] - start["meanFrameMs"] * start["frames"]) / max(1, frames)
            draw = (end["meanDrawMs"] * end["frames"] - start["meanDrawMs"] * start["frames"]) / max(1, frames)
            print(json.dumps({"firstFrameMilliseconds": page["firstFrameAt"], "frames": frames,
                              "framesPerSecond": frames / arguments.seconds, "meanFrameMilliseconds": cpu,
                              "meanDrawMilliseconds": draw}))
    finally:
        server.kill()
        server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True, help="the built page's folder (build/web/site)")
    parser.add_argument("--out", help="where the screenshots, stored data and figures go")
    parser.add_argument("--press", help="x,y in page pixels (y down) where the swipe starts")
    parser.add_argument("--drag", help="dx,dy of the swipe in page pixels")
    parser.add_argument("--corrupt", help="a prefs.sqlite3 whose record cannot be read")
    parser.add_argument("--benchmark", action="store_true")
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--query", default="", help="the page address's query, as ?level=FILE&start")
    arguments = parser.parse_args()
    if not os.path.isfile(os.path.join(arguments.site, "index.html")):
        sys.exit(f"play_in_browser: no built page in {arguments.site} (scripts/web --build-only)")
    try:
        if arguments.benchmark:
            benchmark(arguments)
        else:
            if not (arguments.out and arguments.press and arguments.drag):
                sys.exit("play_in_browser: --out, --press and --drag are needed")
            play(arguments)
    except BrowserError as error:
        sys.exit(f"play_in_browser: {error}")


if __name__ == "__main__":
    main()
