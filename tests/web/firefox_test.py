#!/usr/bin/env python3
"""The page in Firefox ESR, driven over Marionette, headed on Xvfb: the checks of
engine_checks.py. WebGL is turned off for its check by Firefox's own preference
(webgl.disabled), in the same browser."""
import contextlib
import unittest

import engine_checks
from firefox_marionette import Firefox
from web_support import HEIGHT, WIDTH


class FirefoxTest(engine_checks.EngineChecks):
    ENGINE = "Firefox"

    @classmethod
    @contextlib.contextmanager
    def start_browser(cls, display):
        with Firefox(display) as browser:
            width, height = engine_checks.SCREEN
            print(f"Firefox {browser.version} on {display} ({width}x{height})")
            cls.tab, cls.webgl = None, True
            yield browser

    def page(self, url, webgl):
        if webgl != self.webgl:
            self.browser.set_pref("webgl.disabled", not webgl)
            type(self).webgl = webgl
        if self.tab is None:
            type(self).tab = self.browser.open(url, WIDTH, HEIGHT)
        else:
            self.tab.navigate(url)
        return self.tab


if __name__ == "__main__":
    unittest.main()
