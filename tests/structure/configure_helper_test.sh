#!/usr/bin/env bash
# scripts/configure.sh, the one configure step of every build: quiet when the
# preset configures; else the first error (not the last lines of a long log),
# the log's name and exit 1, with the folder's cache left exactly as it was
# (no --fresh behind the user's back), and the hint that starts it afresh.
# Runs the helper in a small tree of its own (its CMakeLists.txt fails on
# demand), beside the real scripts.
source "$(dirname "${BASH_SOURCE[0]}")/../harness/harness_core.sh"
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tree=$(mktemp -d /tmp/faldune-configure-test.XXXXXX)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts"
cp "$repo/scripts/configure.sh" "$repo/scripts/presets.py" "$tree/scripts/"
cat >"$tree/CMakePresets.json" <<'JSON'
{"version": 3, "configurePresets": [
    {"name": "probe", "binaryDir": "${sourceDir}/build/probe", "cacheVariables": {"KEPT": "from-the-first-run"}}]}
JSON
project() {  # the CMakeLists.txt: fine, or failing first with FIRST and then with a later error
    {
        echo 'cmake_minimum_required(VERSION 3.21)'
        echo 'project(Probe NONE)'
        [ "$1" = fine ] || printf 'message(SEND_ERROR "%s")\nmessage(FATAL_ERROR "a later error")\n' "$1"
    } >"$tree/CMakeLists.txt"
}

project fine
out=$("$tree/scripts/configure.sh" probe 2>&1) && rc=0 || rc=$?
expect_eq "a preset that configures: exit 0, nothing printed" "0:" "$rc:$out"
cache_before=$(grep -v '^#' "$tree/build/probe/CMakeCache.txt")

project "the first fault"
out=$("$tree/scripts/configure.sh" probe 2>&1) && rc=0 || rc=$?
expect_eq "one that fails: exit 1" 1 "$rc"
expect_true "showing its first error" grep -q "the first fault" <<<"$out"
expect_false "and not the later one" grep -q "a later error" <<<"$out"
expect_true "naming the log with all of it" grep -q "build/probe.configure.log" <<<"$out"
expect_true "and how to start the folder afresh, as the user's choice" grep -q -- "cmake --preset probe --fresh" <<<"$out"
expect_true "its cache is kept as it was" test "$cache_before" = "$(grep -v '^#' "$tree/build/probe/CMakeCache.txt")"

project fine
rm -rf "$tree/build"
project "no cache yet"
out=$("$tree/scripts/configure.sh" probe 2>&1) && rc=0 || rc=$?
expect_eq "a first configure that fails: exit 1" 1 "$rc"
expect_false "gives no afresh hint (there was nothing older)" grep -q -- "--fresh" <<<"$out"
finish
