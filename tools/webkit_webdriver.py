"""WebKitGTK's MiniBrowser driven through WebKitWebDriver with Selenium, on an X
display, for the web page's tests:

    with xvfb() as display, WebKit(display) as browser:
        page = browser.open(server.url("index.html"), 1024, 768)
        page.wait_for("faldune.state === 'preview'", 30)

WebKitWebDriver listens on a free port of 127.0.0.1 and starts the browser for
each session; it runs in a process group of its own, with the browser and its
web processes below it, and the `with` block ends the whole group, also on an
exception or SIGTERM. Each session's browser starts with `settings` (the
browser's WebKitSettings, e.g. {"enable-webgl": False}), fixed for its life.
"""
import glob
import os
import shutil
import socket
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.remote.command import Command
from selenium.webdriver.webkitgtk.options import Options

from headless_chromium import ProtocolError, _end_on_sigterm
from process_group import end_process_group
from webdriver_page import NO_SESSION_BUS, WebDriverPage


def minibrowser_path():
    """The browser WebKitWebDriver starts: $FALDUNE_WEBKIT_BROWSER, else WebKitGTK's MiniBrowser."""
    named = os.environ.get("FALDUNE_WEBKIT_BROWSER")
    found = [named] if named else sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
    if not found or not os.access(found[-1], os.X_OK):
        raise RuntimeError("no WebKitGTK MiniBrowser found: install webkit2gtk-driver or set FALDUNE_WEBKIT_BROWSER")
    return found[-1]


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class WebKit:
    def __init__(self, display, timeout=60):
        driver = shutil.which("WebKitWebDriver")
        if not driver:
            raise RuntimeError("no WebKitWebDriver found: install webkit2gtk-driver")
        self.home = tempfile.mkdtemp(prefix="faldune-webkit-")  # the browser's data and caches
        self.output = tempfile.TemporaryFile()
        _end_on_sigterm()
        environment = {**os.environ, **NO_SESSION_BUS, "DISPLAY": display, "HOME": self.home,
                       "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
                       "XDG_DATA_HOME": os.path.join(self.home, "data"),
                       "XDG_CONFIG_HOME": os.path.join(self.home, "config")}
        environment.pop("WAYLAND_DISPLAY", None)
        self.port = _free_port()
        self.process = subprocess.Popen([driver, f"--port={self.port}"], env=environment, stdin=subprocess.DEVNULL,
                                        stdout=self.output, stderr=subprocess.STDOUT, start_new_session=True)
        self.driver = None
        self.version = None
        self._deadline = time.monotonic() + timeout

    def session(self, settings=None):
        """A browser of its own (the one before it ends) with `settings`; its WebDriverPage."""
        self.end_session()
        options = Options()
        options.binary_location = minibrowser_path()
        options.add_argument("--automation")
        for name, value in (settings or {}).items():
            options.add_argument(f"--{name}={str(value).lower()}")
        while True:  # until the driver listens
            if self.process.poll() is not None:
                raise ProtocolError(f"WebKitWebDriver ended ({self.process.returncode})")
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > self._deadline:
                    raise ProtocolError("WebKitWebDriver did not answer") from None
                time.sleep(0.1)
        self.driver = webdriver.Remote(command_executor=f"http://127.0.0.1:{self.port}", options=options)
        self.version = self.driver.capabilities.get("browserVersion")
        # A browser under automation keeps its page's console to itself (it writes none of it
        # to its output, whatever its settings say), and WebKitWebDriver has no log to read.
        return WebDriverPage(self.command, self.output, None)

    def command(self, name, parameters):
        """One of WebDriverPage's commands, as Selenium names it; the value of its result."""
        names = {"navigate": Command.GET, "execute": Command.W3C_EXECUTE_SCRIPT,
                 "screenshot": Command.SCREENSHOT, "actions": Command.W3C_ACTIONS,
                 "get_window_rect": Command.GET_WINDOW_RECT, "set_window_rect": Command.SET_WINDOW_RECT}
        value = self.driver.execute(names[name], parameters)["value"]
        if name == "actions":
            self.driver.execute(Command.W3C_CLEAR_ACTIONS)
        return value

    def open(self, url, width, height, settings=None):
        """A new browser at `url`, its viewport width x height CSS pixels at one device pixel each."""
        page = self.session(settings)
        page.resize(width, height)
        page.navigate(url)
        return page

    def end_session(self):
        if self.driver:
            try:
                self.driver.quit()
            except (WebDriverException, OSError):
                pass
            self.driver = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        self.end_session()
        end_process_group(self.process)
        self.output.close()
        shutil.rmtree(self.home, ignore_errors=True)
