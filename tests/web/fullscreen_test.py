#!/usr/bin/env python3
"""Full screen in a real (headless) Chromium, with input as the browser receives
it from a user: a click or a key starts it; there a key, a button or a pointer
movement beyond the saver's tolerance stops the animation and leaves full
screen with a line on how to start again, while a 2-pixel movement does not.
Outside full screen, input other than a start stops nothing."""
import unittest

from web_support import next_frame, served_page

REFERENCE = (512, 300)  # where the pointer stands when full screen starts


class FullScreenTest(unittest.TestCase):
    def key(self, page):
        page.key("a", "KeyA", 65)

    def click(self, page):
        page.click(*REFERENCE)

    def move_beyond_tolerance(self, page):
        page.move(REFERENCE[0], REFERENCE[1] + 5)

    def assert_running(self, page, state):
        frames = page.evaluate("faldune.frames")
        self.assertEqual(next_frame(page, "faldune.state"), state)
        self.assertGreater(next_frame(page, "faldune.frames"), frames, "the animation goes on")

    def test_input_in_full_screen_stops_it_and_a_small_movement_does_not(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            # The preview: moving the pointer about stops nothing.
            for x, y in [(100, 100), (900, 600), REFERENCE]:
                page.move(x, y)
            self.assert_running(page, "preview")
            self.assertIsNone(page.evaluate("document.fullscreenElement"))

            cases = [("a click starts, a key stops", self.click, self.key),
                     ("a key starts, a movement beyond the tolerance stops", self.key, self.move_beyond_tolerance),
                     ("a click starts, a button stops", self.click, self.click)]
            for what, start, stop in cases:
                with self.subTest(what):
                    page.move(*REFERENCE)
                    start(page)
                    page.wait_for("faldune.state === 'saver' && document.fullscreenElement !== null", 10)
                    # The pointer at rest where it was, then off by 2 pixels along each axis.
                    for dx, dy in [(0, 0), (2, 0), (2, -2), (-2, 2)]:
                        page.move(REFERENCE[0] + dx, REFERENCE[1] + dy)
                    self.assert_running(page, "saver")

                    stop(page)
                    page.wait_for("faldune.state === 'stopped' && document.fullscreenElement === null", 10)
                    frames = next_frame(page, "faldune.frames")
                    self.assertEqual(next_frame(page, "faldune.frames"), frames, "the animation has stopped")
                    line = page.evaluate("(() => { const l = document.getElementById('line');"
                                         " return l.hidden ? '' : l.textContent; })()")
                    self.assertIn("Click or press a key to start it again", line)


if __name__ == "__main__":
    unittest.main()
