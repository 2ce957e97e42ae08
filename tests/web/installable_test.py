#!/usr/bin/env python3
"""The page as an app, in a real (headless) Chromium: its manifest gives what
an installed app needs (name, the program's icon at the sizes browsers
install, full screen, black), Chromium finds nothing that keeps it from being
installed, and once its service worker is active the page reloads and runs
with the server gone and the network offline. The worker's cache is named from
the version, so a new release is fetched anew."""
import os
import pathlib
import re
import shutil
import tempfile
import time
import unittest

from PIL import Image

from web_support import PAGE_DIR, SOURCE, TUBE, brightest, picture
from headless_chromium import Chromium, ProtocolError, StaticServer  # noqa: E402 (found through web_support)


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
                        with Image.open(PAGE_DIR / icon["src"]) as image:
                            self.assertEqual(image.size, (width, height))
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


    def test_a_new_release_is_picked_up(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="faldune-release-"))
        try:
            for name in os.listdir(PAGE_DIR):
                shutil.copy(PAGE_DIR / name, folder / name)
            with StaticServer(folder) as server, Chromium() as browser:
                page = browser.open(server.url("index.html"), 1024, 768)
                page.wait_for("faldune.state === 'preview' && navigator.serviceWorker.controller !== null", 30)
                first = page.evaluate("caches.keys()")
                # The next release on the server: another page, and the worker that the
                # build names from the new version, written later than the first.
                release = "faldune-99.0.0-0123456789ab"
                worker = (folder / "service-worker.js").read_text()
                (folder / "service-worker.js").write_text(
                    re.sub(r'const cacheName = "[^"]*"', f'const cacheName = "{release}"', worker))
                index = (folder / "index.html").read_text()
                (folder / "index.html").write_text(index.replace("<title>Faldune</title>",
                                                                 "<title>Faldune, the next release</title>"))
                for name in ("service-worker.js", "index.html"):
                    later = (folder / name).stat().st_mtime + 60
                    os.utime(folder / name, (later, later))
                # The browser looks for a new worker at a visit, on a schedule of its own:
                # here, at every reload.
                page.send("ServiceWorker.enable")
                page.send("ServiceWorker.setForceUpdateOnPageLoad", {"forceUpdateOnPageLoad": True})
                # A question asked while the page is being replaced may go unanswered: it
                # counts as "not yet", and each reload is known done by a mark the old page
                # had and the new one has not.
                def title():
                    try:
                        return page.evaluate("!window.reloading && document.readyState === 'complete' && "
                                             "document.title", timeout=10)
                    except ProtocolError:
                        return None
                deadline = time.monotonic() + 90
                while (shown := title()) != "Faldune, the next release":
                    self.assertLess(time.monotonic(), deadline, "the new release never showed")
                    if isinstance(shown, str):  # a page that has finished loading: reload it
                        page.evaluate("window.reloading = true")
                        page.send("Page.reload")
                    time.sleep(0.5)
                page.wait_for(f"caches.keys().then(k => k.length === 1 && k[0] === '{release}')", 30)
                self.assertNotEqual(first, [release])
                page.wait_for("window.faldune && faldune.state === 'preview'", 30)
        finally:
            shutil.rmtree(folder)

if __name__ == "__main__":
    unittest.main()
