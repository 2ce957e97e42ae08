#!/usr/bin/env python3
"""A browser that cannot run the page says so on the page, in words, instead of
a blank page or an exception in the console: here Chromium started without WebGL."""
import unittest

from web_support import check_says_webgl_is_missing, served_page


class NoWebGlTest(unittest.TestCase):
    def test_the_page_says_that_webgl_is_missing(self):
        with served_page(flags=["--disable-webgl"]) as page:
            check_says_webgl_is_missing(self, page)


if __name__ == "__main__":
    unittest.main()
