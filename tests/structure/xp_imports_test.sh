#!/usr/bin/env bash
# faldune.scr must load on Windows XP SP3: it may import no function that
# Windows Vista or later introduced. The posix-thread runtime of mingw-w64, for
# one, would bring in GetTickCount64.
#   xp_imports_test.sh OBJDUMP PROGRAM
set -euo pipefail
objdump=$1 program=$2
# Kernel32 and user32 functions newer than XP SP3 that a C++ runtime or a
# careless call could pull in.
newer='GetTickCount64|InitializeConditionVariable|WakeConditionVariable|WakeAllConditionVariable|SleepConditionVariable(CS|SRW)|InitializeSRWLock|(Acquire|Release|TryAcquire)SRWLock(Exclusive|Shared)|InitOnce(ExecuteOnce|BeginInitialize|Complete)|GetFileInformationByHandleEx|SetFileInformationByHandle|CreateSymbolicLink[AW]|GetFinalPathNameByHandle[AW]|FlsAlloc|FlsGetValue|FlsSetValue|FlsFree|CompareStringEx|LCMapStringEx|GetLocaleInfoEx|GetUserDefaultLocaleName|CreateEventEx[AW]|CreateMutexEx[AW]|CreateSemaphoreEx[AW]|GetSystemTimePreciseAsFileTime|QueryFullProcessImageName[AW]|SetProcessDPIAware|GetDpiForWindow'
imports=$("$objdump" -p "$program")
grep -q 'DLL Name: KERNEL32.dll' <<<"$imports" || { echo "no import table read from $program"; exit 1; }
found=$(grep -Ewo "$newer" <<<"$imports" | sort -u || true)
if [ -n "$found" ]; then
    echo "$program imports functions that Windows XP SP3 lacks:"
    echo "$found"
    exit 1
fi
echo "$program: $(grep -c 'DLL Name' <<<"$imports") DLLs imported, none of their functions newer than XP SP3"
