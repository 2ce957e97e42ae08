"""The checks that every browser engine passes besides Chromium, each engine's
browser started once per test script, headed on an Xvfb display of its own
(Mesa draws its WebGL), and its checks run one after another in that session:
the live page draws the tube and the banner; the replay computes faldune-sim's
records for the golden runs; its picture of a replay frame is Chromium's within
60 dB; a click starts full screen and a key stops it; without WebGL the page
says so. A test script subclasses EngineChecks with its browser."""
import contextlib
import unittest

import page_test
from headless_chromium import Chromium, StaticServer
from web_support import (HEIGHT, PAGE_DIR, TUBE, WIDTH, check_golden_replays, check_says_webgl_is_missing, next_frame,
                         picture, psnr, replay_query, xvfb)

# Room around the viewport for the browser's window: its toolbars and its frame.
SCREEN = (1280, 1024)
# A replay frame long enough into the run for the colour to fill the tube and the twist to show.
FRAMES = ",".join(str(75 * k) for k in range(300))
PICTURE_RUNS = [("the default tube", "1700000000.250", "150,150,150,75,75,75"),
                ("the largest tube", "1700000000.000", "150,150,150,150,150,150")]
CLOSE_TO_CHROMIUM_DB = 60.0


class EngineChecks(unittest.TestCase):
    """A subclass names ENGINE and gives start_browser(display), a context manager for its
    browser, and page(url, webgl): the browser's page at `url`, with WebGL or without."""
    ENGINE = None

    @classmethod
    def setUpClass(cls):
        with contextlib.ExitStack() as stack:
            cls.server = stack.enter_context(StaticServer(PAGE_DIR))
            cls.display = stack.enter_context(xvfb(*SCREEN))
            cls.browser = stack.enter_context(cls.start_browser(cls.display))
            cls.opened = stack.pop_all()

    @classmethod
    def tearDownClass(cls):
        cls.opened.close()

    def open(self, query="", webgl=True):
        return self.page(self.server.url("index.html" + query), webgl)

    def test_the_live_page_draws_the_tube_and_the_banner(self):
        page = self.open()
        page.wait_for("faldune.state === 'preview'", 30)
        page.wait_for("faldune.elapsed >= 6", 60)
        before = page.evaluate("faldune.elapsed")
        shot = picture(page.screenshot())
        elapsed, frames = page.evaluate("faldune.elapsed"), page.evaluate("faldune.frames")
        tube = page_test.open_tube(page)
        page_test.check_tube_and_banner(self, shot, tube, before, elapsed,
                                        f"{self.ENGINE}, after {frames} frames in {elapsed:.1f} s")

    def test_every_golden_run_with_a_start_gives_faldune_sims_records(self):
        check_golden_replays(self, self.replayed)

    def replayed(self, query, frames):
        page = self.open(query)
        page.wait_for("faldune.state === 'held' || faldune.state === 'failed'", 30 + frames / 10)
        return page.evaluate("faldune.records"), page.evaluate("faldune.message")

    def test_a_replay_frame_is_chromiums_picture(self):
        references = {}
        with Chromium() as chromium:
            for what, start, values in PICTURE_RUNS:
                url = self.server.url("index.html" + replay_query(start, values, FRAMES))
                reference = chromium.open(url, WIDTH, HEIGHT)
                reference.wait_for("faldune.state === 'held'", 120)
                references[what] = reference.evaluate("faldune.records"), picture(reference.screenshot())
                reference.send("Page.close")
        for what, start, values in PICTURE_RUNS:
            with self.subTest(what):
                query = replay_query(start, values, FRAMES)
                chromium_records, chromium_picture = references[what]
                page = self.open(query)
                page.wait_for("faldune.state === 'held'", 120)
                self.assertEqual(page.evaluate("faldune.records"), chromium_records, "the same frames computed")
                shot = picture(page.screenshot())
                self.assertEqual(shot.size, chromium_picture.size)
                figure = psnr(shot, chromium_picture, TUBE)
                print(f"{self.ENGINE}, {what}: PSNR over the tube against Chromium's {figure:.1f} dB")
                self.assertGreaterEqual(figure, CLOSE_TO_CHROMIUM_DB)

    def test_a_click_starts_full_screen_and_a_key_stops_it(self):
        page = self.open()
        page.wait_for("faldune.state === 'preview' && faldune.frames > 0", 30)
        page.click(*tube_middle())
        page.wait_for("faldune.state === 'saver' && document.fullscreenElement !== null", 10)
        frames = page.evaluate("faldune.frames")
        self.assertGreater(next_frame(page, "faldune.frames"), frames, "the animation goes on in full screen")
        page.key("a")
        page.wait_for("faldune.state === 'stopped' && document.fullscreenElement === null", 10)
        frames = next_frame(page, "faldune.frames")
        self.assertEqual(next_frame(page, "faldune.frames"), frames, "the animation has stopped")

    def test_without_webgl_the_page_says_so(self):
        check_says_webgl_is_missing(self, self.open(webgl=False))


def tube_middle():
    """Where the pointer clicks to start full screen: the middle of the tube."""
    return (WIDTH // 2, TUBE[3] // 2)
