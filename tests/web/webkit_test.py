#!/usr/bin/env python3
"""The page in WebKitGTK's MiniBrowser, driven through WebKitWebDriver, headed on
Xvfb: the checks of engine_checks.py. WebKit's settings are fixed for a
browser's life, so the check without WebGL has a browser of its own (WebGL off:
enable-webgl), in the same driver."""
import contextlib
import unittest

import engine_checks
from web_support import HEIGHT, WIDTH
from webkit_webdriver import WebKit


class WebKitTest(engine_checks.EngineChecks):
    ENGINE = "WebKitGTK"

    @classmethod
    @contextlib.contextmanager
    def start_browser(cls, display):
        with WebKit(display) as browser:
            cls.tab, cls.webgl = None, True
            yield browser

    def page(self, url, webgl):
        if self.tab is None or webgl != self.webgl:
            type(self).tab = self.browser.open(url, WIDTH, HEIGHT, None if webgl else {"enable-webgl": False})
            type(self).webgl = webgl
            width, height = engine_checks.SCREEN
            print(f"WebKitGTK {self.browser.version} on {self.display} ({width}x{height}),"
                  f" WebGL {'on' if webgl else 'off'}")
        else:
            self.tab.navigate(url)
        return self.tab


if __name__ == "__main__":
    unittest.main()
