#!/usr/bin/env python3
"""The page as a visitor loads it in a real (headless) Chromium, served and
double-clicked: served, nothing goes wrong in the console (the favicon is the
program's icon); opened from the file system, it runs as served, with its
WebAssembly inside faldune.js, and the console stays clean there too."""
import unittest

from web_support import PAGE_DIR, SOURCE, TUBE, brightest, picture
from headless_chromium import Chromium, Page, StaticServer  # noqa: E402 (found through web_support)


def open_logged(browser, url):
    """A tab on `url` whose console and network errors are recorded from the start."""
    target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    page = Page(browser, session)
    for domain in ("Runtime", "Log"):
        page.send(domain + ".enable")
    page.send("Emulation.setDeviceMetricsOverride", {"width": 1024, "height": 768, "deviceScaleFactor": 1,
                                                     "mobile": False})
    page.send("Page.navigate", {"url": url})
    return page


def errors(browser, page):
    """Console errors, failed loads and uncaught exceptions of the tab so far."""
    found = []
    for event in browser.events:
        if event.get("sessionId") != page.session:
            continue
        if event["method"] == "Log.entryAdded" and event["params"]["entry"]["level"] == "error":
            entry = event["params"]["entry"]
            found.append(f"{entry['text']} ({entry.get('url', '')})")
        elif event["method"] == "Runtime.exceptionThrown":
            found.append(event["params"]["exceptionDetails"].get("text", "exception"))
        elif event["method"] == "Runtime.consoleAPICalled" and event["params"]["type"] == "error":
            found.append(" ".join(str(a.get("value", a.get("description"))) for a in event["params"]["args"]))
    return found


class LoadTest(unittest.TestCase):
    def check_runs_cleanly(self, browser, page):
        page.wait_for("window.faldune && faldune.state === 'preview' && faldune.elapsed >= 4", 60)
        shot = picture(page.screenshot())
        self.assertGreater(brightest(shot, (TUBE[0], 100, TUBE[2], TUBE[3] - 60)), 0, "the tube is drawn")
        self.assertEqual(errors(browser, page), [])

    def test_served_the_page_loads_with_nothing_wrong_in_the_console(self):
        with StaticServer(PAGE_DIR) as server, Chromium() as browser:
            page = open_logged(browser, server.url("index.html"))
            self.check_runs_cleanly(browser, page)
            # The favicon is the program's own icon, byte for byte.
            icon = page.evaluate("fetch('favicon.ico').then(r => r.arrayBuffer())"
                                 ".then(b => Array.from(new Uint8Array(b)))")
            self.assertEqual(bytes(icon), (SOURCE / "windows" / "resources" / "faldune.ico").read_bytes())

    def test_opened_from_the_file_system_the_page_runs(self):
        with Chromium() as browser:
            page = open_logged(browser, (PAGE_DIR / "index.html").resolve().as_uri() + "?red=0")
            self.check_runs_cleanly(browser, page)
            self.assertEqual(page.evaluate("faldune.values.red"), 0, "the address's settings are read there too")


if __name__ == "__main__":
    unittest.main()
