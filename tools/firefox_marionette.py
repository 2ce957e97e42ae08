"""Firefox ESR driven over its built-in Marionette protocol, headed on an X
display, for the web page's tests:

    with xvfb() as display, Firefox(display) as browser:
        page = browser.open(server.url("index.html"), 1024, 768)
        page.wait_for("faldune.state === 'preview'", 30)
        png = page.screenshot()

Marionette speaks WebDriver commands as length-prefixed JSON on a TCP port of
127.0.0.1: each message is "LENGTH:JSON", a command [0, id, name, parameters]
and its reply [1, id, error, result]. Firefox picks the port itself (0) and
writes it into the profile, so that browsers started side by side never meet.

Firefox runs in a process group of its own, with a fresh profile in a temporary
folder; the `with` block ends the whole group and removes the profile, also on
an exception or SIGTERM. Its headless mode finds no GL on a machine without a
GPU: on an Xvfb display it draws WebGL with Mesa.
"""
import json
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import time

from headless_chromium import ProtocolError, _end_on_sigterm
from process_group import end_process_group
from webdriver_page import NO_SESSION_BUS, WebDriverPage

# A profile that stays off the network and shows nothing but the page.
PREFERENCES = {
    "marionette.port": 0,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "extensions.update.enabled": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "layout.css.devPixelsPerPx": "1.0",
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    # The page's console lines on Firefox's standard output, where log() reads them (with
    # its uncaught exceptions, "JavaScript error: ..."), and none of the browser's own.
    "devtools.console.stdout.content": True,
    "devtools.console.stdout.chrome": False,
}


def firefox_path():
    """The browser: $FALDUNE_FIREFOX, else Firefox ESR or Firefox on PATH."""
    named = os.environ.get("FALDUNE_FIREFOX")
    for candidate in [named] if named else ["firefox-esr", "firefox"]:
        found = shutil.which(candidate)
        if found:
            return found
    raise RuntimeError("no Firefox found: install firefox-esr or set FALDUNE_FIREFOX")


def _read_exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise ProtocolError("Firefox closed the Marionette connection")
        data += chunk
    return data


class Firefox:
    def __init__(self, display, timeout=60):
        self.profile = tempfile.mkdtemp(prefix="faldune-firefox-")
        pathlib.Path(self.profile, "user.js").write_text(
            "".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n" for k, v in PREFERENCES.items()))
        self.output = tempfile.TemporaryFile()
        _end_on_sigterm()
        environment = {**os.environ, **NO_SESSION_BUS, "DISPLAY": display, "MOZ_CRASHREPORTER_DISABLE": "1"}
        environment.pop("WAYLAND_DISPLAY", None)
        self.process = subprocess.Popen(
            # System access: for set_pref, whose scripts run in the browser's own (chrome) context.
            [firefox_path(), "--marionette", "-remote-allow-system-access", "--no-remote", "--new-instance",
             "--profile", self.profile, "about:blank"],
            env=environment, stdin=subprocess.DEVNULL, stdout=self.output, stderr=subprocess.STDOUT,
            start_new_session=True)
        self._next_id = 0
        self.sock = None
        try:
            self._connect(time.monotonic() + timeout)
            self.capabilities = self.send("WebDriver:NewSession", {"capabilities": {}})["capabilities"]
        except BaseException:
            self.close()
            raise
        self.version = self.capabilities.get("browserVersion")

    def _connect(self, deadline):
        port_file = pathlib.Path(self.profile, "MarionetteActivePort")
        while True:
            if self.process.poll() is not None:
                raise ProtocolError(f"Firefox ended ({self.process.returncode}) before Marionette answered")
            text = port_file.read_text().strip() if port_file.exists() else ""
            if text.isdigit():
                try:
                    self.sock = socket.create_connection(("127.0.0.1", int(text)), timeout=5)
                    break
                except OSError:
                    pass
            if time.monotonic() > deadline:
                raise ProtocolError("Firefox's Marionette did not answer")
            time.sleep(0.1)
        hello = self._receive()
        if hello.get("marionetteProtocol") != 3:
            raise ProtocolError(f"an unknown Marionette protocol: {hello}")

    def _receive(self):
        length = b""
        while not length.endswith(b":"):
            length += _read_exactly(self.sock, 1)
        return json.loads(_read_exactly(self.sock, int(length[:-1])))

    def send(self, command, parameters=None, timeout=60):
        self._next_id += 1
        body = json.dumps([0, self._next_id, command, parameters or {}]).encode()
        self.sock.settimeout(timeout)
        try:
            self.sock.sendall(str(len(body)).encode() + b":" + body)
            while True:
                kind, ident, error, result = self._receive()
                if kind == 1 and ident == self._next_id:
                    break
        except socket.timeout:
            raise ProtocolError(f"no answer to {command} within {timeout} s") from None
        if error:
            raise ProtocolError(f"{command}: {error.get('error')}: {error.get('message')}")
        return result

    def set_pref(self, name, value):
        """Sets a preference of the running browser (in its chrome context)."""
        self.send("Marionette:SetContext", {"value": "chrome"})
        try:
            self.send("WebDriver:ExecuteScript", {
                "script": "const [name, value] = arguments;"
                          "if (typeof value === 'boolean') Services.prefs.setBoolPref(name, value);"
                          "else if (typeof value === 'number') Services.prefs.setIntPref(name, value);"
                          "else Services.prefs.setStringPref(name, value);",
                "args": [name, value]})
        finally:
            self.send("Marionette:SetContext", {"value": "content"})

    def command(self, name, parameters):
        """One of WebDriverPage's commands, as Marionette names it; the value of its result."""
        if name == "execute":
            return self.send("WebDriver:ExecuteScript", parameters)["value"]
        if name == "screenshot":
            return self.send("WebDriver:TakeScreenshot", {"full": False, "hash": False})["value"]
        if name == "actions":
            self.send("WebDriver:PerformActions", parameters)
            return self.send("WebDriver:ReleaseActions")
        names = {"navigate": "WebDriver:Navigate", "get_window_rect": "WebDriver:GetWindowRect",
                 "set_window_rect": "WebDriver:SetWindowRect"}
        return self.send(names[name], parameters)

    def open(self, url, width, height):
        """The browser's one tab at `url`, its viewport width x height CSS pixels at one device pixel each."""
        page = WebDriverPage(self.command, self.output,
                             lambda line: line.startswith(("console.", "JavaScript error:")))
        page.resize(width, height)
        page.navigate(url)
        return page

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        if self.sock:
            try:
                self.send("WebDriver:DeleteSession", timeout=5)
            except (ProtocolError, OSError):
                pass
            self.sock.close()
            self.sock = None
        end_process_group(self.process)
        self.output.close()
        shutil.rmtree(self.profile, ignore_errors=True)
