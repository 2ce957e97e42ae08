#!/usr/bin/env python3
"""Writes a zip whose bytes depend only on its files' names and contents.

    write_zip.py OUT.zip --mtime SECONDS FILE...

Each FILE is stored under its own name (no folder), in the order given, with
the time SECONDS (since 1970, UTC: SOURCE_DATE_EPOCH), mode rw-r--r-- and no
extra fields: no owner, no access or creation times from the disk.
"""
import argparse
import os
import time
import zipfile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--mtime", type=int, required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    # A zip holds times from 1980 on, in steps of two seconds.
    stamp = time.gmtime(max(args.mtime, 315532800))[:6]
    partial = args.out + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for path in args.files:
            entry = zipfile.ZipInfo(os.path.basename(path), date_time=stamp)
            entry.create_system = 3  # Unix, so that the mode below is read as one
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as data:
                archive.writestr(entry, data.read(), compresslevel=9)
    os.replace(partial, args.out)


if __name__ == "__main__":
    main()
