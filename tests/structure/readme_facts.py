#!/usr/bin/env python3
"""Checks that README.md, which cannot read the build, names the settings key
and the version as the build has them (cmake/product.cmake, project()).

    readme_facts.py README SETTINGS_KEY VERSION

Every registry path under HKEY_CURRENT_USER\\Software in it must be the settings
key (Software\\Policies, where Windows keeps what administrators set, aside), and
every file name with a version (faldune-1.2.3.zip, faldune_1.2.3_...) must carry
the version.
"""
import re
import sys


def main():
    readme, settings_key, version = sys.argv[1:4]
    text = open(readme, encoding="utf-8").read()
    faults = []
    for key in re.findall(r"HKEY_CURRENT_USER\\(Software(?:\\[A-Za-z0-9_]+)+)", text):
        if key != settings_key and not key.startswith("Software\\Policies\\"):
            faults.append(f"names the key HKEY_CURRENT_USER\\{key}; "
                          f"the settings key is HKEY_CURRENT_USER\\{settings_key}")
    for named in re.findall(r"faldune[-_](\d+\.\d+\.\d+)", text):
        if named != version:
            faults.append(f"names version {named}; the project's is {version}")
    for fault in faults:
        print("FAIL README.md " + fault)
    if faults:
        return 1
    print("README.md names the build's settings key and version")
    return 0


if __name__ == "__main__":
    sys.exit(main())
