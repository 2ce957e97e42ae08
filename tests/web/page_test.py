#!/usr/bin/env python3
"""The web page as a visitor sees it in a real (headless) Chromium at 1024x768:
the preview lights up with the banner sliding in the band, the query string's
settings are clamped or fall back to the defaults, and the settings panel's
sliders change what is drawn and are remembered; it links to the licence."""
import json
import math
import time
import unittest

from PIL import Image

from web_support import (BANNER_ROWS, HEIGHT, SOURCE, TUBE, WIDTH, brightest,
                         lit_columns, lit_fraction, next_frame, picture, served_page)

DEFAULTS = {"red": 150, "green": 150, "blue": 150, "x-res": 75, "y-res": 75, "colour": 75}


def counts(xres, yres):
    """Points per ring and rings for slider values 0, 75 or 150 (30 + 120 * value / 150)."""
    return tuple(int(30 + 120 * (v / 150)) for v in (xres, yres))


def vertices_drawn(points, rings):
    """One draw call: rings - 1 strips of 2 * points + 2 vertices, two more vertices joining each pair."""
    return (rings - 1) * (2 * points + 2) + 2 * (rings - 2)


def open_tube(page):
    """The tube's rows between the settings panel and the line of text along the tube's foot."""
    panel_bottom = page.evaluate("document.getElementById('settings').getBoundingClientRect().bottom")
    line_top = page.evaluate("document.getElementById('line').getBoundingClientRect().top")
    return (0, int(panel_bottom) + 1, WIDTH, int(line_top) - 1)


def banner_art_columns():
    """First and last lit column of the banner bitmap itself."""
    art = Image.open(SOURCE / "windows" / "resources" / "banner.bmp").convert("RGB")
    return lit_columns(art, 0, art.height)


def check_tube_and_banner(test, shot, tube, before, elapsed, seen):
    """A screenshot of the live page, whose frame was drawn between two reads of its clock
    (`before`, `elapsed`): the tube lit, the bands around the banner black, the banner whole
    and where the saver's formula puts it. `seen` tells the failure messages when."""
    # Lit, though how brightly depends on the start second's colours and on the
    # frame rate: the colours build up frame by frame.
    test.assertGreater(lit_fraction(shot, tube), 0.5, "most of the tube is lit: " + seen)
    test.assertGreaterEqual(brightest(shot, tube), 16, "colour that shows: " + seen)
    top, bottom = BANNER_ROWS
    test.assertEqual(brightest(shot, (0, TUBE[3], WIDTH, top)), 0, "the band above the banner is black")
    test.assertEqual(brightest(shot, (0, bottom, WIDTH, HEIGHT)), 0, "the band below the banner is black")

    # Where the saver's formula puts the left edge at the times the screenshot's frame
    # may have been drawn at (the edge moves left through the first minute), give
    # or take a frame.
    def edge(at):
        return int((math.cos(at * math.pi / 60) + 1) * ((WIDTH - 230) * 0.5))
    first, last = banner_art_columns()
    lit = lit_columns(shot, top, bottom)
    test.assertIsNotNone(lit, "the banner is in the band")
    test.assertGreaterEqual(lit[0], edge(elapsed) + first - 2, f"left edge at {elapsed:.2f} s")
    test.assertLessEqual(lit[0], edge(before) + first + 2, f"left edge at {before:.2f} s")
    test.assertEqual(lit[1] - lit[0], last - first, "the whole banner")


class PreviewTest(unittest.TestCase):
    def test_after_six_seconds_the_tube_is_lit_and_the_banner_slides_in_the_band(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            page.wait_for("faldune.elapsed >= 6", 60)
            # The screenshot shows a frame drawn between these two reads of the clock;
            # on a busy machine taking it may take a good part of a second.
            before = page.evaluate("faldune.elapsed")
            shot = picture(page.screenshot())
            elapsed, frames = page.evaluate("faldune.elapsed"), page.evaluate("faldune.frames")
            tube = open_tube(page)
        check_tube_and_banner(self, shot, tube, before, elapsed, f"after {frames} frames in {elapsed:.1f} s")


    def test_a_resized_window_moves_the_surface_and_the_band_along_at_device_pixels(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview' && faldune.frames > 0", 30)
            width, height, ratio = 800, 600, 2
            page.send("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})
            page.wait_for(f"innerWidth === {width} && devicePixelRatio === {ratio}", 10)
            frames = page.evaluate("faldune.frames")
            page.wait_for(f"faldune.frames > {frames} + 2", 30)
            sizes = page.evaluate("[surface.width, surface.height, band.width, band.height]")
            shot = picture(page.screenshot())
        self.assertEqual(sizes, [width * ratio, (height - 30) * ratio, width * ratio, 30 * ratio])
        self.assertEqual(shot.size, (width * ratio, height * ratio))
        top, bottom = (height - 20) * ratio, (height - 10) * ratio
        self.assertIsNotNone(lit_columns(shot, top, bottom), "the banner runs in the new band")
        self.assertEqual(brightest(shot, (0, bottom, shot.width, shot.height)), 0, "black below it")


class QuerySettingsTest(unittest.TestCase):
    CASES = [
        ("out of range: clamped into 0..150, however large",
         "?red=-5&green=100000&blue=99999999999999999999999&x-res=151&y-res=-99999999999999999999999&colour=7",
         {"red": 0, "green": 150, "blue": 150, "x-res": 150, "y-res": 0, "colour": 7}),
        ("unreadable: the defaults",
         "?red=abc&green=&blue=1.5&x-res=0x10&y-res=12abc&colour=%205",
         DEFAULTS),
        ("signs and leading zeros read as numbers", "?red=%2B0012&x-res=-0&y-res=0150",
         {**DEFAULTS, "red": 12, "x-res": 0, "y-res": 150}),
    ]

    def test_query_values_are_clamped_and_garbage_gives_the_defaults(self):
        for what, query, expected in self.CASES:
            with self.subTest(what), served_page(query) as page:
                page.wait_for("faldune.state === 'preview' && faldune.frames > 0", 30)
                self.assertEqual(page.evaluate("faldune.values"), expected)
                # The tube drawn has the counts of the values in use.
                self.assertEqual(page.evaluate("faldune.vertices"),
                                 vertices_drawn(*counts(expected["x-res"], expected["y-res"])))


class SettingsPanelTest(unittest.TestCase):
    def slider_centre(self, page, name):
        box = page.evaluate(f"(() => {{ const r = document.querySelector('input[name=\"{name}\"]').getBoundingClientRect();"
                            f" return [r.x + r.width / 2, r.y + r.height / 2]; }})()")
        return box

    def set_slider(self, page, name, key, code, key_code):
        # A click puts the focus (and the knob) on the slider; Home or End takes it to an end.
        page.click(*self.slider_centre(page, name))
        page.key(key, code, key_code)

    def frame_budget(self, page, frames):
        """A check that fails, saying what did not happen, once the page has drawn
        `frames` more frames (or, on a page that stalls, after ten minutes)."""
        last = page.evaluate("faldune.frames") + frames
        deadline = time.monotonic() + 600

        def check(what):
            self.assertLess(page.evaluate("faldune.frames"), last, f"{what} within {frames} frames")
            self.assertLess(time.monotonic(), deadline, f"{what}: the page stalled")
        return check

    def shot(self, page):
        """The page once it has drawn its next frames."""
        next_frame(page, "0")
        return picture(page.screenshot())

    def test_sliders_change_what_is_drawn_and_are_kept(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            page.click(*page.evaluate("(() => { const r = document.getElementById('settings-toggle')"
                                      ".getBoundingClientRect(); return [r.x + 5, r.y + 5]; })()"))
            page.wait_for("!document.getElementById('settings-form').hidden", 10)

            below = open_tube(page)
            for name in ("red", "green", "blue"):
                self.set_slider(page, name, "Home", "Home", 36)
            self.assertEqual(page.evaluate("faldune.state"), "preview", "the panel's input starts no full screen")
            # The new run starts once the user has let go of the sliders.
            page.wait_for("faldune.values.red + faldune.values.green + faldune.values.blue === 0", 10)
            self.assertEqual(page.evaluate("faldune.values"), {**DEFAULTS, "red": 0, "green": 0, "blue": 0})
            # No colour is poured in any more: what was in the tube flows out, ring by
            # ring, and it goes wholly black. The colour moves a ring per frame, so the
            # budget is in frames, whatever the machine's frame rate.
            budget = self.frame_budget(page, 600)
            while brightest(self.shot(page), below) > 0:
                budget("the tube goes black without colour")

            # Red comes back, however dim: how much is poured in follows the new run's
            # random rates and its seconds, and a run whose red rate is 0 shows no more
            # than 1 of 255 (within 100 frames), but never none.
            self.set_slider(page, "red", "End", "End", 35)
            budget = self.frame_budget(page, 600)
            while True:
                (_, red), (_, green), (_, blue) = self.shot(page).crop(below).getextrema()
                if red > 0:
                    break
                budget("red comes back")
            self.assertEqual((green, blue), (0, 0), "red alone, and nothing else")

            self.assertEqual(page.evaluate("location.search"), "?red=150&green=0&blue=0&x-res=75&y-res=75&colour=75")
            self.assertEqual(page.evaluate("localStorage.getItem('faldune.green')"), "0")
            # A later visit without a query string starts with what the panel stored.
            page.send("Page.navigate", {"url": page.evaluate("location.origin + location.pathname")})
            page.wait_for("location.search === '' && window.faldune && faldune.state === 'preview'", 30)
            self.assertEqual(page.evaluate("faldune.values"), {**DEFAULTS, "green": 0, "blue": 0})

    def test_the_panel_links_to_the_licence_that_the_page_serves(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            link = page.evaluate("(() => { const a = document.getElementById('licence'); const r ="
                                 " a.getBoundingClientRect(); return [a.textContent, a.href, r.width > 0]; })()")
            self.assertEqual(link[0], "Licence")
            self.assertTrue(link[2], "the link shows in the panel")
            served = page.evaluate(f"fetch({json.dumps(link[1])}).then(r => r.ok ? r.text() : 'HTTP ' + r.status)")
            self.assertEqual(served, (SOURCE / "LICENSE").read_text(), "the page serves the project's licence")


if __name__ == "__main__":
    unittest.main()
