#!/usr/bin/env python3
"""Frames per second of the web page in headless Chromium (SwiftShader) at a
1024x768 viewport, at 1 and 2 device pixels per CSS pixel, at the default tube
(90 x 90) and the largest (150 x 150), next to a minimal WebGL page
(minimal.html) that draws the same number of vertices in one draw call with a
trivial shader onto a surface sized as the page sizes its own, in the same run.
The pages take turns for ROUNDS rounds of SECONDS each, after a second of
warm-up, with the frame rate uncapped; prints min/median/max per page and the
ratio of the medians, and exits 1 if the page reaches less than 0.9 of the
minimal page anywhere. Beside it, the CPU time that Chromium's processes spent
per frame, and its ratio: a machine busy with other work changes how many
frames a second either page gets from one moment to the next, far less what a
frame costs.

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
GOAL = 0.9
SCALES = [1, 2]  # device pixels per CSS pixel
# The page steps at the saver's pace (60 a second) unless ?delay=0 lets it draw every frame it can.
TUBES = [("default", "?delay=0", 90, 90), ("largest", "?x-res=150&y-res=150&delay=0", 150, 150)]


def vertices(points, rings):
    # The tube page's one draw call: rings - 1 strips of 2 * points + 2, joined by two vertices each.
    return (rings - 1) * (2 * points + 2) + 2 * (rings - 2)


def cpu_seconds(group):
    """The CPU time (user and system) of the processes in process group `group` so far."""
    total = 0
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue  # ended meanwhile
        if int(fields[2]) == group:  # fields from the state on: state, ppid, pgrp, ...
            total += int(fields[11]) + int(fields[12])
    return total / os.sysconf("SC_CLK_TCK")


def frames_per_second(browser, url, scale, seconds):
    """The page's frames per second, Chromium's CPU milliseconds per frame, and the surface's device pixels."""
    page = browser.open(url, 1024, 768, scale)
    page.wait_for(f"devicePixelRatio === {scale} && window.faldune && faldune.frames > 0", 30)
    time.sleep(1)
    frames, start = page.evaluate("[faldune.frames, performance.now()]")
    cpu = cpu_seconds(browser.process.pid)
    time.sleep(seconds)
    frames_after, end, size = page.evaluate("[faldune.frames, performance.now(), [surface.width, surface.height]]")
    cpu = cpu_seconds(browser.process.pid) - cpu
    page.send("Page.close")
    drawn = frames_after - frames
    return drawn * 1000 / (end - start), cpu * 1000 / max(drawn, 1), tuple(size)


def main():
    page_dir = pathlib.Path(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    load = os.getloadavg()[0]
    print(f"== web page in headless Chromium (SwiftShader), 1024x768, {os.cpu_count()} cores, load {load:.2f}, "
          f"{rounds} rounds of {seconds:g} s per page after 1 s of warm-up, frame rate uncapped")
    rates, costs, sizes = {}, {}, {}
    cases = [(scale, tube) for scale in SCALES for tube in TUBES]
    with StaticServer(page_dir) as tube_server, StaticServer(HERE) as floor_server, Chromium(UNCAPPED) as browser:
        for _ in range(rounds):
            for scale, (name, query, points, rings) in cases:
                for kind, url in (("page", tube_server.url("index.html" + query)),
                                  ("minimal", floor_server.url(f"minimal.html?points={points}&rings={rings}"))):
                    rate, cost, sizes[scale, name, kind] = frames_per_second(browser, url, scale, seconds)
                    rates.setdefault((scale, name, kind), []).append(rate)
                    costs.setdefault((scale, name, kind), []).append(cost)
    verdict = 0
    for scale, (name, _, points, rings) in cases:
        width, height = sizes[scale, name, "page"]
        print(f"-- DPR {scale}, {name} tube ({points} x {rings}, {vertices(points, rings)} vertices in one draw call,"
              f" {width}x{height} pixels)")
        if sizes[scale, name, "minimal"] != (width, height):
            print(f"   the minimal page's surface is {sizes[scale, name, 'minimal']}: not the same pixels")
            verdict = 1
        for kind in ("page", "minimal"):
            got = rates[scale, name, kind]
            cost = statistics.median(costs[scale, name, kind])
            print(f"   {kind:8} min {min(got):6.1f}  median {statistics.median(got):6.1f}  "
                  f"max {max(got):6.1f} frames/s;  CPU per frame {cost:6.1f} ms")
        ratio = statistics.median(rates[scale, name, "page"]) / statistics.median(rates[scale, name, "minimal"])
        reached = ratio >= GOAL
        verdict |= not reached
        cost = statistics.median(costs[scale, name, "minimal"]) / statistics.median(costs[scale, name, "page"])
        print(f"   page / minimal: {ratio:.2f} ({'reaches' if reached else 'BELOW'} the goal of {GOAL});"
              f" by CPU time per frame {cost:.2f}")
    return verdict

if __name__ == "__main__":
    sys.exit(main())
