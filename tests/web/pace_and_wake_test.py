#!/usr/bin/env python3
"""The page's pace and the screen's wake lock, in a real (headless) Chromium.
Driven by a clock of the test's own (its requestAnimationFrame, called at 30,
60, 120 and 144 frames a second of that clock), the tube makes 60 steps a
second at every rate, as the X11 front end does. The screen is kept awake
while the saver runs full screen, and while the preview shows if the user asks
for it in the panel; the lock goes on a stop, and comes back with the page."""
import json
import unittest

from web_support import PAGE_DIR, served_page
from headless_chromium import Chromium, StaticServer  # noqa: E402 (found through web_support)

# requestAnimationFrame at the test's command: driveFrames(hertz, count) calls
# each waiting callback `count` times, its frame time 1000 / hertz ms apart,
# however long the machine takes to draw them.
DRIVEN_FRAMES = """
(() => {
  let waiting = [];
  let now = null;
  window.requestAnimationFrame = (callback) => waiting.push(callback);
  window.driveFrames = (hertz, count) => {
    if (now === null) now = performance.now();  // from the page's clock on, then the test's alone
    for (let k = 0; k < count; ++k) {
      now += 1000 / hertz;
      const due = waiting;
      waiting = [];
      for (const callback of due) callback(now);
    }
  };
})();
"""
SECONDS = 4


def driven(browser, url, hertz):
    """(steps, frames drawn, seconds of the run's clock) over SECONDS of frames at `hertz`, after one to settle."""
    page = browser.open("about:blank", 1024, 768)
    page.send("Page.enable")
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": DRIVEN_FRAMES})
    page.send("Page.navigate", {"url": url})
    page.wait_for("window.faldune && faldune.state === 'preview'", 30)
    page.evaluate(f"driveFrames({hertz}, {hertz})")
    before = page.evaluate("[faldune.steps, faldune.frames, faldune.elapsed]")
    page.evaluate(f"driveFrames({hertz}, {hertz * SECONDS})")
    after = page.evaluate("[faldune.steps, faldune.frames, faldune.elapsed]")
    page.send("Page.close")
    return tuple(b - a for a, b in zip(before, after))


class PaceTest(unittest.TestCase):
    def test_sixty_steps_a_second_at_every_refresh_rate(self):
        measured = {}
        with StaticServer(PAGE_DIR) as server, Chromium() as browser:
            for hertz in (30, 60, 120, 144):
                steps, frames, seconds = driven(browser, server.url("index.html"), hertz)
                measured[hertz] = steps / SECONDS
                with self.subTest(hertz=hertz):
                    self.assertAlmostEqual(seconds, SECONDS, delta=0.01, msg="the run's clock is the frames' clock")
                    self.assertEqual(frames, min(hertz, 60) * SECONDS, "a frame drawn for each step, at most")
                    self.assertLessEqual(abs(steps - 60 * SECONDS), 1, f"{steps} steps in {SECONDS} s at {hertz} Hz")
        print("steps a second at 30, 60, 120, 144 Hz:", json.dumps(measured))

    def test_no_pace_steps_every_frame(self):
        # ?delay=0, as the X11 front end's --delay 0: what the frame-rate benchmark measures.
        with StaticServer(PAGE_DIR) as server, Chromium() as browser:
            self.assertEqual(driven(browser, server.url("index.html?delay=0"), 144)[:2], (144 * SECONDS, 144 * SECONDS))
            steps, frames, _ = driven(browser, server.url("index.html?delay=33333"), 120)
            self.assertEqual((steps, frames), (30 * SECONDS, 30 * SECONDS), "another pace, as --delay gives it")


class WakeLockTest(unittest.TestCase):
    def test_the_screen_is_kept_on_while_the_saver_runs_and_where_the_user_asks(self):
        with served_page() as page:
            page.wait_for("faldune.state === 'preview'", 30)
            self.assertFalse(page.evaluate("faldune.awake"), "the preview alone lets the screen blank")

            page.click(512, 300)
            page.wait_for("faldune.state === 'saver' && faldune.awake", 10)
            page.key("a", "KeyA", 65)
            page.wait_for("faldune.state === 'stopped' && !faldune.awake", 10)

            # Asked for in the panel, for the preview: kept, and kept once stored.
            page.evaluate("document.getElementById('settings-toggle').click()")
            page.evaluate("document.getElementById('keep-awake').click()")
            self.assertEqual(page.evaluate("localStorage.getItem('faldune.keep-awake')"), "1")
            page.send("Page.reload")
            page.wait_for("window.faldune && faldune.state === 'preview' && faldune.awake", 30)
            self.assertTrue(page.evaluate("document.getElementById('keep-awake').checked"))

            # Another tab in front hides the page, and the browser takes the lock; it is
            # asked for again when the page comes back.
            page.browser.open("about:blank", 800, 600)
            page.wait_for("document.visibilityState === 'hidden' && !faldune.awake", 10)
            target = page.evaluate("location.href")
            mine = [t for t in page.browser.send("Target.getTargets")["targetInfos"] if t["url"] == target]
            page.browser.send("Target.activateTarget", {"targetId": mine[0]["targetId"]})
            page.wait_for("document.visibilityState === 'visible' && faldune.awake", 10)

            page.evaluate("document.getElementById('keep-awake').click()")
            page.wait_for("!faldune.awake", 10)
            self.assertEqual(page.log(), [])


if __name__ == "__main__":
    unittest.main()
