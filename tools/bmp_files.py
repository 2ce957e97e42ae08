"""Writers for the Windows bitmap and icon files the resource compiler embeds.

Written by hand rather than through an image library so that every header
field is fixed: bottom-up rows, no compression, a full 256-entry palette for
the 8-bit images, and no timestamps or other varying bytes.
"""
import struct

PIXELS_PER_METRE = 2835  # 72 dots per inch


def _row_padding(row_bytes):
    return (-row_bytes) % 4


def _info_header(width, height, bits, image_size, colours_used):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size,
                       PIXELS_PER_METRE, PIXELS_PER_METRE, colours_used, 0)


def _file_header(pixel_offset, total_size):
    return b"BM" + struct.pack("<IHHI", total_size, 0, 0, pixel_offset)


def bmp_24(width, height, pixel):
    """A 24-bit bitmap; pixel(x, y) gives (r, g, b) with y counted from the top."""
    pad = b"\0" * _row_padding(width * 3)
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + pad)
    data = b"".join(rows)
    offset = 14 + 40
    return _file_header(offset, offset + len(data)) + _info_header(width, height, 24, len(data), 0) + data


def bmp_8(width, height, index, palette):
    """An 8-bit bitmap with a 256-entry palette; index(x, y) is the palette index."""
    assert len(palette) == 256
    pad = b"\0" * _row_padding(width)
    data = b"".join(bytes(index(x, y) for x in range(width)) + pad for y in range(height - 1, -1, -1))
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    return _file_header(offset, offset + len(data)) + _info_header(width, height, 8, len(data), 256) + table + data


def _icon_image(size, pixel):
    """One icon image: a 32-bit colour bitmap of double height plus its 1-bit mask."""
    colour = bytearray()
    mask = bytearray()
    mask_row_bytes = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):
        row_mask = bytearray(mask_row_bytes)
        for x in range(size):
            r, g, b, a = pixel(x, y)
            colour += bytes((b, g, r, a))
            if a == 0:
                row_mask[x // 8] |= 0x80 >> (x % 8)
        mask += row_mask
    header = _info_header(size, size * 2, 32, len(colour) + len(mask), 0)
    return header + bytes(colour) + bytes(mask)


def ico(images):
    """An icon file from [(size, pixel)] where pixel(x, y) gives (r, g, b, a)."""
    blobs = [(size, _icon_image(size, pixel)) for size, pixel in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for size, blob in blobs:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blob for _, blob in blobs)
