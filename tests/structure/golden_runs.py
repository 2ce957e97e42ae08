#!/usr/bin/env python3
"""Runs every '$ faldune-sim ...' block of tests/golden/*.txt with a given
faldune-sim and compares its output with the recorded lines.

    golden_runs.py GOLDEN_DIR COMMAND...

GOLDEN_DIR may also be one file of such blocks (the shared reference runs).

COMMAND runs faldune-sim (for the Windows build: the Wine runner and the .exe);
the run's arguments are appended. Line ends are compared without the carriage
returns of a Windows console. Prints each run that differs, with its first
differing line, and exits 1 if any does.
"""
import pathlib
import shlex
import subprocess
import sys

PROMPT = "$ faldune-sim"


def golden_runs(directory):
    where = pathlib.Path(directory)
    for path in [where] if where.is_file() else sorted(where.glob("*.txt")):
        runs = []
        for line in path.read_text().splitlines():
            if line.startswith("#"):
                continue
            if line.startswith(PROMPT):
                runs.append((line[len(PROMPT):].strip(), []))
            elif runs:
                runs[-1][1].append(line)
        for arguments, expected in runs:
            yield path.name, arguments, expected


def main():
    directory, command = sys.argv[1], sys.argv[2:]
    checked = failed = 0
    for file_name, arguments, expected in golden_runs(directory):
        checked += 1
        run = subprocess.run(command + shlex.split(arguments), capture_output=True, text=True)
        actual = run.stdout.replace("\r\n", "\n").splitlines()
        if run.returncode == 0 and actual == expected:
            continue
        failed += 1
        print(f"{file_name}: faldune-sim {arguments}: exit code {run.returncode}")
        for number in range(max(len(actual), len(expected))):
            want = expected[number] if number < len(expected) else "<end>"
            got = actual[number] if number < len(actual) else "<end>"
            if want != got:
                print(f"  line {number + 1}\n  expected '{want}'\n       got '{got}'")
                break
        if run.stderr:
            print("  stderr: " + run.stderr.strip())
    print(f"{checked - failed} of {checked} golden runs reproduced")
    return 1 if failed or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
