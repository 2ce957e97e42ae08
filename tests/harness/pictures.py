#!/usr/bin/python3
"""Pictures for the test harnesses: a window's whole picture off the X display,
and the statistics the checks read from a PNG.

  pictures.py window WINDOW FILE      the window's picture, all of it, as PNG
  pictures.py stats FILE              "WIDTH HEIGHT MEAN MAX DISTINCT" (MEAN 0..255 over all channels)
  pictures.py mean FILE X Y W H       mean brightness 0..1 of a rectangle
  pictures.py max FILE X Y W H        brightest channel value 0..255 in a rectangle
  pictures.py lit FILE Y H            "FIRST LAST" columns with a non-black pixel in rows Y..Y+H-1, or "none"
  pictures.py difference FILE OTHER [X Y W H]   the largest difference 0..255 of a channel between two
                                      pictures (in that rectangle only)

A window that lies partly off the screen (Wine keeps a child window's OpenGL
surface in a window at -1,-1) cannot be read whole through the screen: its
picture is read from the pixmap that the Composite extension keeps for it,
else, for a window that is not redirected, from the window itself.
"""
import ctypes
import sys

from PIL import Image, ImageChops, ImageStat

ZPixmap = 2
AllPlanes = 0xFFFFFFFF


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def window_picture(window, path):
    x11 = ctypes.CDLL("libX11.so.6")
    composite = ctypes.CDLL("libXcomposite.so.1")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XFreePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    composite.XCompositeNameWindowPixmap.restype = ctypes.c_ulong
    composite.XCompositeNameWindowPixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

    # An X error (a window that is gone or not redirected) is noted, not fatal.
    errors = []
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    handler = handler_type(lambda display, event: errors.append(1) or 0)
    x11.XSetErrorHandler.argtypes = [handler_type]
    x11.XSetErrorHandler(handler)

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("pictures.py: cannot open the display")
    attributes = XWindowAttributes()
    if not x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)) or attributes.map_state != 2:
        sys.exit("pictures.py: no viewable window 0x%x" % window)
    width, height = attributes.width, attributes.height

    pixmap = composite.XCompositeNameWindowPixmap(display, window)
    x11.XSync(display, 0)
    source = window
    if pixmap and not errors:
        source = pixmap
    errors.clear()
    image = x11.XGetImage(display, source, 0, 0, width, height, AllPlanes, ZPixmap)
    x11.XSync(display, 0)
    if source == pixmap:
        x11.XFreePixmap(display, pixmap)
    if not image or errors:
        sys.exit("pictures.py: cannot read window 0x%x" % window)
    ximage = image.contents
    if ximage.bits_per_pixel != 32 or ximage.byte_order != 0:
        sys.exit("pictures.py: window 0x%x is not a 24-bit TrueColor picture" % window)
    data = ctypes.string_at(ximage.data, ximage.bytes_per_line * ximage.height)
    picture = Image.frombuffer("RGBX", (ximage.width, ximage.height), data, "raw", "BGRX", ximage.bytes_per_line, 1)
    picture.convert("RGB").save(path)
    x11.XCloseDisplay(display)


def main(argv):
    what, *rest = argv
    if what == "window":
        window_picture(int(rest[0], 0), rest[1])
        return
    im = Image.open(rest[0]).convert("RGB")
    if what == "stats":
        stat = ImageStat.Stat(im)
        colours = im.getcolors(maxcolors=1 << 24)
        print(im.width, im.height, "%.3f" % (sum(stat.mean) / 3), max(hi for lo, hi in im.getextrema()),
              len(colours) if colours else 0)
    elif what == "lit":
        y, h = int(rest[1]), int(rest[2])
        cols = [x for x in range(im.width) if any(max(im.getpixel((x, r))) > 0 for r in range(y, y + h))]
        print(f"{cols[0]} {cols[-1]}" if cols else "none")
    elif what == "difference":
        other = Image.open(rest[1]).convert("RGB")
        if len(rest) == 6:
            x, y, w, h = map(int, rest[2:6])
            im, other = (picture.crop((x, y, x + w, y + h)) for picture in (im, other))
        print(max(hi for lo, hi in ImageChops.difference(im, other).getextrema()) if other.size == im.size else 255)
    elif what in ("mean", "max"):
        x, y, w, h = map(int, rest[1:5])
        pixels = list(im.crop((x, y, x + w, y + h)).getdata())
        if what == "mean":
            print(f"{sum(sum(p) for p in pixels) / (765 * len(pixels)):.4f}")
        else:
            print(max(max(p) for p in pixels))
    else:
        sys.exit("pictures.py: unknown request '%s'" % what)


if __name__ == "__main__":
    main(sys.argv[1:])
