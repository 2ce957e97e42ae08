"""A browser tab driven by WebDriver commands, with the calls of
headless_chromium.Page that the web page's tests use (evaluate, wait_for,
screenshot, key, click, move, log). Firefox's Marionette (firefox_marionette.py)
and WebKitGTK's WebKitWebDriver (webkit_webdriver.py) each give it their way of
sending a command; the commands and their parameters are WebDriver's own.
"""
import base64
import json
import os
import time

from headless_chromium import Polling

# For a browser's environment: no session bus (none is running; one started for the
# browser would outlive it, in a session of its own) and so no accessibility bridge over it.
NO_SESSION_BUS = {"DBUS_SESSION_BUS_ADDRESS": "disabled:", "NO_AT_BRIDGE": "1"}

# WebDriver's code points for the named keys the tests press.
KEYS = {"Tab": "\ue004", "Enter": "\ue007", "Shift": "\ue008", "Escape": "\ue00c", "End": "\ue010",
        "Home": "\ue011", "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015"}


class WebDriverPage(Polling):
    """`send(command, parameters)` runs one of: navigate, execute, screenshot, actions,
    release_actions, get_window_rect, set_window_rect (WebDriver's parameters, its result's
    value). `output` is a file that the browser's standard output goes to, and `console`
    tells whether one of its lines is a line of the page's console (None: the browser
    writes none there)."""

    def __init__(self, send, output, console):
        self.send = send
        self.output = output
        self.console = console
        self._log_start = 0

    def resize(self, width, height):
        """The viewport made width x height CSS pixels: the window's frame and toolbars, measured, then added."""
        # Without a window manager a new window size may reach the page only after the
        # command returns, and a busy machine makes that later still: each try waits for
        # the viewport to change before it measures again.
        inner = self.evaluate("[innerWidth, innerHeight]")
        for _ in range(3):
            if inner == [width, height]:
                return
            rect = self.send("get_window_rect", {})
            self.send("set_window_rect", {"x": 0, "y": 0, "width": rect["width"] + width - inner[0],
                                          "height": rect["height"] + height - inner[1]})
            before, deadline = inner, time.monotonic() + 10
            while inner == before and time.monotonic() < deadline:
                time.sleep(0.05)
                inner = self.evaluate("[innerWidth, innerHeight]")
            while time.monotonic() < deadline:  # and then for it to hold still
                time.sleep(0.2)
                settled, inner = inner, self.evaluate("[innerWidth, innerHeight]")
                if inner == settled:
                    break
        raise AssertionError(f"the viewport is {inner}, not {width}x{height}")

    def navigate(self, url):
        self.output.seek(0, os.SEEK_END)
        self._log_start = self.output.tell()
        self.send("navigate", {"url": url})
        self.wait_for(f"location.href === {json.dumps(url)} && document.readyState === 'complete'", 30)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (a promise's once it settles)."""
        return self.send("execute", {"script": f"return ({expression});", "args": []})

    def log(self):
        """The page's console lines since it was last navigated to; None where the browser does not tell them."""
        if self.console is None:
            return None
        self.output.flush()
        self.output.seek(self._log_start)
        lines = self.output.read().decode(errors="replace").splitlines()
        self.output.seek(0, os.SEEK_END)
        return [line for line in lines if self.console(line)]

    def screenshot(self):
        """The viewport as PNG bytes."""
        return base64.b64decode(self.send("screenshot", {}))

    def _act(self, *sources):
        self.send("actions", {"actions": list(sources)})

    @staticmethod
    def _mouse(*actions):
        return {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": list(actions)}

    def key(self, key, code=None, key_code=None):
        """One press and release of a key, named by its `key` value (its code and key code follow from it)."""
        key = KEYS.get(key, key)
        self._act({"type": "key", "id": "keyboard",
                   "actions": [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]})

    def click(self, x, y):
        self._act(self._mouse({"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport"},
                              {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}))

    def move(self, x, y):
        self._act(self._mouse({"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport"}))
