#!/usr/bin/env python3
"""Page load to first frame and frame time of the web page in headless Chromium against the
native game, in one run, on the largest shipped level (most cars and obstacles) in play at
540 x 960: the native `gridlot play --level ... --start` in Xvfb, then the page with
?level=...&start. Both draw in software here (Mesa's llvmpipe natively, SwiftShader in
Chromium's GPU process). Native frame time is a frame's time with its swap, which waits for the
drawing; the page hands its drawing to the GPU process, so its own CPU time per frame says how
busy the game's thread is and the time between shown frames is what compares with native.

The hint search's timing program (bench/web/hint_timing.cpp) runs natively and in wasm under
node first: the hint runs inline on the page's thread and must answer within a frame.

    bench/web/web_vs_native.py [--native build/release/src/main/gridlot] [--seconds 10]
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys

root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def largest_level():
    best = None
    for path in glob.glob(os.path.join(root, "assets", "levels", "**", "*.json"), recursive=True):
        with open(path) as file:
            level = json.load(file)
        if not isinstance(level, dict) or "movableObjects" not in level:
            continue
        size = len(level["movableObjects"]) + len(level.get("obstacles") or [])
        if best is None or size > best[0]:
            best = (size, os.path.relpath(path, os.path.join(root, "assets")))
    return best


def native(executable, level, frames):
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", executable, "play", "--window", "540x960",
               "--assets", os.path.join(root, "assets"), "--data-dir", "/tmp/gridlot_bench_native",
               "--level", os.path.join(root, "assets", level), "--start", "--frames", str(frames), "--no-vsync"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    output = subprocess.run(command, capture_output=True, text=True, env=env, check=True).stderr
    found = re.search(r"first frame after ([\d.]+) ms, ([\d.]+) ms per frame \(drawing ([\d.]+) ms\)", output)
    if not found:
        sys.exit("web_vs_native: no frame figures from the native game:\n" + output)
    return {"firstFrameMilliseconds": float(found[1]), "meanFrameMilliseconds": float(found[2]),
            "meanDrawMilliseconds": float(found[3])}


def web(site, level, seconds):
    command = [sys.executable, os.path.join(root, "tests", "web", "play_in_browser.py"), "--site", site,
               "--benchmark", "--seconds", str(seconds), "--query", f"?level={level}&start"]
    output = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return json.loads(output.strip().splitlines()[-1])


def hint_timings(native_program, web_program):
    """The hint request's median microseconds from the same program, native and in wasm (node)."""
    assets = os.path.join(root, "assets")
    native_output = subprocess.run([native_program, assets], capture_output=True, text=True, check=True).stdout
    # This toolchain's loader would fetch the wasm with node's fetch, which takes no file paths.
    web_output = subprocess.run(["node", "--no-experimental-fetch", "--experimental-wasm-return_call", web_program,
                                 assets], capture_output=True, text=True, check=True).stdout
    return json.loads(native_output.strip().splitlines()[-1]), json.loads(web_output.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native", default=os.path.join(root, "build", "release", "src", "main", "gridlot"))
    parser.add_argument("--site", default=os.path.join(root, "build", "web", "site"))
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--native-hint", default=os.path.join(root, "build", "dev", "bench", "web", "hint_timing"))
    parser.add_argument("--web-hint", default=os.path.join(root, "build", "web", "game", "bench", "hint_timing.js"))
    arguments = parser.parse_args()
    native_hint, web_hint = hint_timings(arguments.native_hint, arguments.web_hint)
    print(f"hint request, largest level: native {native_hint['largestLevelMicroseconds']:.1f} us, "
          f"wasm {web_hint['largestLevelMicroseconds']:.1f} us; crowded lot without a plan: native "
          f"{native_hint['crowdedNoPlanMicroseconds']:.1f} us, wasm {web_hint['crowdedNoPlanMicroseconds']:.1f} us")
    size, level = largest_level()
    print(f"level {level} ({size} cars and obstacles), 540 x 960, 4x MSAA")
    native_figures = native(arguments.native, level, int(arguments.seconds * 60))
    web_figures = web(arguments.site, level, arguments.seconds)
    interval = 1000.0 / max(web_figures["framesPerSecond"], 1e-9)
    print(f"native  first frame {native_figures['firstFrameMilliseconds']:7.1f} ms (from process start)   "
          f"frame {native_figures['meanFrameMilliseconds']:6.2f} ms (drawing {native_figures['meanDrawMilliseconds']:.2f} ms)")
    print(f"web     first frame {web_figures['firstFrameMilliseconds']:7.1f} ms (from navigation)      "
          f"frame {interval:6.2f} ms between shown frames ({web_figures['framesPerSecond']:.1f}/s), "
          f"game thread {web_figures['meanFrameMilliseconds']:.2f} ms (drawing {web_figures['meanDrawMilliseconds']:.2f} ms)")
    print(f"web/native: first frame {web_figures['firstFrameMilliseconds'] / native_figures['firstFrameMilliseconds']:.2f}x, "
          f"frame time {interval / native_figures['meanFrameMilliseconds']:.2f}x")


if __name__ == "__main__":
    main()
