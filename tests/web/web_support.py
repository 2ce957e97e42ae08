"""What the web page's tests share: the page (build/web) served on 127.0.0.1 and
opened in headless Chromium at an exact 1024x768 viewport, its pictures read
with Pillow, the recorded golden runs, and the X11 front end's replay of a run
on an Xvfb of its own. Every process started here ends with the `with` block
that started it (its whole process group).
"""
import contextlib
import io
import math
import os
import pathlib
import select
import shlex
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

from PIL import Image, ImageChops, ImageStat

SOURCE = pathlib.Path(os.environ.get("FALDUNE_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
PAGE_DIR = pathlib.Path(os.environ.get("FALDUNE_WEB_PAGE_DIR", SOURCE / "build" / "web"))
X11_BIN = pathlib.Path(os.environ.get("FALDUNE_X11_BIN", SOURCE / "build" / "native" / "x11" / "faldune"))
sys.path[:0] = [str(SOURCE / "tools"), str(SOURCE / "tests" / "structure"), str(SOURCE / "tests" / "harness")]

from headless_chromium import Chromium, StaticServer  # noqa: E402
from process_group import end_process_group  # noqa: E402
import golden_runs  # noqa: E402
import xdisplays  # noqa: E402

WIDTH, HEIGHT = 1024, 768
BAND = 30  # CSS pixels of black band below the tube
TUBE = (0, 0, WIDTH, HEIGHT - BAND)
BANNER_ROWS = (HEIGHT - 20, HEIGHT - 10)  # the banner's ten rows, as in every shell


@contextlib.contextmanager
def served_page(query="", flags=()):
    """The page with `query` in a fresh browser; yields the Page."""
    with StaticServer(PAGE_DIR) as server, Chromium(flags) as browser:
        yield browser.open(server.url("index.html" + query), WIDTH, HEIGHT)


def check_says_webgl_is_missing(test, page):
    """The page in a browser without WebGL: failed, saying so in words, with no settings to
    show, and (where the engine tells its page's console) nothing in its console."""
    page.wait_for("faldune.state !== 'loading'", 30)
    test.assertEqual(page.evaluate("faldune.state"), "failed")
    shown = page.evaluate("(() => { const m = document.getElementById('message');"
                          " return m.hidden ? '' : m.textContent; })()")
    test.assertIn("this browser has no WebGL, or has it turned off", shown)
    test.assertTrue(page.evaluate("document.getElementById('settings').hidden"),
                    "no settings for a page that cannot run")
    log = page.log()
    if log is not None:
        test.assertEqual(log, [], "nothing but the message: no exception, no console output")


def next_frame(page, expression):
    """`expression` once the page has drawn its next animation frame, so that input sent before has been handled."""
    return page.evaluate(f"new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done({expression}))))")


def picture(png):
    return Image.open(io.BytesIO(png)).convert("RGB")


def brightest(image, box):
    """The largest channel value, 0..255, over `box`."""
    return max(high for _, high in image.crop(box).getextrema())


def lit_fraction(image, box):
    """The share of pixels in `box` with any channel above 0."""
    red, green, blue = image.crop(box).split()
    black = ImageChops.lighter(ImageChops.lighter(red, green), blue).histogram()[0]
    return 1 - black / (red.width * red.height)


def lit_columns(image, top, bottom):
    """First and last column with a pixel that is not black in rows top..bottom-1, or None."""
    columns = [x for x in range(image.width) if any(max(image.getpixel((x, y))) for y in range(top, bottom))]
    return (columns[0], columns[-1]) if columns else None


def psnr(first, second, box):
    """Peak signal-to-noise ratio in dB of two pictures over `box` (inf when equal)."""
    difference = ImageChops.difference(first.crop(box), second.crop(box))
    pixels = difference.width * difference.height
    mse = sum(ImageStat.Stat(difference).sum2) / (3 * pixels)
    return math.inf if mse == 0 else 10 * math.log10(255 * 255 / mse)


def golden(predicate=lambda file_name, arguments: True):
    """(file, faldune-sim arguments, expected lines) of the recorded runs, the independent model's among them."""
    runs = list(golden_runs.golden_runs(SOURCE / "tests" / "golden"))
    return [run for run in runs if predicate(run[0], run[1])]


def sim_arguments(arguments):
    """faldune-sim's options as a dict: '--start' -> '1700000000.250', ..."""
    words = shlex.split(arguments)
    return dict(zip(words[::2], words[1::2]))


def replay_query(start, values=None, frames=None):
    """The page's ?replay= query for faldune-sim's --start, --values and --frame-ms; None leaves one out."""
    given = {"replay": start, "values": values, "frame-ms": frames}
    return "?" + urllib.parse.urlencode({k: v for k, v in given.items() if v is not None}, safe=",-")


def check_golden_replays(test, replayed):
    """Every golden run with a start (the largest tube among them), replayed by the page:
    faldune-sim's lines and no message. `replayed(query, frames)` gives the page's
    (records, message) for a replay query of that many frames."""
    runs = golden(lambda file_name, arguments: "--start" in arguments)
    test.assertTrue(any("150,150,150,150,150,150" in arguments for _, arguments, _ in runs), "the largest tube")
    for file_name, arguments, expected in runs:
        with test.subTest(f"{file_name}: {arguments[:80]}"):
            # An argument faldune-sim was not given is not given to the page either.
            options = sim_arguments(arguments)
            query = replay_query(options["--start"], options.get("--values"), options.get("--frame-ms"))
            records, message = replayed(query, len(expected))
            test.assertIsNone(message)
            test.assertEqual(records, expected)


class _Lines:
    """Lines from a pipe, each waited for until a deadline (select on the descriptor itself, no buffer between)."""

    def __init__(self, fd):
        self.fd = fd
        self.pending = b""

    def next(self, deadline):
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return None
            chunk = os.read(self.fd, 65536)
            if not chunk:
                return None
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode()


def xvfb(width=WIDTH, height=HEIGHT):
    """A private X display for a `with` block (yields ":N"), from the harness's range FALDUNE_DISPLAYS."""
    return xdisplays.xvfb(f"{width}x{height}x24")


def root_screenshot(display):
    shot = subprocess.run(["import", "-display", display, "-window", "root", "png:-"], capture_output=True, check=True)
    return picture(shot.stdout)


def x11_replay(start, values, frames, timeout=120):
    """The X11 front end's replay of a run on the root window of a fresh 1024x768 Xvfb:
    (its printed lines, its exit code on SIGTERM, the held last frame's picture)."""
    if not os.access(X11_BIN, os.X_OK):
        raise RuntimeError(f"no X11 front end at {X11_BIN}: build the native preset first")
    frame_count = len(frames.split(","))
    with xvfb() as display, tempfile.TemporaryFile() as errors:
        program = subprocess.Popen([str(X11_BIN), "--root", "--replay", start, "--values", values, "--frame-ms", frames],
                                   env={**os.environ, "DISPLAY": display}, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=errors, start_new_session=True)
        try:
            deadline = time.monotonic() + timeout
            printed = _Lines(program.stdout.fileno())
            lines = []
            while sum(line.startswith("frame ") for line in lines) < frame_count:
                line = printed.next(deadline)
                if line is None:
                    errors.seek(0)
                    raise AssertionError(f"the X11 replay on {display} printed {len(lines)} lines, then nothing more "
                                         f"(exit code {program.poll()}; its stderr: {errors.read().decode()!r})")
                lines.append(line)
            # Held: the last frame is drawn again and again, so two pictures in a row agree.
            shot = root_screenshot(display)
            while True:
                again = root_screenshot(display)
                if ImageChops.difference(shot, again).getbbox() is None:
                    break
                if time.monotonic() > deadline:
                    raise AssertionError("the X11 replay's last frame did not hold still")
                shot = again
            os.killpg(program.pid, signal.SIGTERM)
            code = program.wait(timeout=10)
            return lines, code, shot
        finally:
            end_process_group(program)
            program.stdout.close()
