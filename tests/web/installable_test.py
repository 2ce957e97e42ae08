#!/usr/bin/env python3
"""The page as an app, in a real (headless) Chromium: its manifest gives what
an installed app needs (name, the program's icon at the sizes browsers
install, full screen, black), Chromium finds nothing that keeps it from being
installed, and once its service worker is active the page reloads and runs
with the server gone and the network offline. The worker's cache is named from
the version, so a new release is fetched anew."""
import os
import re
import unittest

from PIL import Image

from web_support import PAGE_DIR, SOURCE, TUBE, brightest, picture
from headless_chromium import Chromium, StaticServer  # noqa: E402 (found through web_support)


def version():
    """The product's version as the build has it (CTest passes it on), else from the project() of CMakeLists.txt."""
    if os.environ.get("FALDUNE_VERSION"):
        return os.environ["FALDUNE_VERSION"]
    return re.search(r"project\(\w+ VERSION ([\d.]+)", (SOURCE / "CMakeLists.txt").read_text()).group(1)


class InstallableTest(unittest.TestCase):
    def test_installable_and_it_runs_offline(self):
        server = StaticServer(PAGE_DIR)
        try:
            with Chromium() as browser:
                page = browser.open(server.url("index.html?red=0"), 1024, 768)
                page.wait_for("faldune.state === 'preview'", 30)
                page.evaluate("navigator.serviceWorker.ready.then(() => true)")
                page.wait_for("navigator.serviceWorker.controller !== null", 30)

                manifest = page.send("Page.getAppManifest")
                self.assertEqual(manifest.get("errors"), [])
                parsed = page.evaluate(f"({manifest['data']})")
                self.assertEqual((parsed["name"], parsed["display"], parsed["theme_color"], parsed["background_color"]),
                                 ("Faldune", "fullscreen", "#000000", "#000000"))
                for icon in parsed["icons"]:
                    if icon["type"] == "image/png":
                        width, height = map(int, icon["sizes"].split("x"))
                        self.assertEqual(Image.open(PAGE_DIR / icon["src"]).size, (width, height))
                self.assertTrue({"192x192", "512x512"} <= {icon["sizes"] for icon in parsed["icons"]})
                errors = page.send("Page.getInstallabilityErrors")["installabilityErrors"]
                self.assertEqual(errors, [], "nothing keeps the page from installing")

                caches = page.evaluate("caches.keys()")
                self.assertEqual(len(caches), 1)
                self.assertTrue(caches[0].startswith(f"faldune-{version()}-"), caches)

                # Offline: the server gone and the network cut.
                server.__exit__(None, None, None)
                server = None
                page.send("Network.enable")
                page.send("Network.emulateNetworkConditions",
                          {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
                page.send("Page.reload")
                page.wait_for("window.faldune && faldune.state === 'preview' && faldune.elapsed >= 3", 60)
                self.assertEqual(page.evaluate("faldune.values.red"), 0, "the settings in the address, offline too")
                lit = brightest(picture(page.screenshot()), (TUBE[0], 100, TUBE[2], TUBE[3] - 60))
                self.assertGreater(lit, 0, "the tube is drawn offline")
        finally:
            if server:
                server.__exit__(None, None, None)


if __name__ == "__main__":
    unittest.main()
