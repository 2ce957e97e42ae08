#!/usr/bin/env python3
"""Reads CMakePresets.json for the scripts, so that the presets are its one list.

    presets.py matrix              the build matrix: every configure preset named
                                   matrix-*, one NAME (without matrix-) a line
    presets.py binary-dir PRESET   the build folder of a configure preset
    presets.py matrix-entry NAME   how scripts/check-builds.sh builds and runs the
                                   entry matrix-NAME, as shell assignments: kind=...
                                   target=... run=(...)

The kind of an entry (its "vendor": {"faldune": {...}}, taken from the first preset
along its "inherits" that has one, as CMake takes other fields) says how its golden
runs are run:
    native      the target (default faldune_golden_tests) in tests/native/
    cross       the same under the "emulator" words (qemu-user for another processor)
    emscripten  faldune-sim.js under node, against every golden run
    windows     faldune-sim.exe, built with the product's compiler, under Wine
"args" adds words to the test program's command line (native and cross).
"""
import json
import pathlib
import shlex
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[1]
KINDS = ("native", "cross", "emscripten", "windows")
DEFAULT_TARGETS = {"native": "faldune_golden_tests", "cross": "faldune_golden_tests",
                   "emscripten": "faldune-sim", "windows": "faldune-sim"}


def configure_presets():
    presets = json.loads((SOURCE / "CMakePresets.json").read_text())["configurePresets"]
    return {preset["name"]: preset for preset in presets}


def resolved(presets, name, field):
    """A field of a preset, else of the first preset along its inherits that has it."""
    preset = presets[name]
    if field in preset:
        return preset[field]
    inherits = preset.get("inherits", [])
    for parent in [inherits] if isinstance(inherits, str) else inherits:
        value = resolved(presets, parent, field)
        if value is not None:
            return value
    return None


def binary_dir(presets, name):
    pattern = resolved(presets, name, "binaryDir")
    if pattern is None:
        raise SystemExit(f"presets: {name} has no binaryDir")
    return pattern.replace("${sourceDir}", str(SOURCE)).replace("${presetName}", name)


def matrix_entry(presets, name):
    preset = f"matrix-{name}"
    if preset not in presets:
        raise SystemExit(f"check-builds: no build named '{name}' (no preset {preset} in CMakePresets.json)")
    ours = (resolved(presets, preset, "vendor") or {}).get("faldune", {})
    kind = ours.get("kind")
    if kind not in KINDS:
        raise SystemExit(f"check-builds: {preset} says no kind of build ({', '.join(KINDS)}) in "
                         '"vendor": {"faldune": {"kind": ...}}, nor does any preset it inherits')
    target = ours.get("target", DEFAULT_TARGETS[kind])
    folder = binary_dir(presets, preset)
    if kind in ("native", "cross"):
        run = [*ours.get("emulator", []), f"{folder}/tests/native/{target}", *ours.get("args", [])]
    elif kind == "emscripten":
        run = ["/usr/bin/python3", "tests/structure/golden_runs.py", "tests/golden", "node", f"{folder}/sim/faldune-sim.js"]
    else:
        run = ["/usr/bin/python3", "tests/structure/golden_runs.py", "tests/golden", "tests/harness/wine-exec.sh",
               f"{folder}/sim/faldune-sim.exe"]
    if kind == "cross" and not ours.get("emulator"):
        raise SystemExit(f"check-builds: {preset} is a cross build but names no \"emulator\"")
    return kind, target, run


def main(argv):
    presets = configure_presets()
    if argv == ["matrix"]:
        for name, preset in presets.items():
            if name.startswith("matrix-") and not preset.get("hidden"):
                print(name[len("matrix-"):])
    elif len(argv) == 2 and argv[0] == "binary-dir":
        print(binary_dir(presets, argv[1]))
    elif len(argv) == 2 and argv[0] == "matrix-entry":
        kind, target, run = matrix_entry(presets, argv[1])
        print(f"kind={kind} target={shlex.quote(target)} run=({shlex.join(run)})")
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
