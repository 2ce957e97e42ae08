#!/usr/bin/env python3
"""Checks that a Windows program's header lets Windows XP load it.

    check_pe_versions.py OBJDUMP PROGRAM

Windows refuses to start a program whose header asks for a later operating
system or subsystem than its own: both versions must be at most 5.1 (XP).
Reads them with `OBJDUMP -p` and fails, naming each, for one that is later.
"""
import subprocess
import sys

WINDOWS_XP = (5, 1)
FIELDS = (("operating system", "MajorOSystemVersion", "MinorOSystemVersion"),
          ("subsystem", "MajorSubsystemVersion", "MinorSubsystemVersion"))


def main():
    objdump, program = sys.argv[1:3]
    dump = subprocess.run([objdump, "-p", program], check=True, capture_output=True, text=True).stdout
    values = {}
    for line in dump.splitlines():
        fields = line.split()
        if len(fields) == 2 and fields[1].isdigit():
            values.setdefault(fields[0], int(fields[1]))
    problems = []
    for what, major, minor in FIELDS:
        if major not in values or minor not in values:
            problems.append(f"{program}: no {what} version in `{objdump} -p` output")
            continue
        version = (values[major], values[minor])
        shown = "%d.%d" % version
        if version > WINDOWS_XP:
            problems.append(f"{program}: {what} version {shown} is later than Windows XP's 5.1")
        else:
            print(f"{program}: {what} version {shown}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
