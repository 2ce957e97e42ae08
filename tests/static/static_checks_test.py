#!/usr/bin/env python3
"""Each static check of faldune.scr refuses a deliberately wrong input, and
says what is wrong: one row per wrong input, each run as the test runs the check.

    static_checks_test.py OBJDUMP SCR LINKED_SCR IMPORT_LIST AVX_PROGRAM VISTA_PROGRAM
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def altered_list(original, folder, name, change):
    """A copy of the import list with `change` applied to its text."""
    text = open(original, encoding="utf-8").read()
    changed = change(text)
    assert changed != text, name + ": the change found nothing to change"
    path = os.path.join(folder, name + ".txt")
    open(path, "w", encoding="utf-8").write(changed)
    return path


def main():
    objdump, scr, linked, imports, avx, vista = sys.argv[1:7]
    folder = tempfile.mkdtemp(prefix="faldune-static-")
    kernel = "[KERNEL32.dll]\n"

    def check(script, *arguments):
        return [sys.executable, os.path.join(HERE, script), objdump, *arguments]

    rows = [
        ("an allow-list entry that nothing imports",
         check("check_imports.py", scr, altered_list(imports, folder, "unused", lambda t: t.replace(
             kernel, kernel + "Beep                             2000\n"))),
         ["[kernel32.dll] Beep is imported by nothing"]),
        ("an import the list lacks",
         check("check_imports.py", scr, altered_list(imports, folder, "lacking", lambda t: t.replace(
             "SwapBuffers                      2000\n", ""))),
         ["imports GDI32.dll SwapBuffers, which"]),
        ("an entry whose minimum Windows is later than XP",
         check("check_imports.py", scr, altered_list(imports, folder, "vista", lambda t: t.replace(
             "GetTickCount                     2000", "GetTickCount                     Vista"))),
         ["kernel32.dll GetTickCount needs Windows Vista"]),
        ("a header that asks for Windows 6.0",
         check("check_pe_versions.py", vista),
         ["operating system version 6.0 is later", "subsystem version 6.0 is later"]),
        ("an AVX instruction", check("check_instruction_set.py", avx), ["vaddpd, beyond SSE2"]),
        ("code that does not decode (a stripped program read without its symbols)",
         check("check_instruction_set.py", scr), ["bytes that do not decode"]),
        ("a linked program whose code is not the shipped one's",
         check("check_instruction_set.py", scr, avx), ["its code is not"]),
    ]
    failures = 0
    for what, command, expected in rows:
        run = subprocess.run(command, capture_output=True, text=True)
        missing = [text for text in expected if text not in run.stdout]
        if run.returncode == 1 and not missing:
            print(f"PASS: refuses {what}")
        else:
            failures += 1
            print(f"FAIL: {what}: exit {run.returncode}, missing {missing}, output:\n{run.stdout}{run.stderr}")
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    os.rmdir(folder)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
