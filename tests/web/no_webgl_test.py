#!/usr/bin/env python3
"""A browser that cannot run the page says so on the page, in words, instead of
a blank page or an exception in the console: here Chromium started without WebGL."""
import unittest

from web_support import served_page


class NoWebGlTest(unittest.TestCase):
    def test_the_page_says_that_webgl_is_missing(self):
        with served_page(flags=["--disable-webgl"]) as page:
            page.wait_for("faldune.state !== 'loading'", 30)
            self.assertEqual(page.evaluate("faldune.state"), "failed")
            shown = page.evaluate("(() => { const m = document.getElementById('message');"
                                  " return m.hidden ? '' : m.textContent; })()")
            self.assertIn("this browser has no WebGL, or has it turned off", shown)
            self.assertTrue(page.evaluate("document.getElementById('settings').hidden"),
                             "no settings for a page that cannot run")
            self.assertEqual(page.log(), [], "nothing but the message: no exception, no console output")


if __name__ == "__main__":
    unittest.main()
