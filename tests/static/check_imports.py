#!/usr/bin/env python3
"""Checks that a Windows program imports only functions that Windows XP SP3 has.

    check_imports.py OBJDUMP PROGRAM IMPORT_LIST

Reads PROGRAM's import table with `OBJDUMP -p` and compares it, per DLL, with
IMPORT_LIST (tests/static/xp_imports.txt), which must be its exact record.
Fails, naming each one, for an import the list lacks, for a list entry that
nothing imports, for an import by ordinal and for a list entry whose
documented minimum Windows is later than XP SP3.
"""
import re
import subprocess
import sys

# The oldest clients a list entry may name: each of them is XP SP3 or older.
OLD_ENOUGH = {"95", "98", "NT4", "2000", "XP", "XP-SP1", "XP-SP2", "XP-SP3"}


def read_allowed(path):
    """{dll (lower case): {function: minimum client}} from the list."""
    allowed, dll = {}, None
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        section = re.fullmatch(r"\[(.+)\]", line)
        if section:
            dll = section.group(1).lower()
            allowed.setdefault(dll, {})
            continue
        fields = line.split()
        if dll is None or len(fields) != 2:
            sys.exit(f"{path}:{number}: expected 'FUNCTION MINIMUM-WINDOWS' under a [DLL] line")
        allowed[dll][fields[0]] = fields[1]
    return allowed


def read_imports(objdump, program):
    """[(dll, function or None for an import by ordinal, hint/ordinal)] of the program."""
    dump = subprocess.run([objdump, "-p", program], check=True, capture_output=True, text=True).stdout
    imports, dll, in_table = [], None, False
    for line in dump.splitlines():
        if line.startswith("The "):
            in_table = line.startswith("The Import Tables")
            dll = None
            continue
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if in_table and named:
            dll = named.group(1)
            continue
        entry = re.match(r"\t[0-9a-f]+\t\s*(\d+)\s*(\S*)$", line)
        if in_table and dll and entry:
            imports.append((dll, entry.group(2) or None, entry.group(1)))
    return imports


def main():
    objdump, program, list_path = sys.argv[1:4]
    allowed = read_allowed(list_path)
    problems = []
    for dll, functions in sorted(allowed.items()):
        for function, minimum in sorted(functions.items()):
            if minimum not in OLD_ENOUGH:
                problems.append(f"{list_path}: {dll} {function} needs Windows {minimum}, later than XP SP3")
    imports = read_imports(objdump, program)
    if not imports:
        problems.append(f"{program}: no imports found in `{objdump} -p` output")
    for dll, function, hint in imports:
        if function is None:
            problems.append(f"{program}: {dll} ordinal {hint}: imports by ordinal cannot be checked")
        elif function not in allowed.get(dll.lower(), {}):
            problems.append(f"{program}: imports {dll} {function}, which {list_path} does not allow "
                            "(check its documented minimum Windows before adding it)")
    imported = {(dll.lower(), function) for dll, function, _ in imports}
    for dll, functions in sorted(allowed.items()):
        for function in sorted(functions):
            if (dll, function) not in imported:
                problems.append(f"{list_path}: [{dll}] {function} is imported by nothing: remove it")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{program}: its {len(imports)} imports are exactly those of {list_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
