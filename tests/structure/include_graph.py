#!/usr/bin/env python3
"""Checks which modules include which, against the allowed edges below.

    include_graph.py SOURCE_DIR [--readme README.md]
    include_graph.py --allowed

Also holds the core free of the processor: intrinsics and tests of the
architecture only in the relaxation's vector variants.

Prints the include graph by folder (edges with their number of includes) and
every include that breaks a rule; exits 1 if any does. With --readme, the
README must show the allowed edges as --allowed prints them, in a block of
its own. An include is resolved
the way the compiler resolves it: first beside the including file (so
"../saver/x.h" counts as saver), then by its first folder, the module's
include root ("tube/tube.h" is core/tube), then from the repository root.
"""
import os
import re
import sys

# Module -> its folder. A module is included by its folder's own name, through
# an include root that holds only that folder ("tube/tube.h" is core/tube/tube.h).
FOLDERS = {
    "numeric": "core/numeric",
    "frame": "core/frame",
    "settings": "core/settings",
    "tube": "core/tube",
    "replay": "core/replay",
    "resources": "windows/resources",
    "saverlib": "windows/saverlib",
    "saver": "windows/saver",
    "config_dialog": "windows/config_dialog",
    "settings_registry": "windows/settings_registry",
    "x11": "x11",
    "web": "web",
    "sim": "sim",
    "fuzz": "fuzz",
    "bench": "bench",
    "bench/wine": "bench/wine",
    "bench/x11": "bench/x11",
}
CORE = {module for module, folder in FOLDERS.items() if folder.startswith("core/")}

# Module -> the other modules its files may include. Every edge points from a
# shell or a tool towards the core, never back; the core knows no shell.
ALLOWED = {
    "numeric": set(),
    "frame": {"numeric"},
    "settings": {"numeric"},
    "tube": {"settings", "frame", "numeric"},
    "replay": {"frame", "numeric", "settings"},
    "resources": set(),
    "saverlib": {"frame", "resources"},
    "saver": {"frame", "settings", "tube", "saverlib", "settings_registry", "resources"},
    "config_dialog": {"settings", "saverlib", "settings_registry", "resources"},
    "settings_registry": {"settings"},
    "x11": {"frame", "numeric", "replay", "settings", "tube"},
    "web": {"frame", "numeric", "replay", "settings", "tube"},
    "sim": {"frame", "replay", "settings", "tube"},
    "fuzz": {"saverlib", "settings", "sim", "x11"},
    "bench": {"frame", "settings", "tube"},
    "bench/wine": {"frame", "settings", "tube", "saver", "saverlib", "resources"},
    "bench/x11": {"frame", "settings", "tube", "x11"},
}

# How the README groups the modules.
GROUPS = [
    ("core", ["numeric", "frame", "settings", "tube", "replay"]),
    ("windows", ["resources", "saverlib", "saver", "config_dialog", "settings_registry"]),
    ("shells", ["x11", "web"]),
    ("tools", ["sim", "fuzz", "bench", "bench/wine", "bench/x11"]),
]


def allowed_block():
    """The allowed edges, one module a line, grouped as the README shows them."""
    lines = []
    for group, modules in GROUPS:
        for index, module in enumerate(modules):
            label = f"{group}:" if index == 0 else ""
            lines.append(f"{label:<10}{module} -> {', '.join(sorted(ALLOWED[module])) or 'nothing'}")
    return "\n".join(lines) + "\n"


# Platform headers that no file of the core includes; frame and settings use
# no OpenGL either.
PLATFORM_HEADERS = re.compile(r"^(windows\.h|windowsx\.h|winuser\.h|wingdi\.h|X11/.*|GL/glx\.h|GL/wglext\.h)$", re.I)
OPENGL_HEADERS = re.compile(r"^GL/", re.I)
# The core computes the same bits on every processor: only the relaxation's
# vector variants (core/tube/colour_relax_<instruction set>.cpp) may include
# intrinsics or ask which processor this is.
ARCHITECTURE_HEADERS = re.compile(r"^(\w*intrin\.h|arm_neon\.h|arm_sve\.h|altivec\.h|wasm_simd128\.h|cpuid\.h)$")
ARCHITECTURE_TESTS = re.compile(r"__(x86_64|i386|amd64|SSE\w*|AVX\w*|aarch64|arm\w*|s390x?|powerpc\w*|riscv\w*)__|"
                                r"_M_(IX86|X64|ARM\w*)\b|__builtin_cpu_|\basm\b|__BYTE_ORDER")
VECTOR_VARIANT = re.compile(r"^core/tube/colour_relax_\w+\.cpp$")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".c")


def module_of(relative_path):
    """The module that a path inside the repository belongs to (the deepest folder that is one), or None."""
    best = None
    for module, folder in FOLDERS.items():
        if relative_path.startswith(folder + "/") and (best is None or len(folder) > len(FOLDERS[best])):
            best = module
    return best


def included_module(root, including_file, name):
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), name))
    if os.path.exists(beside) or name.startswith("."):
        return module_of(os.path.relpath(beside, root))
    first = name.split("/")[0]
    if "/" in name and first in FOLDERS:
        return first
    if "/" in name and os.path.exists(os.path.join(root, name)):
        return module_of(name)
    return None  # a system or third-party header


def main():
    arguments = sys.argv[1:]
    if arguments == ["--allowed"]:
        sys.stdout.write(allowed_block())
        return 0
    readme = None
    if "--readme" in arguments:
        at = arguments.index("--readme")
        readme = arguments[at + 1]
        del arguments[at:at + 2]
    root = os.path.abspath(arguments[0] if arguments else ".")
    edges = {}
    faults = []
    assert sorted(m for _, group in GROUPS for m in group) == sorted(ALLOWED), "every module in one group"
    if readme:
        with open(readme, encoding="utf-8") as text:
            if "```\n" + allowed_block() + "```\n" not in text.read():
                faults.append(f"{readme} does not show the allowed edges as include_graph.py --allowed prints them")
    for folder in sorted(ALLOWED):
        top = os.path.join(root, FOLDERS[folder])
        if not os.path.isdir(top):
            continue
        for directory, _, files in os.walk(top):
            for file_name in sorted(files):
                if not file_name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, file_name)
                if module_of(os.path.relpath(path, root)) != folder:
                    continue  # a bench/ sub-folder is walked on its own
                relative = os.path.relpath(path, root)
                architecture_free = folder in CORE and not VECTOR_VARIANT.match(relative)
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        if architecture_free and ARCHITECTURE_TESTS.search(line.split("//")[0]):
                            faults.append(f"{relative}:{number}: the core depends on the processor outside "
                                          "its vector variants")
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        name = match.group(2)
                        closing = '"' if match.group(1) == '"' else ">"
                        where = f"{os.path.relpath(path, root)}:{number}: #include {match.group(1)}{name}{closing}"
                        if folder in CORE and PLATFORM_HEADERS.match(name):
                            faults.append(f"{where}: the platform-free core includes a platform header")
                        if architecture_free and ARCHITECTURE_HEADERS.match(name):
                            faults.append(f"{where}: the core includes intrinsics outside its vector variants")
                        if folder in {"frame", "settings"} and OPENGL_HEADERS.match(name):
                            faults.append(f"{where}: {folder} draws nothing and includes no OpenGL")
                        target = included_module(root, path, name) if match.group(1) == '"' else None
                        if target is None or target == folder:
                            continue
                        edges[(folder, target)] = edges.get((folder, target), 0) + 1
                        if target not in ALLOWED.get(folder, set()):
                            allowed = ", ".join(sorted(ALLOWED.get(folder, set()))) or "none"
                            faults.append(f"{where}: {folder} may not include {target} (allowed: {allowed})")

    print("include graph by folder (includes per edge):")
    for (source, target), count in sorted(edges.items()):
        print(f"  {source} -> {target}  ({count})")

    # The allowed table has no cycle, so neither has a graph that keeps to it;
    # say so for a graph that does not.
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                faults.append("include cycle: " + " -> ".join(trail[trail.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])

    for fault in faults:
        print("FAULT " + fault)
    print("no cycle; every include keeps to the allowed edges" if not faults else f"{len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
