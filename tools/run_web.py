#!/usr/bin/env python3
"""Serves the web page on 127.0.0.1: opened in the desktop's browser until Ctrl-C,
or, with --screenshot, loaded in headless Chromium and pictured once the tube
has lit up (as for the README's picture).

    run_web.py PAGE_DIR [--screenshot FILE [--size WxH] [--settings]]

--settings opens the settings panel before the picture is taken.
"""
import argparse
import io
import pathlib
import sys
import time
import webbrowser

from headless_chromium import Chromium, StaticServer


def screenshot(page_dir, path, width, height, settings):
    from PIL import Image, ImageStat

    with StaticServer(page_dir) as server, Chromium() as browser:
        page = browser.open(server.url("index.html"), width, height)
        page.wait_for("faldune.state !== 'loading'", 30)
        if page.evaluate("faldune.state") == "failed":
            sys.exit("the page cannot run here: " + page.evaluate("faldune.message"))
        if settings:
            page.evaluate("document.getElementById('settings-toggle').click()")
        # The tube starts dark: wait until it has brightened, as a viewer would.
        deadline = time.monotonic() + 30
        while True:
            png = page.screenshot()
            tube = Image.open(io.BytesIO(png)).convert("L").crop((0, 0, width, height - 30))
            if ImageStat.Stat(tube).mean[0] > 40 or time.monotonic() > deadline:
                break
            time.sleep(0.5)
    pathlib.Path(path).write_bytes(png)
    print(f"Screenshot saved to {path}")


def serve(page_dir):
    with StaticServer(page_dir) as server:
        url = server.url("index.html")
        opened = webbrowser.open(url)
        print(f"Faldune is served at {url}" + ("" if opened else " (open it in your browser)") +
              "; Ctrl-C stops the server.")
        try:
            while True:
                time.sleep(3600)
        except KeyboardInterrupt:
            print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page_dir")
    parser.add_argument("--screenshot")
    parser.add_argument("--size", default="1024x768")
    parser.add_argument("--settings", action="store_true")
    arguments = parser.parse_args()
    if not (pathlib.Path(arguments.page_dir) / "faldune.js").exists():
        sys.exit(f"no page in {arguments.page_dir}: run make web first")
    if arguments.screenshot:
        width, height = map(int, arguments.size.split("x"))
        screenshot(arguments.page_dir, arguments.screenshot, width, height, arguments.settings)
    else:
        serve(arguments.page_dir)


if __name__ == "__main__":
    main()
