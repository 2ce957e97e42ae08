; The file operations Windows carries out at the next restart, before any program
; runs: HKLM\SYSTEM\CurrentControlSet\Control\Session Manager, value
; PendingFileRenameOperations, a REG_MULTI_SZ of pairs, a source and then its
; destination ("!" before it: replace what is there; empty: delete the source),
; paths mostly in the \??\C:\... form, the list closed by an empty string. A
; last source without a destination counts as a deletion (Wine carries it out
; as one).
;
; A deletion that an earlier uninstaller (or any program) queued for a path
; this setup installs to would remove the new install at that restart. So the
; setup cancels every pending operation whose source or destination is one of
; its files, and leaves every other one exactly as it was, in its order:
;   Push "FILE|FILE|..."  Call CheckPendingOperations   Pop $0
;       before the files change: "" when it can do that, else why not
;   Push "FILE|FILE|..."  Call CancelPendingOperations  Pop $0
;       once they are in place: "" when done, else why not
; The reasons are sentences for the user. Whether a path names one of the files
; is file_names.nsh's rule (FileNameKey). A value that is not a list of that form is left as it is; if it names
; one of the files, no one can say what a restart does with it, and the check
; says so.

!include LogicLib.nsh
!include FileFunc.nsh
!include "${__FILEDIR__}/file_names.nsh"

!define PENDING_KEY "SYSTEM\CurrentControlSet\Control\Session Manager"
!define PENDING_VALUE "PendingFileRenameOperations"
!define PENDING_HKLM 0x80000002
!define PENDING_READ 0x1        ; KEY_QUERY_VALUE
!define PENDING_READ_WRITE 0x3  ; KEY_QUERY_VALUE | KEY_SET_VALUE
!define PENDING_MULTI_SZ 7
!define PENDING_PATH_CHARS ${NSIS_MAX_STRLEN}  ; the setup's own paths are NSIS strings
!define PENDING_MAX_FILES 8
!define PENDING_TRIES 5         ; reads of a value that another program keeps changing

Var PendingFiles      ; UNICODE_STRING[]: the files, each as its FileNameKey
Var PendingHints      ; "hint|hint|...": a path that holds none of these cannot name a file
Var PendingFileCount
Var PendingName       ; UNICODE_STRING of the path being compared
Var PendingLongName   ; buffer for its long form
Var PendingMatch      ; the file that an operation names, for the reasons
Var PendingKey
Var PendingData       ; the value as read: data, size in bytes, type
Var PendingSize
Var PendingType
Var PendingKept       ; the operations kept, as they will be written
Var PendingKeptSize
Var PendingState      ; none: no operation names a file; ours: some do; unsafe: not a list, and it names one

; Pops "FILE|FILE|..."; fills PendingFiles.
Function PendingSetUp
    Exch $0
    Push $1
    Push $2
    Push $3
    Push $4
    IntOp $1 ${PENDING_MAX_FILES} * 8
    System::Alloc $1
    Pop $PendingFiles
    System::Alloc 8
    Pop $PendingName
    IntOp $1 ${PENDING_PATH_CHARS} * 2
    System::Alloc $1
    Pop $PendingLongName
    StrCpy $PendingFileCount 0
    StrCpy $PendingHints "%|~|"  ; environment variables and short names may spell any file
    ${Do}
        ${IfThen} $0 == "" ${|} ${Break} ${|}
        ${IfThen} $PendingFileCount >= ${PENDING_MAX_FILES} ${|} ${Break} ${|}
        ; $1: the next file; $0: the rest
        StrCpy $2 0
        ${Do}
            StrCpy $3 $0 1 $2
            ${IfThen} $3 == "|" ${|} ${Break} ${|}
            ${IfThen} $3 == "" ${|} ${Break} ${|}
            IntOp $2 $2 + 1
        ${Loop}
        StrCpy $1 $0 $2
        IntOp $2 $2 + 1
        StrCpy $0 $0 "" $2
        Push $1
        Call PendingAddHint
        Push $1
        Call FileNameKey
        Pop $1
        IntOp $2 ${PENDING_PATH_CHARS} * 2
        System::Alloc $2
        Pop $3
        System::Call 'kernel32::lstrcpynW(p r3, w r1, i ${PENDING_PATH_CHARS})'
        System::Call 'kernel32::lstrlenW(p r3) i .r2'
        IntOp $2 $2 * 2
        IntOp $4 $PendingFileCount * 8
        IntOp $4 $PendingFiles + $4
        System::Call '*$4(&i2 r2, &i2 r2, p r3)'
        ; Once only (on 32-bit Windows the saver's two paths are one).
        StrCpy $1 0
        ${DoWhile} $1 < $PendingFileCount
            IntOp $2 $1 * 8
            IntOp $2 $PendingFiles + $2
            System::Call 'ntdll::RtlCompareUnicodeString(p r2, p r4, i 1) i .r2'
            ${IfThen} $2 = 0 ${|} ${Break} ${|}
            IntOp $1 $1 + 1
        ${Loop}
        ${If} $1 = $PendingFileCount
            IntOp $PendingFileCount $PendingFileCount + 1
        ${Else}
            System::Free $3
        ${EndIf}
    ${Loop}
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

Function PendingTearDown
    Push $0
    Push $1
    StrCpy $0 0
    ${DoWhile} $0 < $PendingFileCount
        IntOp $1 $0 * 8
        IntOp $1 $PendingFiles + $1
        System::Call '*$1(&i2, &i2, p .r1)'
        System::Free $1
        IntOp $0 $0 + 1
    ${Loop}
    System::Free $PendingFiles
    System::Free $PendingName
    System::Free $PendingLongName
    Pop $1
    Pop $0
FunctionEnd

; Pops a path; adds to PendingHints the first six letters of its file's name
; without the extension: what any spelling of it holds, the short one too.
Function PendingAddHint
    Exch $0
    Push $1
    Push $2
    ${GetFileName} $0 $0
    ${GetBaseName} $0 $0
    StrCpy $0 $0 6
    ${If} $0 != ""
        StrCpy $PendingHints "$PendingHints$0|"
    ${EndIf}
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; Pops src or dst, then the address of a path in an operation; pushes 1 when it
; names one of the files (and sets PendingMatch to that file), else 0.
Function PendingNamesFile
    Exch $1
    Exch
    Exch $0
    Push $2
    Push $3
    Push $4
    Push $5
    ${If} $1 == dst
        System::Call '*$0(&i2 .r2)'
        ${IfThen} $2 = 33 ${|} IntOp $0 $0 + 2 ${|}  ; "!"
    ${EndIf}
    StrCpy $1 0  ; whether it may name a file
    System::Call 'kernel32::lstrlenW(p r0) i .r2'
    ${If} $2 > 0
    ${AndIf} $2 < ${PENDING_PATH_CHARS}
        StrCpy $3 $PendingHints
        ${Do}
            ${IfThen} $3 == "" ${|} ${Break} ${|}
            StrCpy $4 0
            ${Do}
                StrCpy $5 $3 1 $4
                ${IfThen} $5 == "|" ${|} ${Break} ${|}
                IntOp $4 $4 + 1
            ${Loop}
            StrCpy $5 $3 $4
            IntOp $4 $4 + 1
            StrCpy $3 $3 "" $4
            System::Call 'shlwapi::StrStrIW(p r0, w r5) p .r4'
            ${If} $4 <> 0
                StrCpy $1 1
                ${Break}
            ${EndIf}
        ${Loop}
    ${EndIf}
    StrCpy $5 0
    ${If} $1 = 1
        IntOp $2 $2 + 1
        System::Call '*$0(&w$2 .r3)'
        Push $3
        Call FileNameKey
        Pop $3
        System::Call 'kernel32::lstrcpynW(p $PendingLongName, w r3, i ${PENDING_PATH_CHARS})'
        System::Call 'kernel32::lstrlenW(p $PendingLongName) i .r2'
        IntOp $2 $2 * 2
        System::Call '*$PendingName(&i2 r2, &i2 r2, p $PendingLongName)'
        StrCpy $4 0
        ${DoWhile} $4 < $PendingFileCount
            IntOp $3 $4 * 8
            IntOp $3 $PendingFiles + $3
            ; Each character upper-cased, no locale: the file system's own comparison.
            System::Call 'ntdll::RtlCompareUnicodeString(p $PendingName, p r3, i 1) i .r2'
            ${If} $2 = 0
                System::Call '*$3(&i2, &i2, p .r3)'
                System::Call '*$3(&w${PENDING_PATH_CHARS} .s)'
                Pop $PendingMatch
                StrCpy $5 1
                ${Break}
            ${EndIf}
            IntOp $4 $4 + 1
        ${Loop}
    ${EndIf}
    StrCpy $0 $5
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Exch $0
    Exch
    Pop $1
FunctionEnd

; Reads the value into PendingData (free it), PendingSize and PendingType; pushes
; the error code: 0, or 2 when there is no value.
Function PendingRead
    Push $0
    Push $1
    Push $2
    Push $3
    StrCpy $PendingData 0
    StrCpy $PendingSize 0
    StrCpy $PendingType 0
    StrCpy $3 0
    ${Do}
        IntOp $3 $3 + 1
        System::Call 'advapi32::RegQueryValueExW(p $PendingKey, w "${PENDING_VALUE}", p 0, *i .r1, p 0, *i 0 r2) i .r0'
        ${IfThen} $0 <> 0 ${|} ${Break} ${|}
        ; Zeros past the end: every string in it ends, even in a value that does not.
        IntOp $1 $2 + 8
        System::Alloc $1
        Pop $PendingData
        System::Call 'advapi32::RegQueryValueExW(p $PendingKey, w "${PENDING_VALUE}", p 0, *i .r1, p $PendingData, *i r2 r2) i .r0'
        ${If} $0 = 0
            StrCpy $PendingSize $2
            StrCpy $PendingType $1
            ${Break}
        ${EndIf}
        System::Free $PendingData
        StrCpy $PendingData 0
        ${IfThen} $0 <> 234 ${|} ${Break} ${|}  ; ERROR_MORE_DATA: it grew meanwhile
        ${IfThen} $3 >= ${PENDING_TRIES} ${|} ${Break} ${|}
    ${Loop}
    Pop $3
    Pop $2
    Pop $1
    Exch $0
FunctionEnd

; From PendingData: sets PendingState, and for ours PendingKept (free it) and
; PendingKeptSize, the list without the operations that name a file.
Function PendingFilter
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    Push $5
    Push $6
    Push $7
    Push $8
    StrCpy $PendingState none
    StrCpy $PendingKept 0
    IntOp $1 $PendingData + $PendingSize  ; the end
    ; A list: REG_MULTI_SZ, whole characters, closed by an empty string.
    StrCpy $8 0
    IntOp $2 $PendingSize % 2
    ${If} $PendingType = ${PENDING_MULTI_SZ}
    ${AndIf} $PendingSize >= 4
    ${AndIf} $2 = 0
        IntOp $2 $1 - 4
        System::Call '*$2(&i2 .r2, &i2 .r3)'
        ${If} $2 = 0
        ${AndIf} $3 = 0
            StrCpy $8 1
        ${EndIf}
    ${EndIf}
    ${If} $8 = 1
        IntOp $2 $PendingSize + 8
        System::Alloc $2
        Pop $PendingKept
        StrCpy $7 $PendingKept  ; where the next kept operation goes
        StrCpy $6 0             ; whether the list's closing string went with a kept one
        StrCpy $0 $PendingData
        ${Do}
            System::Call 'kernel32::lstrlenW(p r0) i .r2'
            ${If} $2 = 0
                ; The end of the list: only empty strings may follow.
                ${DoWhile} $0 < $1
                    System::Call '*$0(&i2 .r2)'
                    ${IfThen} $2 <> 0 ${|} StrCpy $8 0 ${|}
                    IntOp $0 $0 + 2
                ${Loop}
                ${Break}
            ${EndIf}
            StrCpy $3 $0  ; the source
            IntOp $2 $2 + 1
            IntOp $2 $2 * 2
            IntOp $4 $0 + $2  ; its destination
            System::Call 'kernel32::lstrlenW(p r4) i .r2'
            IntOp $2 $2 + 1
            IntOp $2 $2 * 2
            IntOp $0 $4 + $2  ; the next operation
            Push $3
            Push src
            Call PendingNamesFile
            Pop $5
            ${If} $5 = 0
                Push $4
                Push dst
                Call PendingNamesFile
                Pop $5
            ${EndIf}
            ${If} $5 = 1
                StrCpy $PendingState ours
                StrCpy $6 0
            ${Else}
                IntOp $2 $0 - $3
                System::Call 'kernel32::RtlMoveMemory(p r7, p r3, i r2)'
                IntOp $7 $7 + $2
                ; A last source without a destination: its "destination" closed the list.
                IntOp $2 $1 - 2
                ${If} $4 = $2
                    StrCpy $6 1
                ${EndIf}
            ${EndIf}
            ${IfThen} $0 >= $1 ${|} ${Break} ${|}
        ${Loop}
        ${IfThen} $6 = 0 ${|} IntOp $7 $7 + 2 ${|}  ; the closing empty string (zeros already)
        IntOp $PendingKeptSize $7 - $PendingKept
    ${EndIf}
    ${If} $8 = 0
        ; Not a list: does any string in it name a file?
        ${If} $PendingKept <> 0
            System::Free $PendingKept
            StrCpy $PendingKept 0
        ${EndIf}
        StrCpy $PendingState none
        StrCpy $0 $PendingData
        ${DoWhile} $0 < $1
            Push $0
            Push dst
            Call PendingNamesFile
            Pop $5
            ${If} $5 = 1
                StrCpy $PendingState unsafe
                ${Break}
            ${EndIf}
            System::Call 'kernel32::lstrlenW(p r0) i .r2'
            IntOp $2 $2 + 1
            IntOp $2 $2 * 2
            IntOp $0 $0 + $2
        ${Loop}
    ${EndIf}
    Pop $8
    Pop $7
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; Pops check or cancel, then the files; pushes "" or the reason.
Function PendingOperations
    Exch $R9
    Exch
    Exch $R8
    Push $R0
    Push $R1
    Push $R2
    Push $R3
    Push $R4
    Push $0
    Push $1
    StrCpy $R0 ""
    Push $R8
    Call PendingSetUp
    StrCpy $R1 0  ; the handle that may write, once opened
    StrCpy $R2 0  ; tries
    StrCpy $PendingKey 0
    System::Call 'advapi32::RegOpenKeyExW(p ${PENDING_HKLM}, w "${PENDING_KEY}", i 0, i ${PENDING_READ}, *p .r1) i .r0'
    ${If} $0 <> 0
        StrCpy $R0 "Could not read the file operations that Windows has pending for the next restart (error $0)."
    ${Else}
        StrCpy $PendingKey $1
    ${EndIf}
    ${DoWhile} $R0 == ""
        IntOp $R2 $R2 + 1
        Call PendingRead
        Pop $0
        ${IfThen} $0 = 2 ${|} ${Break} ${|}  ; nothing pending
        ${If} $0 <> 0
            StrCpy $R0 "Could not read the file operations that Windows has pending for the next restart (error $0)."
            ${Break}
        ${EndIf}
        Call PendingFilter
        ${If} $PendingState == unsafe
            StrCpy $R0 "Windows has a file operation pending for the next restart on $PendingMatch, in a list that this setup cannot change safely. Restart Windows, then run this setup again."
        ${ElseIf} $PendingState == ours
        ${AndIf} $R1 = 0
            System::Call 'advapi32::RegOpenKeyExW(p ${PENDING_HKLM}, w "${PENDING_KEY}", i 0, i ${PENDING_READ_WRITE}, *p .r1) i .r0'
            ${If} $0 = 0
                StrCpy $R1 $1
            ${Else}
                StrCpy $R0 "Windows would delete or move $PendingMatch at the next restart, and this setup cannot cancel that (error $0). Restart Windows, then run this setup again."
            ${EndIf}
        ${EndIf}
        ${If} $PendingState == ours
        ${AndIf} $R0 == ""
        ${AndIf} $R9 == cancel
            ; Written only over the list as it was read: an operation that another
            ; program queued meanwhile is read again, and kept.
            StrCpy $R3 $PendingData
            StrCpy $R4 $PendingSize
            StrCpy $1 $PendingType
            Call PendingRead
            Pop $0
            ${If} $0 = 0
            ${AndIf} $PendingSize = $R4
            ${AndIf} $PendingType = $1
                System::Call 'ntdll::RtlCompareMemory(p $PendingData, p R3, i R4) i .r0'
            ${Else}
                StrCpy $0 -1
            ${EndIf}
            ${If} $PendingData <> 0
                System::Free $PendingData
            ${EndIf}
            StrCpy $PendingData $R3
            ${If} $0 = $R4
                ${If} $PendingKeptSize <= 2  ; nothing else pending: just the closing string
                    System::Call 'advapi32::RegDeleteValueW(p R1, w "${PENDING_VALUE}") i .r0'
                ${Else}
                    System::Call 'advapi32::RegSetValueExW(p R1, w "${PENDING_VALUE}", i 0, i ${PENDING_MULTI_SZ}, p $PendingKept, i $PendingKeptSize) i .r0'
                ${EndIf}
                ${If} $0 <> 0
                    StrCpy $R0 "Windows would delete or move $PendingMatch at the next restart, and this setup could not cancel that (error $0). Restart Windows, then run this setup again."
                ${EndIf}
                StrCpy $PendingState done
            ${ElseIf} $R2 >= ${PENDING_TRIES}
                StrCpy $R0 "Windows would delete or move $PendingMatch at the next restart, and this setup could not cancel that: other programs kept changing the list. Run this setup again."
            ${EndIf}
        ${EndIf}
        ${If} $PendingKept <> 0
            System::Free $PendingKept
            StrCpy $PendingKept 0
        ${EndIf}
        System::Free $PendingData
        ${If} $PendingState != ours  ; else read again: the list changed before it could be written
        ${OrIf} $R9 != cancel
            ${Break}
        ${EndIf}
    ${Loop}
    ${If} $R1 <> 0
        System::Call 'advapi32::RegCloseKey(p R1)'
    ${EndIf}
    ${If} $PendingKey <> 0
        System::Call 'advapi32::RegCloseKey(p $PendingKey)'
    ${EndIf}
    Call PendingTearDown
    StrCpy $R8 $R0
    Pop $1
    Pop $0
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
    Exch $R8
    Exch
    Pop $R9
FunctionEnd

Function CheckPendingOperations
    Push check
    Call PendingOperations
FunctionEnd

Function CancelPendingOperations
    Push cancel
    Call PendingOperations
FunctionEnd
