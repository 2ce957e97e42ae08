#!/usr/bin/env python3
"""The page on phones, tablets and other screens, emulated by a real (headless)
Chromium: a swipe beyond the saver's tolerance stops it as the pointer does,
while a finger resting still does not; the text asks to touch, not to click; a
phone turned to landscape and back, or a window moved to a screen of another
pixel ratio, gets canvases at its device pixels; where the page can have no
full screen (a browser without it, an embedding that does not allow it), the
saver runs in the window and says so."""
import contextlib
import os
import pathlib
import shutil
import tempfile
import unittest

from web_support import PAGE_DIR, next_frame, served_page
from headless_chromium import Chromium, StaticServer  # noqa: E402 (found through web_support)

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True, "screenOrientation":
         {"type": "portraitPrimary", "angle": 0}}
LANDSCAPE = {**PHONE, "width": 844, "height": 390, "screenOrientation": {"type": "landscapePrimary", "angle": 90}}


def as_phone(page, metrics=PHONE):
    page.send("Emulation.setDeviceMetricsOverride", metrics)
    page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


@contextlib.contextmanager
def phone_page(prepare=None):
    """The page loaded in an emulated phone; `prepare(page)` runs before it loads."""
    with StaticServer(PAGE_DIR) as server, Chromium() as browser:
        page = browser.open("about:blank", PHONE["width"], PHONE["height"])
        as_phone(page)
        if prepare:
            prepare(page)
        page.send("Page.navigate", {"url": server.url("index.html")})
        page.wait_for("window.faldune && faldune.state === 'preview'", 30)
        yield page


def touch(page, kind, *points):
    page.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [{"x": x, "y": y, "id": 1} for x, y in points]})


def tap(page, x, y):
    touch(page, "touchStart", (x, y))
    touch(page, "touchEnd")


def line(page, frame="document"):
    return page.evaluate(f"{frame}.getElementById('line').textContent")


def sizes(page):
    return page.evaluate("[innerWidth, innerHeight, devicePixelRatio, surface.width, surface.height, band.width,"
                         " parseFloat(surface.style.width), visualViewport.scale]")


class TouchTest(unittest.TestCase):
    def test_a_swipe_stops_the_saver_and_a_resting_finger_does_not(self):
        with phone_page() as page:
            self.assertTrue(page.evaluate("matchMedia('(pointer: coarse)').matches"))
            shown = [line(page)]
            for what, moves in [("a swipe", [(200, 405), (200, 440), (200, 520)]),
                                ("a small swipe, just beyond the tolerance", [(203, 403), (205, 400)])]:
                with self.subTest(what):
                    tap(page, 200, 400)
                    page.wait_for("faldune.state === 'saver' && document.fullscreenElement !== null", 10)
                    self.assertEqual(line(page), "")
                    touch(page, "touchStart", (200, 400))
                    touch(page, "touchMove", (202, 403))  # within the tolerance: still running
                    self.assertEqual(next_frame(page, "faldune.state"), "saver")
                    for point in moves:
                        touch(page, "touchMove", point)
                    touch(page, "touchEnd")
                    page.wait_for("faldune.state === 'stopped' && document.fullscreenElement === null", 10)
                    shown.append(line(page))
            self.assertEqual(page.log(), [])
            self.assertEqual(shown, ["Touch the screen to start Faldune full screen.",
                                     "Faldune stopped. Touch the screen to start it again.",
                                     "Faldune stopped. Touch the screen to start it again."])


class ScreenTest(unittest.TestCase):
    def assert_device_pixels(self, page, width, height, ratio):
        page.wait_for(f"innerWidth === {width} && innerHeight === {height} && surface.width === {width * ratio}", 10)
        seen = sizes(page)
        self.assertEqual(seen, [width, height, ratio, width * ratio, (height - 30) * ratio, width * ratio, width, 1],
                         "[innerWidth, innerHeight, ratio, surface, band, CSS width, zoom]")

    def test_a_phone_turned_to_landscape_and_back(self):
        with phone_page() as page:
            for metrics in (PHONE, LANDSCAPE, PHONE, LANDSCAPE, PHONE):
                with self.subTest(metrics["screenOrientation"]["type"]):
                    as_phone(page, metrics)
                    self.assert_device_pixels(page, metrics["width"], metrics["height"], 3)

    def test_a_new_pixel_ratio_without_a_resize(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview' && faldune.frames > 0", 30)
            for ratio in (2, 3, 1):
                with self.subTest(ratio=ratio):
                    page.send("Emulation.setDeviceMetricsOverride",
                              {"width": 1024, "height": 768, "deviceScaleFactor": ratio, "mobile": False})
                    self.assert_device_pixels(page, 1024, 768, ratio)


# A page that embeds Faldune and does not allow it full screen.
EMBED = ('<!doctype html><title>Embedding</title>'
         '<iframe src="index.html" allow="fullscreen \'none\'" style="width:800px;height:600px"></iframe>')


class NoFullScreenTest(unittest.TestCase):
    def check_runs_in_the_window(self, page, frame, start, stop):
        page.wait_for(f"{frame} && {frame}.defaultView.faldune && {frame}.defaultView.faldune.state === 'preview'", 30)
        self.assertIn("Full screen is not available here", line(page, frame))
        start()
        page.wait_for(f"{frame}.defaultView.faldune.state === 'saver'", 10)
        self.assertTrue(page.evaluate(f"{frame}.defaultView.faldune.inWindow"))
        self.assertIn("Faldune runs in this window", line(page, frame))
        frames = page.evaluate(f"{frame}.defaultView.faldune.frames")
        page.wait_for(f"{frame}.defaultView.faldune.frames > {frames} + 5", 10)
        stop()
        page.wait_for(f"{frame}.defaultView.faldune.state === 'stopped'", 10)
        self.assertIsNone(page.evaluate(f"{frame}.fullscreenElement"))
        self.assertEqual(page.log(), [], "no exception, no console output")

    def test_an_embedding_without_full_screen(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="faldune-embed-"))
        try:
            for name in os.listdir(PAGE_DIR):
                shutil.copy(PAGE_DIR / name, folder / name)
            (folder / "embed.html").write_text(EMBED)
            with StaticServer(folder) as server, Chromium() as browser:
                page = browser.open(server.url("embed.html"), 1024, 768)
                frame = "document.querySelector('iframe').contentDocument"
                self.check_runs_in_the_window(page, frame, lambda: page.click(300, 300),
                                              lambda: page.key("a", "KeyA", 65))
        finally:
            shutil.rmtree(folder)

    def test_a_phone_browser_without_full_screen(self):
        def without_full_screen(page):
            page.send("Page.enable")
            page.send("Page.addScriptToEvaluateOnNewDocument",
                      {"source": "delete Element.prototype.requestFullscreen; delete Document.prototype.fullscreenEnabled;"})
        with phone_page(without_full_screen) as page:
            self.check_runs_in_the_window(page, "document", lambda: tap(page, 200, 400),
                                          lambda: (touch(page, "touchStart", (200, 400)),
                                                   touch(page, "touchMove", (200, 450)), touch(page, "touchEnd")))


if __name__ == "__main__":
    unittest.main()
