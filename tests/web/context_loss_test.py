#!/usr/bin/env python3
"""A lost WebGL context (a GPU reset, a sleep and wake) in a real (headless)
Chromium, made with WEBGL_lose_context: the page says so and stops drawing, and
once the context is restored it draws the same run on, lit again, in the
preview and in full screen."""
import unittest

from web_support import TUBE, brightest, next_frame, picture, served_page

LOSE = "surface.getContext('webgl').getExtension('WEBGL_lose_context')"


def line(page):
    return page.evaluate("document.getElementById('line').textContent")


class ContextLossTest(unittest.TestCase):
    def lose_and_restore(self, page, state):
        page.wait_for("faldune.elapsed >= 2", 60)
        page.evaluate(f"window.loseContext = {LOSE}; loseContext.loseContext()")
        page.wait_for("surface.getContext('webgl').isContextLost() && faldune.graphicsLost", 10)
        self.assertIn("graphics were reset", line(page))
        frames = next_frame(page, "faldune.frames")
        lost_at = page.evaluate("faldune.elapsed")
        self.assertEqual(next_frame(page, "faldune.frames"), frames, "nothing draws while the context is lost")
        self.assertEqual(page.evaluate("faldune.state"), state)

        page.evaluate("loseContext.restoreContext()")
        page.wait_for(f"!faldune.graphicsLost && faldune.frames > {frames} + 30", 30)
        self.assertNotIn("graphics", line(page))
        # The same run: its clock went on, and the tube is drawn again, lit.
        self.assertGreater(page.evaluate("faldune.elapsed"), lost_at)
        self.assertGreater(brightest(picture(page.screenshot()), (TUBE[0], 100, TUBE[2], TUBE[3] - 60)), 0)
        self.assertEqual(page.evaluate("faldune.state"), state)
        self.assertEqual([entry for entry in page.log() if "rror" in entry], [])

    def test_the_preview_says_it_lost_the_graphics_and_goes_on_when_they_are_back(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            self.lose_and_restore(page, "preview")

    def test_the_saver_goes_on_in_full_screen(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            page.click(512, 300)
            page.wait_for("faldune.state === 'saver' && document.fullscreenElement !== null", 10)
            self.lose_and_restore(page, "saver")


if __name__ == "__main__":
    unittest.main()
