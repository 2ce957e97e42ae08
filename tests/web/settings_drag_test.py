#!/usr/bin/env python3
"""The settings panel under a user's hand, in a real (headless) Chromium: a
slider dragged to and fro for five seconds keeps the run it shows going, and
starts one new run when let go; then the value shown, the value in use, the
one stored and the one in the address agree, with no throttled navigation, and
the panel's link carries the settings in use."""
import time
import unittest
import urllib.parse

from web_support import served_page

AGREE = """(() => {
  const slider = document.querySelector('input[name=red]');
  const link = new URL(document.getElementById('settings-link').href);
  return [Number(slider.value), Number(slider.nextElementSibling.value), faldune.values.red,
          Number(localStorage.getItem('faldune.red')), Number(new URLSearchParams(location.search).get('red')),
          Number(link.searchParams.get('red'))];
})()"""


class SettingsDragTest(unittest.TestCase):
    def test_a_long_drag_restarts_once_and_everything_agrees(self):
        with served_page() as page:
            page.send("Log.enable")
            page.wait_for("faldune.state === 'preview'", 30)
            page.evaluate("document.getElementById('settings-toggle').click()")
            page.wait_for("faldune.elapsed >= 1", 30)
            left, top, width, height = page.evaluate(
                "(() => { const r = document.querySelector('input[name=red]').getBoundingClientRect();"
                " return [r.x, r.y, r.width, r.height]; })()")
            y = top + height / 2
            mouse = {"type": "mouseMoved", "y": y, "button": "left", "buttons": 1}
            page.send("Input.dispatchMouseEvent", {**mouse, "type": "mousePressed", "x": left + width / 2,
                                                   "clickCount": 1})
            elapsed = [page.evaluate("faldune.elapsed")]
            runs = page.evaluate("faldune.runs")
            start = time.monotonic()
            step = 0
            while time.monotonic() - start < 5:
                step += 1
                # To and fro across the slider, a pixel or two at a time.
                phase = (step * 2) % (2 * int(width))
                x = left + (phase if phase < width else 2 * width - phase)
                page.send("Input.dispatchMouseEvent", {**mouse, "x": x})
                if step % 25 == 0:
                    elapsed.append(page.evaluate("faldune.elapsed"))
            page.send("Input.dispatchMouseEvent", {**mouse, "type": "mouseReleased", "x": left + width * 0.3,
                                                   "buttons": 0, "clickCount": 1})
            self.assertEqual(elapsed, sorted(elapsed), f"the run went on while dragging ({step} moves)")
            page.wait_for(f"faldune.runs > {runs}", 10)
            page.wait_for(f"(() => {{ const v = {AGREE}; return v.every(x => x === v[0]); }})()", 10)
            time.sleep(0.5)
            self.assertEqual(page.evaluate("faldune.runs"), runs + 1, "one new run, once let go")
            agreed = page.evaluate(AGREE)
            self.assertEqual(len(set(agreed)), 1, "shown, output, in use, stored, address, link: " + str(agreed))
            link = urllib.parse.parse_qs(urllib.parse.urlsplit(page.evaluate(
                "document.getElementById('settings-link').href")).query)
            self.assertEqual({name: int(value[0]) for name, value in link.items()}, page.evaluate("faldune.values"))
            throttled = [e for e in page.browser.events if e.get("sessionId") == page.session and
                         e["method"] == "Log.entryAdded" and "Throttling" in e["params"]["entry"]["text"]]
            self.assertEqual(throttled, [])


if __name__ == "__main__":
    unittest.main()
