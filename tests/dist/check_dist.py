#!/usr/bin/env python3
"""Checks the Windows downloads without running them: the setup's manifest asks
for administrator rights (Wine ignores it, Windows does not), and the setup,
the zip's name and faldune.scr's version resource all carry the project's
version, vendor and product name; the zip's read-me names the settings key and
says how to remove a copy installed by hand, and the zip carries the licence.

    check_dist.py VERSION VENDOR PRODUCT SETTINGS_KEY SCR SETUP ZIP LICENSE
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

RT_VERSION = 16
RT_MANIFEST = 24


def resources(path):
    """Yields (type, data) for every resource of a 32-bit PE file."""
    image = open(path, "rb").read()
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    assert image[pe:pe + 4] == b"PE\0\0", path + " is not a PE file"
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    assert struct.unpack_from("<H", image, optional)[0] == 0x10B, path + " is not 32-bit"
    resource_rva = struct.unpack_from("<I", image, optional + 96 + 2 * 8)[0]
    table = optional + optional_size
    spans = []
    for i in range(sections):
        virtual_size, rva, raw_size, raw = struct.unpack_from("<8xIIII", image, table + 40 * i)
        spans.append((rva, virtual_size or raw_size, raw))

    def offset(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("RVA %#x lies in no section" % rva)

    base = offset(resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", image, base + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", image, base + directory + 16 + 8 * i)
            yield name, target

    for kind, kind_dir in entries(0):
        for _, name_dir in entries(kind_dir & 0x7FFFFFFF):
            for _, leaf in entries(name_dir & 0x7FFFFFFF):
                data_rva, size = struct.unpack_from("<II", image, base + leaf)
                yield kind, image[offset(data_rva):offset(data_rva) + size]


def version_info(block):
    """Returns the fixed file version as "a.b.c.d" and the string table of a VS_VERSIONINFO."""
    strings = {}
    fixed = None

    def walk(at, end):
        nonlocal fixed
        while at < end:
            length, value_length, kind = struct.unpack_from("<HHH", block, at)
            key_end = block.index(b"\0\0", at + 6)
            while (key_end - at) % 2:
                key_end = block.index(b"\0\0", key_end + 1)
            key = block[at + 6:key_end].decode("utf-16-le")
            value_at = (key_end + 2 + 3) & ~3
            value_size = value_length * 2 if kind == 1 else value_length
            if key == "VS_VERSION_INFO":
                signature, _, ms, ls = struct.unpack_from("<IIII", block, value_at)
                assert signature == 0xFEEF04BD
                fixed = "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
            elif kind == 1 and value_length:
                strings[key] = block[value_at:value_at + value_size].decode("utf-16-le").rstrip("\0")
            children = (value_at + value_size + 3) & ~3
            walk(children, at + length)
            at = (at + length + 3) & ~3

    walk(0, len(block))
    return fixed, strings


def only(path, kind):
    found = [data for t, data in resources(path) if t == kind]
    assert len(found) == 1, "%s has %d resources of type %d" % (path, len(found), kind)
    return found[0]


def main():
    version, vendor, product, settings_key, scr, setup, zip_path, licence = sys.argv[1:9]
    failures = []

    def expect(what, wanted, got):
        print("%s: %s (%s)" % ("PASS" if wanted == got else "FAIL", what, got))
        if wanted != got:
            failures.append(what)

    quad = version + ".0"
    for name, path in (("faldune.scr", scr), ("the setup", setup)):
        fixed, strings = version_info(only(path, RT_VERSION))
        expect(name + "'s fixed file version", quad, fixed)
        expect(name + "'s ProductVersion", version, strings.get("ProductVersion"))
        expect(name + "'s FileVersion", version, strings.get("FileVersion"))
        expect(name + "'s CompanyName", vendor, strings.get("CompanyName"))
        expect(name + "'s ProductName", product, strings.get("ProductName"))

    manifest = ElementTree.fromstring(only(setup, RT_MANIFEST).decode("utf-8").lstrip("\ufeff"))
    levels = [e.get("level") for e in manifest.iter() if e.tag.endswith("requestedExecutionLevel")]
    expect("the setup's manifest asks for administrator rights", ["requireAdministrator"], levels)

    expect("the zip is named after the version", "faldune-%s.zip" % version, zip_path.rsplit("/", 1)[-1])
    with zipfile.ZipFile(zip_path) as archive:
        expect("the zip holds the saver, a read-me and the licence", ["LICENSE.txt", "README.txt", "faldune.scr"],
               sorted(archive.namelist()))
        expect("the zip's saver is this build's", True, open(scr, "rb").read() == archive.read("faldune.scr"))
        expect("the zip's licence is the project's, in Windows' line endings", True,
               open(licence, "rb").read().replace(b"\n", b"\r\n") == archive.read("LICENSE.txt"))
        read_me = archive.read("README.txt").decode("ascii")
        expect("the read-me names the version", True, version in read_me)
        expect("the read-me names the settings key", True, "HKEY_CURRENT_USER\\" + settings_key in read_me)
        removal = read_me.split("Removing a copy installed by hand", 1)[-1]
        expect("the read-me says how to remove a copy installed by hand: the saver's file and its settings",
               (True, True), ("delete faldune.scr" in removal, "HKEY_CURRENT_USER\\" + settings_key in removal))

    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
