#!/usr/bin/env bash
# faldune.scr is a PE32 GUI program of subsystem version 4.0 (the Display
# control panel offers no preview for savers marked otherwise) that needs no
# DLL beyond those every Windows has. (Reads the file only; needs no Wine.)
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_paths

headers=$(i686-w64-mingw32-objdump -p "$FALDUNE_SCR")
field() { awk -v f="$1" '$1 == f { print $2; exit }' <<<"$headers"; }
expect_eq "PE format" 010b "$(field Magic)"
expect_eq "subsystem (Windows GUI)" 00000002 "$(field Subsystem)"
expect_eq "major subsystem version" 4 "$(field MajorSubsystemVersion)"
expect_eq "minor subsystem version" 0 "$(field MinorSubsystemVersion)"

system_dlls=" kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll opengl32.dll glu32.dll "
imports=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers")
foreign=""
for dll in $imports; do
    [[ "$system_dlls" == *" $dll "* ]] || foreign="$foreign $dll"
done
expect_eq "DLLs imported from outside Windows" "" "$foreign"
expect_true "OpenGL and GLU come from the system" grep -qx 'opengl32.dll' <<<"$imports"
finish
