#!/usr/bin/env python3
"""The web page's app icons from the program's icon: its largest image, each
pixel made a square block (no smoothing), as PNG files.

    web_icons.py ICON_FILE OUT_DIR SIZE...   (writes OUT_DIR/icon-SIZE.png)
"""
import pathlib
import sys

from PIL import Image


def main():
    icon_file, out_dir, *sizes = sys.argv[1:]
    icon = Image.open(icon_file)
    icon.size = max(icon.ico.sizes())
    art = icon.convert("RGBA")
    for size in map(int, sizes):
        if size % art.width:
            sys.exit(f"{size} is not a whole multiple of the icon's {art.width} pixels")
        art.resize((size, size), Image.NEAREST).save(pathlib.Path(out_dir) / f"icon-{size}.png", optimize=True)


if __name__ == "__main__":
    main()
