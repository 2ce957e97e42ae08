#!/usr/bin/env python3
"""Frames per second of the web page in headless Chromium (SwiftShader) at a
1024x768 viewport, at the default tube (90 x 90) and the largest (150 x 150),
next to a minimal WebGL page (minimal.html) that draws the same number of
vertices in one draw call with a trivial shader, in the same run. The pages
take turns for ROUNDS rounds of SECONDS each, after a second of warm-up, with
the frame rate uncapped; prints min/median/max per page and the ratio of the
medians, and exits 1 if the page reaches less than 0.8 of the minimal page.

    frame_rate.py PAGE_DIR [SECONDS [ROUNDS]]
"""
import os
import pathlib
import statistics
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tools"))
from headless_chromium import Chromium, StaticServer  # noqa: E402

UNCAPPED = ["--disable-gpu-vsync", "--disable-frame-rate-limit"]
GOAL = 0.8
# The page steps at the saver's pace (60 a second) unless ?delay=0 lets it draw every frame it can.
TUBES = [("default", "?delay=0", 90, 90), ("largest", "?x-res=150&y-res=150&delay=0", 150, 150)]


def vertices(points, rings):
    # The tube page's one draw call: rings - 1 strips of 2 * points + 2, joined by two vertices each.
    return (rings - 1) * (2 * points + 2) + 2 * (rings - 2)


def frames_per_second(browser, url, seconds):
    page = browser.open(url, 1024, 768)
    page.wait_for("window.faldune && faldune.frames > 0", 30)
    time.sleep(1)
    frames, start = page.evaluate("[faldune.frames, performance.now()]")
    time.sleep(seconds)
    frames_after, end = page.evaluate("[faldune.frames, performance.now()]")
    page.send("Page.close")
    return (frames_after - frames) * 1000 / (end - start)


def main():
    page_dir = pathlib.Path(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    load = os.getloadavg()[0]
    print(f"== web page in headless Chromium (SwiftShader), 1024x768, {os.cpu_count()} cores, load {load:.2f}, "
          f"{rounds} rounds of {seconds:g} s per page after 1 s of warm-up, frame rate uncapped")
    results = {}
    with StaticServer(page_dir) as tube_server, StaticServer(HERE) as floor_server, Chromium(UNCAPPED) as browser:
        for _ in range(rounds):
            for name, query, points, rings in TUBES:
                results.setdefault((name, "page"), []).append(
                    frames_per_second(browser, tube_server.url("index.html" + query), seconds))
                results.setdefault((name, "minimal"), []).append(
                    frames_per_second(browser, floor_server.url(f"minimal.html?points={points}&rings={rings}"), seconds))
    verdict = 0
    for name, _, points, rings in TUBES:
        print(f"-- {name} tube ({points} x {rings}, {vertices(points, rings)} vertices in one draw call)")
        for kind in ("page", "minimal"):
            rates = results[(name, kind)]
            print(f"   {kind:8} min {min(rates):6.1f}  median {statistics.median(rates):6.1f}  "
                  f"max {max(rates):6.1f} frames/s")
        ratio = statistics.median(results[(name, "page")]) / statistics.median(results[(name, "minimal")])
        reached = ratio >= GOAL
        verdict |= not reached
        print(f"   page / minimal: {ratio:.2f} ({'reaches' if reached else 'BELOW'} the goal of {GOAL})")
    return verdict


if __name__ == "__main__":
    sys.exit(main())
