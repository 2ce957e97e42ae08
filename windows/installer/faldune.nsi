; Faldune's setup: puts faldune.scr in the system folder for 32-bit programs,
; makes it the current screen saver (unless /NOACTIVATE) and registers an
; uninstaller with Add/Remove Programs. Silent with /S.
; The uninstaller (silent with /S) removes the saver and its entry, stops it
; being the current saver only if it is, and removes the settings with /PURGE.
;
; A file is replaced by one rename over it. A saver file in use (a running saver
; or preview) cannot be: it is renamed aside, which Windows allows for a running
; program, and the renamed copy is deleted at the next restart; nothing else of
; Faldune's is ever left for a restart, so a restart cannot undo a later install.
; A deletion or rename of one of its files that an earlier release (or any
; program) left for the restart is cancelled (pending_operations.nsh). One setup
; or uninstaller runs at a time.
;
; Killed at any moment, what is left is something the next setup or uninstaller
; repairs: every run first removes (or leaves for the restart) the copies an
; earlier run left (*.new, *.oldN); the Add/Remove entry is written only once
; the uninstaller it names is in place, and removed only once the saver is gone;
; the version it shows is written last. A test build (-DKILL_TEST_STEPS) stops
; for good after the step that FALDUNE_STOP_AT names, so that the tests can kill
; it there.
;
; The registered uninstall commands run the uninstaller in place (_?=), so that
; the process they start returns the outcome; a copy of it in %TEMP% waits for
; that process to end and then removes the uninstaller's file and folder.
; Exit codes, of the setup and of the uninstaller:
;   0     done
;   3010  done; a renamed copy is deleted at the next restart
;   1602  the user declined to install an older version over a newer one, or
;         cancelled the wait for another setup or uninstaller
;   1603  failed: nothing is reported as installed that is not (a message says
;         why, except in silent mode); also an install folder (/D=) it cannot use
;   1618  silently, another Faldune setup or uninstaller kept running for two minutes
;   1638  a newer version is installed: silently, only /ALLOWDOWNGRADE replaces it
;
; Built by the Windows build (cmake/dist.cmake):
;   makensis -DVERSION=1.2.3 -DPRODUCT=Name -DPUBLISHER=Vendor -DVENDOR_KEY=Software\Vendor
;            -DSETTINGS_KEY=Software\Vendor\Name -DSAVER_FILE=faldune.scr -DICON_FILE=faldune.ico
;            -DLICENSE_FILE=LICENSE.txt -DOUT_FILE=setup.exe faldune.nsi
; (the product's name, vendor and keys come from the build's one copy, cmake/product.cmake)

!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include x64.nsh

!ifndef PRODUCT | PUBLISHER | VENDOR_KEY | SETTINGS_KEY
    !error "give the product's names and keys as the build does (cmake/dist.cmake)"
!endif
!define SAVER_NAME "faldune.scr"
!define UNINSTALLER_NAME "uninstall.exe"
!define LICENSE_NAME "LICENSE.txt"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define DESKTOP_KEY "Control Panel\Desktop"

!define EXIT_RESTART_NEEDED 3010
!define EXIT_DECLINED 1602
!define EXIT_FAILED 1603
!define EXIT_ANOTHER_RUNNING 1618
!define EXIT_NEWER_INSTALLED 1638
; Held by the setup or uninstaller that runs, so that a second one waits its turn.
!define RUNNING_MUTEX "Global\FalduneSetup"
!define RUNNING_WAIT_MS 120000
; The longest aside name a run makes, for the longest install folder that works.
!define LONGEST_ASIDE "\${UNINSTALLER_NAME}.old99"
!define MAX_PATH_CHARS 259  ; what Windows starts a program from

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
Icon "${ICON_FILE}"
UninstallIcon "${ICON_FILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
InstallDir "$PROGRAMFILES\${PRODUCT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The setup carries the same version as the saver; no copyright line of its own.
!pragma warning disable 9100
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Where the saver's file really lies. A 32-bit program's system folder reads as
; System32 everywhere, but on 64-bit Windows its files land in SysWOW64, and the
; system starts the saver from the path in SCRNSAVE.EXE as it stands.
Var SaverPath

!macro FIND_SAVER_PATH
    ${If} ${RunningX64}
        StrCpy $SaverPath "$WINDIR\SysWOW64\${SAVER_NAME}"
    ${Else}
        StrCpy $SaverPath "$SYSDIR\${SAVER_NAME}"
    ${EndIf}
!macroend

; Sets $0 to 1 when the command line holds the switch given, else to 0.
!macro HAS_SWITCH SWITCH
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "${SWITCH}" $1
    ${If} ${Errors}
        StrCpy $0 0
    ${Else}
        StrCpy $0 1
    ${EndIf}
!macroend

; Ends the run as failed: the message (in $0) in a box unless silent, exit 1603.
!macro FAIL_WITH_MESSAGE
    MessageBox MB_OK|MB_ICONSTOP "$0" /SD IDOK
    SetErrorLevel ${EXIT_FAILED}
    Quit
!macroend

; For the setup and the uninstaller alike (NSIS wants an "un." copy of each
; function the uninstaller calls).
!macro SHARED_FUNCTIONS PREFIX
    ; Waits until no other Faldune setup or uninstaller runs. Silently, ends
    ; this one with 1618 if one still does after two minutes; with a window,
    ; says at once that it waits, with a Cancel that ends it with 1602. The
    ; mutex is this process's until it exits.
    Function ${PREFIX}WaitForOurTurn
        System::Call 'kernel32::CreateMutex(p 0, i 0, t "${RUNNING_MUTEX}") p .r0'
        System::Call 'kernel32::WaitForSingleObject(p r0, i 0) i .r1'
        ${If} $1 <> 0      ; WAIT_OBJECT_0
        ${AndIf} $1 <> 128 ; WAIT_ABANDONED: the other one ended without letting go
            ${If} ${Silent}
                System::Call 'kernel32::WaitForSingleObject(p r0, i ${RUNNING_WAIT_MS}) i .r1'
            ${Else}
                Call ${PREFIX}WaitInAWindow
            ${EndIf}
        ${EndIf}
        ${If} $1 = -2
            SetErrorLevel ${EXIT_DECLINED}
            Quit
        ${ElseIf} $1 <> 0
        ${AndIf} $1 <> 128
            MessageBox MB_OK|MB_ICONSTOP "Another ${PRODUCT} setup or uninstaller is running. Try again once it has finished." /SD IDOK
            SetErrorLevel ${EXIT_ANOTHER_RUNNING}
            Quit
        ${EndIf}
    FunctionEnd

    ; Waits for the mutex in $0 with a small window that says so, and a Cancel
    ; (a click, or Return, Escape or Space on it, or closing the window). Sets
    ; $1 to the wait's result, or to -2 when cancelled.
    Function ${PREFIX}WaitInAWindow
        Push $2
        Push $3
        Push $4
        Push $5
        Push $6
        Push $7
        Push $8
        Push $9
        System::Call 'user32::GetSystemMetrics(i 0) i .r4'
        System::Call 'user32::GetSystemMetrics(i 1) i .r5'
        IntOp $4 $4 / 2
        IntOp $4 $4 - 190
        IntOp $5 $5 / 2
        IntOp $5 $5 - 70
        ; WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE; its children WS_CHILD | WS_VISIBLE (and WS_TABSTOP)
        System::Call 'user32::CreateWindowEx(i 0, t "STATIC", t "$(^Name) Setup", i 0x90C80000, i r4, i r5, i 380, i 140, p 0, p 0, p 0, p 0) p .r2'
        System::Call 'user32::CreateWindowEx(i 0, t "STATIC", t "Another ${PRODUCT} setup or uninstaller is running. This one goes on as soon as it has finished.", i 0x50000000, i 16, i 14, i 340, i 40, p r2, p 0, p 0, p 0) p .r3'
        System::Call 'user32::CreateWindowEx(i 0, t "BUTTON", t "Cancel", i 0x50010001, i 276, i 66, i 80, i 26, p r2, p 2, p 0, p 0) p .r4'
        System::Call 'gdi32::GetStockObject(i 17) p .r5'  ; DEFAULT_GUI_FONT
        SendMessage $3 0x30 $5 0  ; WM_SETFONT
        SendMessage $4 0x30 $5 0
        System::Call 'user32::SetForegroundWindow(p r2)'
        System::Call 'user32::SetFocus(p r4)'
        System::Alloc 28  ; MSG
        Pop $5
        ${Do}
            System::Call 'user32::MsgWaitForMultipleObjects(i 1, *p r0, i 0, i -1, i 0x4FF) i .r1'  ; QS_ALLINPUT
            ${IfThen} $1 <> 1 ${|} ${Break} ${|}  ; the mutex (or a failure), not a message
            ${Do}
                System::Call 'user32::PeekMessage(p r5, p 0, i 0, i 0, i 1) i .r6'  ; PM_REMOVE
                ${IfThen} $6 = 0 ${|} ${Break} ${|}
                System::Call '*$5(p .r7, i .r8, i .r9)'
                ${If} $8 = 0x202  ; WM_LBUTTONUP
                ${AndIf} $7 = $4
                    StrCpy $1 -2
                ${ElseIf} $8 = 0x100  ; WM_KEYDOWN: Return, Escape, Space
                    ${If} $9 = 13
                    ${OrIf} $9 = 27
                    ${OrIf} $9 = 32
                        StrCpy $1 -2
                    ${EndIf}
                ${EndIf}
                System::Call 'user32::TranslateMessage(p r5)'
                System::Call 'user32::DispatchMessage(p r5)'
            ${Loop}
            System::Call 'user32::IsWindow(p r2) i .r6'
            ${IfThen} $6 = 0 ${|} StrCpy $1 -2 ${|}
            ${IfThen} $1 = -2 ${|} ${Break} ${|}
        ${Loop}
        System::Free $5
        System::Call 'user32::DestroyWindow(p r2)'
        Pop $9
        Pop $8
        Pop $7
        Pop $6
        Pop $5
        Pop $4
        Pop $3
        Pop $2
    FunctionEnd

    ; Pops a path; pushes the first of PATH.old1, PATH.old2, ... that is free: a
    ; name in the same folder, on the same volume, where even a running
    ; program's file can be renamed to.
    Function ${PREFIX}AsideName
        Exch $R0
        Push $R1
        StrCpy $R1 1
        ${DoWhile} ${FileExists} "$R0.old$R1"
            IntOp $R1 $R1 + 1
        ${Loop}
        StrCpy $R0 "$R0.old$R1"
        Pop $R1
        Exch $R0
    FunctionEnd

    ; Pops a path; deletes that file now or, while it is in use, at the next
    ; restart, which sets the reboot flag.
    Function ${PREFIX}DeleteNowOrAtRestart
        Exch $R0
        ClearErrors
        Delete "$R0"
        ${If} ${Errors}
            Delete /REBOOTOK "$R0"
        ${EndIf}
        Pop $R0
    FunctionEnd

    ; Pops a path; deletes what an earlier run left beside it (PATH.new,
    ; PATH.old1, PATH.old2, ...), now or at the next restart.
    Function ${PREFIX}RemoveLeftovers
        Exch $R0
        Push $R1
        Push $R2
        Push $R3
        Push $R4
        ${GetParent} $R0 $R3
        StrLen $R4 "$R0.old"
        FindFirst $R1 $R2 "$R0.*"
        ${DoWhile} $R2 != ""
            StrCpy $R2 "$R3\$R2"
            ${If} $R2 == "$R0.new"
                Push $R2
                Call ${PREFIX}DeleteNowOrAtRestart
            ${Else}
                StrCpy $R2 $R2 "" $R4
                ${If} ${FileExists} "$R0.old$R2"
                ${AndIf} $R2 > 0
                    Push "$R0.old$R2"
                    Call ${PREFIX}DeleteNowOrAtRestart
                ${EndIf}
            ${EndIf}
            FindNext $R1 $R2
        ${Loop}
        FindClose $R1
        Pop $R4
        Pop $R3
        Pop $R2
        Pop $R1
        Pop $R0
    FunctionEnd

    ; Pops a step's name. A test build stops here for good when FALDUNE_STOP_AT
    ; names it, after writing the name and its process id to the file FALDUNE_STOP_FILE
    ; names.
    Function ${PREFIX}Step
        Exch $R0
        !ifdef KILL_TEST_STEPS
            Push $R1
            Push $R2
            ReadEnvStr $R1 FALDUNE_STEP_LOG  ; "STEP TICKS TICKS-PER-SECOND" a line, to time the steps
            ${If} $R1 != ""
                System::Call 'kernel32::QueryPerformanceCounter(*l .R2)'
                FileOpen $R1 $R1 a
                FileSeek $R1 0 END
                FileWrite $R1 "$R0 $R2 "
                System::Call 'kernel32::QueryPerformanceFrequency(*l .R2)'
                FileWrite $R1 "$R2$\r$\n"
                FileClose $R1
            ${EndIf}
            ReadEnvStr $R1 FALDUNE_STOP_AT
            ${If} $R1 == $R0
                ReadEnvStr $R1 FALDUNE_STOP_FILE
                FileOpen $R1 $R1 w
                System::Call 'kernel32::GetCurrentProcessId() i .R2'
                FileWrite $R1 "$R0 $R2"
                FileClose $R1
                ${Do}
                    Sleep 1000
                ${Loop}
            ${EndIf}
            Pop $R2
            Pop $R1
        !endif
        Pop $R0
    FunctionEnd
!macroend
!macro STEP PREFIX NAME
    Push "${NAME}"
    Call ${PREFIX}Step
!macroend
!insertmacro SHARED_FUNCTIONS ""
!insertmacro SHARED_FUNCTIONS "un."

!include "${__FILEDIR__}/pending_operations.nsh"
; The files the setup puts in place, as pending_operations.nsh takes them.
!define INSTALLED_FILES "$SYSDIR\${SAVER_NAME}|$SaverPath|$INSTDIR\${UNINSTALLER_NAME}"

; Ends the setup (1603, nothing changed) unless the folder that /D= asks for is
; one it can use: a full path on a drive that exists, no file on the way, and
; short enough that Windows can start the uninstaller from it. (NSIS itself
; would quietly install to the default folder instead: the command line as
; given is read here.)
Function CheckInstallFolder
    System::Call 'kernel32::GetCommandLine() t .r0'
    StrLen $1 $0
    ${Do}
        IntOp $1 $1 - 1
        ${IfThen} $1 < 0 ${|} Return ${|}  ; no /D=: the default folder
        StrCpy $2 $0 4 $1
        ${IfThen} $2 == " /D=" ${|} ${Break} ${|}
    ${Loop}
    IntOp $1 $1 + 4
    StrCpy $9 $0 "" $1  ; as given: $INSTDIR holds what NSIS made of it
    StrCpy $0 ""
    StrCpy $1 $9 2
    StrCpy $2 $9 1 1
    StrCpy $3 $9 1 2
    ${If} $1 == "\\"
        ; a network share: the checks below find out whether it is there
    ${ElseIf} $2 != ":"
    ${OrIf} $3 != "\"
        StrCpy $0 '"$9" is not a full path with a drive, such as "$PROGRAMFILES\${PRODUCT}".'
    ${Else}
        StrCpy $1 $9 3
        System::Call 'kernel32::GetDriveType(t r1) i .r2'
        ${If} $2 <= 1  ; DRIVE_UNKNOWN, DRIVE_NO_ROOT_DIR
            StrCpy $0 'There is no drive $1 for "$9".'
        ${EndIf}
    ${EndIf}
    ${If} $0 == ""
        StrLen $1 $9
        StrLen $2 "${LONGEST_ASIDE}"
        IntOp $2 ${MAX_PATH_CHARS} - $2
        ${If} $1 > $2
            StrCpy $0 '"$9" is $1 characters long; the folder may have at most $2.'
        ${EndIf}
    ${EndIf}
    ${If} $0 == ""
        ; A character that no name may hold, past the drive.
        StrCpy $1 2
        ${Do}
            StrCpy $2 $9 1 $1
            ${IfThen} $2 == "" ${|} ${Break} ${|}
            ${If} $2 == "<"
            ${OrIf} $2 == ">"
            ${OrIf} $2 == ":"
            ${OrIf} $2 == '"'
            ${OrIf} $2 == "|"
            ${OrIf} $2 == "?"
            ${OrIf} $2 == "*"
            ${OrIf} $2 == "/"
                StrCpy $0 '"$9" cannot be a folder: no name may hold "$2".'
                ${Break}
            ${EndIf}
            IntOp $1 $1 + 1
        ${Loop}
    ${EndIf}
    ${If} $0 == ""
        ; The folder, or the nearest one above it that exists, must be a folder.
        StrCpy $1 $9
        ${Do}
            System::Call 'kernel32::GetFileAttributes(t r1) i .r2'
            ${If} $2 <> -1
                IntOp $2 $2 & 16  ; FILE_ATTRIBUTE_DIRECTORY
                ${If} $2 = 0
                    StrCpy $0 '"$1" is a file, so "$9" cannot be a folder.'
                ${EndIf}
                ${Break}
            ${EndIf}
            ${GetParent} $1 $2
            ${IfThen} $2 == "" ${|} ${Break} ${|}
            ${IfThen} $2 == $1 ${|} ${Break} ${|}
            StrCpy $1 $2
        ${Loop}
    ${EndIf}
    ${If} $0 != ""
        StrCpy $0 "$0$\r$\n$\r$\n${PRODUCT} ${VERSION} was not installed."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
FunctionEnd

; Sets $0 to 1 when this process runs as one of the system's own accounts
; (LocalSystem, LocalService, NetworkService), as a deployment tool's service
; does: no one sees that account's screen saver.
Function RunsAsSystemAccount
    Push $1
    Push $2
    Push $3
    StrCpy $0 0
    System::Call 'advapi32::OpenProcessToken(p -1, i 8, *p .r1) i .r2'  ; TOKEN_QUERY
    ${If} $2 <> 0
        System::Alloc 256
        Pop $3
        System::Call 'advapi32::GetTokenInformation(p r1, i 1, p r3, i 256, *i .r2) i .r2'  ; TokenUser
        ${If} $2 <> 0
            System::Call '*$3(p .r2)'
            System::Call 'advapi32::ConvertSidToStringSid(p r2, *p .r2) i .r0'
            ${If} $0 <> 0
                System::Call '*$2(&t64 .r0)'
                System::Call 'kernel32::LocalFree(p r2)'
                ${If} $0 == "S-1-5-18"
                ${OrIf} $0 == "S-1-5-19"
                ${OrIf} $0 == "S-1-5-20"
                    StrCpy $0 1
                ${Else}
                    StrCpy $0 0
                ${EndIf}
            ${EndIf}
        ${EndIf}
        System::Free $3
        System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
FunctionEnd

Function .onInit
    !insertmacro FIND_SAVER_PATH
    Call CheckInstallFolder
    Call WaitForOurTurn
    ; An older setup over a newer install: ask, or silently, only with /ALLOWDOWNGRADE.
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $2 != ""
        ${VersionCompare} $2 "${VERSION}" $3
        ${If} $3 = 1
            !insertmacro HAS_SWITCH "/ALLOWDOWNGRADE"
            ${If} $0 = 0
                ${If} ${Silent}
                    SetErrorLevel ${EXIT_NEWER_INSTALLED}
                    Quit
                ${EndIf}
                MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
                    "${PRODUCT} $2 is installed, which is newer than this setup's ${VERSION}.$\r$\n$\r$\nReplace it with the older version?" \
                    IDYES downgrade
                SetErrorLevel ${EXIT_DECLINED}
                Quit
                downgrade:
            ${EndIf}
        ${EndIf}
    ${EndIf}
    ; A restart must not undo the install: what Windows has pending for these
    ; files is cancelled once they are in place; before the setup's window
    ; opens, make sure that it can be.
    Push "${INSTALLED_FILES}"
    Call CheckPendingOperations
    Pop $0
    ${If} $0 != ""
        StrCpy $0 "$0 ${PRODUCT} ${VERSION} was not installed."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
FunctionEnd

; Removes the new files of a setup that fails before they took their places.
!macro DROP_NEW_FILES
    Delete "$SYSDIR\${SAVER_NAME}.new"
    Delete "$INSTDIR\${UNINSTALLER_NAME}.new"
!macroend

; Pops a path whose new version lies beside it (PATH.new); puts that in its
; place. Pushes "" when it replaced the file in one rename (or there was none),
; the name the old file was renamed to when it was in use, or "!" when the new
; one could not take its place (then all stays as it was).
Function PutInPlace
    Exch $R0
    Push $R1
    Push $R2
    Push $R3
    System::Call 'kernel32::MoveFileEx(t "$R0.new", t R0, i 9) i .R1'  ; REPLACE_EXISTING | WRITE_THROUGH
    ${If} $R1 <> 0
        StrCpy $R0 ""
    ${ElseIfNot} ${FileExists} "$R0"
        StrCpy $R0 "!"
    ${Else}
        ; In use: moved aside, which a running program's file allows.
        Push "$R0"
        Call AsideName
        Pop $R1
        !ifdef KILL_TEST_STEPS
            System::Call 'kernel32::QueryPerformanceCounter(*l .R2)'
        !endif
        ClearErrors
        Rename "$R0" "$R1"
        ${If} ${Errors}
            StrCpy $R0 "!"
        ${Else}
            Push "aside"
            Call Step
            ClearErrors
            Rename "$R0.new" "$R0"
            ${If} ${Errors}
                Rename "$R1" "$R0"
                StrCpy $R0 "!"
            ${Else}
                !ifdef KILL_TEST_STEPS
                    ; How long no file had the name, in the step log.
                    System::Call 'kernel32::QueryPerformanceCounter(*l .R3)'
                    System::Int64Op $R3 - $R2
                    Pop $R3
                    Push "without_file $R3"
                    Call Step
                !endif
                StrCpy $R0 $R1
            ${EndIf}
        ${EndIf}
    ${EndIf}
    Pop $R3
    Pop $R2
    Pop $R1
    Exch $R0
FunctionEnd

; Kilobytes of the installed files, into $0.
!macro ADD_FILE_SIZE PATH
    FileOpen $1 "${PATH}" r
    ${IfNot} ${Errors}
        FileSeek $1 0 END $2
        FileClose $1
        IntOp $0 $0 + $2
    ${EndIf}
!macroend
Function InstalledSize
    Push $1
    Push $2
    StrCpy $0 0
    ClearErrors
    !insertmacro ADD_FILE_SIZE "$SYSDIR\${SAVER_NAME}"
    ClearErrors
    !insertmacro ADD_FILE_SIZE "$INSTDIR\${UNINSTALLER_NAME}"
    ClearErrors
    !insertmacro ADD_FILE_SIZE "$INSTDIR\${LICENSE_NAME}"
    ClearErrors
    IntOp $0 $0 + 1023
    IntOp $0 $0 / 1024
    Pop $2
    Pop $1
FunctionEnd

Section "Faldune"
    SetOutPath "$INSTDIR"
    Push "$SYSDIR\${SAVER_NAME}"
    Call RemoveLeftovers
    Push "$INSTDIR\${UNINSTALLER_NAME}"
    Call RemoveLeftovers
    !insertmacro STEP "" leftovers_removed

    ; Both files are written whole beside the old ones first: a setup that
    ; cannot write them changes nothing.
    ClearErrors
    WriteUninstaller "$INSTDIR\${UNINSTALLER_NAME}.new"
    ${If} ${Errors}
        !insertmacro DROP_NEW_FILES
        StrCpy $0 "Could not write $INSTDIR\${UNINSTALLER_NAME}.new. ${PRODUCT} ${VERSION} was not installed."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
    !insertmacro STEP "" uninstaller_written
    ; $SYSDIR is redirected to SysWOW64 for this 32-bit setup on 64-bit Windows.
    SetOutPath "$SYSDIR"
    SetOverwrite try  ; a file that cannot be written sets the error flag instead of asking
    ClearErrors
    File "/oname=${SAVER_NAME}.new" "${SAVER_FILE}"
    SetOverwrite on
    ${If} ${Errors}
        !insertmacro DROP_NEW_FILES
        StrCpy $0 "Could not write $SYSDIR\${SAVER_NAME}.new. ${PRODUCT} ${VERSION} was not installed."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
    !insertmacro STEP "" saver_written
    SetOutPath "$SYSDIR"  ; not the install folder: an uninstall must be able to remove it

    ; The uninstaller first, so that an entry never names one that is not there;
    ; the old one is kept beside it until the saver has taken its place too.
    StrCpy $6 ""
    ${If} ${FileExists} "$INSTDIR\${UNINSTALLER_NAME}"
        Push "$INSTDIR\${UNINSTALLER_NAME}"
        Call AsideName
        Pop $6
        System::Call 'kernel32::CopyFile(t "$INSTDIR\${UNINSTALLER_NAME}", t r6, i 1) i .r0'
        ${IfThen} $0 = 0 ${|} StrCpy $6 "" ${|}
    ${EndIf}
    Push "$INSTDIR\${UNINSTALLER_NAME}"
    Call PutInPlace
    Pop $5
    ${If} $5 == "!"
        !insertmacro DROP_NEW_FILES
        ${IfThen} $6 != "" ${|} Delete $6 ${|}
        StrCpy $0 "Could not put $INSTDIR\${UNINSTALLER_NAME} in place. ${PRODUCT} ${VERSION} was not installed."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
    !insertmacro STEP "" uninstaller_placed

    ; The entry, with what Add/Remove needs to run that uninstaller; its
    ; version only once the saver is in place.
    ClearErrors
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER_NAME}" _?=$INSTDIR'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER_NAME}" /S _?=$INSTDIR'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${If} ${Errors}
        StrCpy $0 "Could not write the entry of ${PRODUCT} in Add/Remove Programs. ${PRODUCT} ${VERSION} was not installed."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
    !insertmacro STEP "" entry_written

    ; Then the new saver takes the old one's place.
    Push "$SYSDIR\${SAVER_NAME}"
    Call PutInPlace
    Pop $4
    ${If} $4 == "!"
        !insertmacro DROP_NEW_FILES
        ${If} $6 != ""  ; the old uninstaller back, as it was
            System::Call 'kernel32::MoveFileEx(t r6, t "$INSTDIR\${UNINSTALLER_NAME}", i 9) i .r0'
        ${EndIf}
        StrCpy $0 "Could not replace $SYSDIR\${SAVER_NAME}. ${PRODUCT} ${VERSION} was not installed."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
    !insertmacro STEP "" saver_placed
    ${If} $4 != ""
        Push "$4"
        Call DeleteNowOrAtRestart  ; the old version, running or not
    ${EndIf}
    ${If} $6 != ""
        Push "$6"
        Call DeleteNowOrAtRestart
    ${EndIf}
    ${If} $5 != ""
        Push "$5"
        Call DeleteNowOrAtRestart  ; a run of the old uninstaller may still hold it
    ${EndIf}
    !insertmacro STEP "" old_files_deleted
    ; The licence, beside the uninstaller.
    SetOutPath "$INSTDIR"
    SetOverwrite try
    ClearErrors
    File "/oname=${LICENSE_NAME}" "${LICENSE_FILE}"
    SetOverwrite on
    ${If} ${Errors}
        StrCpy $0 "${PRODUCT} ${VERSION} is in $SYSDIR, but its licence could not be put in $INSTDIR."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
    Push "${INSTALLED_FILES}"
    Call CancelPendingOperations
    Pop $0
    ${If} $0 != ""
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
        StrCpy $0 "$0 ${PRODUCT} ${VERSION} is in $SYSDIR, but may not be after the next restart."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
    !insertmacro STEP "" pending_cancelled

    ; The current saver of the user who runs the setup; a system account's is
    ; no one's (deployments set it by policy: README.txt).
    !insertmacro HAS_SWITCH "/NOACTIVATE"
    ${If} $0 = 0
        Call RunsAsSystemAccount
        ${If} $0 = 0
            WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SaverPath"
            WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
        ${EndIf}
    ${EndIf}
    !insertmacro STEP "" selected

    Call InstalledSize
    ClearErrors
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SaverPath"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    ${If} ${Errors}
        StrCpy $0 "${PRODUCT} ${VERSION} is in $SYSDIR, but its entry in Add/Remove Programs could not be written."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
SectionEnd

Function .onInstSuccess
    ${If} ${RebootFlag}
        MessageBox MB_OK|MB_ICONINFORMATION \
            "${PRODUCT} ${VERSION} is installed. The old version was in use; its file is deleted when Windows restarts." \
            /SD IDOK
        SetErrorLevel ${EXIT_RESTART_NEEDED}
    ${EndIf}
FunctionEnd

; ---- The uninstaller

; Whether this run is the uninstaller in its folder, started with _?= as the
; registered commands do (else a copy in %TEMP%, which can delete it).
Var InPlace

; Started by an uninstaller in place with /FINISH=PID, from a copy in %TEMP%:
; waits for that process to end, however it ends, then, if the uninstall was
; done (no entry is left), removes the uninstaller and its folder. This copy
; itself goes at the next restart.
Function un.Finish
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2'  ; SYNCHRONIZE
    ${If} $2 <> 0
        System::Call 'kernel32::WaitForSingleObject(p r2, i -1) i .r3'
        System::Call 'kernel32::CloseHandle(p r2)'
    ${EndIf}
    Call un.WaitForOurTurn
    ClearErrors
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "UninstallString"
    ${If} ${Errors}
        StrCpy $3 0
        ${Do}
            Delete "$INSTDIR\${UNINSTALLER_NAME}"
            ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER_NAME}"
                ${Break}
            ${EndIf}
            IntOp $3 $3 + 1
            ${If} $3 >= 50
                Delete /REBOOTOK "$INSTDIR\${UNINSTALLER_NAME}"
                ${Break}
            ${EndIf}
            Sleep 100
        ${Loop}
        Push "$INSTDIR\${UNINSTALLER_NAME}"
        Call un.RemoveLeftovers
        Delete "$INSTDIR\${LICENSE_NAME}"
        RMDir "$INSTDIR"
    ${EndIf}
    Delete /REBOOTOK "$EXEPATH"
    SetErrorLevel 0
    Quit
FunctionEnd

Function un.onInit
    !insertmacro FIND_SAVER_PATH
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/FINISH=" $1
    ${IfNot} ${Errors}
        Call un.Finish
    ${EndIf}
    Call un.WaitForOurTurn
    StrCpy $InPlace 0
    ${If} $EXEDIR == $INSTDIR
        StrCpy $InPlace 1
        ; The copy that finishes once this process has ended.
        GetTempFileName $0
        System::Call 'kernel32::CopyFile(t "$EXEPATH", t r0, i 0) i .r2'
        System::Call 'kernel32::GetCurrentProcessId() i .r1'
        ${If} $2 <> 0
            Exec '"$0" /S /FINISH=$1 _?=$INSTDIR'
        ${EndIf}
    ${EndIf}
FunctionEnd

; Pops a path; moves that file aside and deletes it now or at the next restart.
; Pushes 1 if the path is free now, else 0 (the file stays where it was).
Function un.MoveAside
    Exch $R0
    Push $R1
    ${If} ${FileExists} "$R0"
        Push "$R0"
        Call un.AsideName
        Pop $R1
        ClearErrors
        Rename "$R0" "$R1"
        ${If} ${Errors}
            StrCpy $R0 0
        ${Else}
            !insertmacro STEP "un." aside
            Push "$R1"
            Call un.DeleteNowOrAtRestart
            StrCpy $R0 1
        ${EndIf}
    ${Else}
        StrCpy $R0 1
    ${EndIf}
    Pop $R1
    Exch $R0
FunctionEnd

; The users whose current saver is this one: "ROOT SUBKEY|..." of each loaded
; user's Desktop key (HKCU, and every hive under HKEY_USERS) whose SCRNSAVE.EXE
; names it, in $8. Read while the saver's file still exists.
Function un.FindSelections
    StrCpy $8 ""
    Push $SaverPath
    Call un.FileNameKey
    Pop $7
    ReadRegStr $5 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $5 != ""
        Push $5
        Call un.FileNameKey
        Pop $5
        ${IfThen} $5 == $7 ${|} StrCpy $8 "HKCU ${DESKTOP_KEY}|" ${|}
    ${EndIf}
    StrCpy $4 0
    ${Do}
        EnumRegKey $3 HKU "" $4
        ${IfThen} $3 == "" ${|} ${Break} ${|}
        IntOp $4 $4 + 1
        ReadRegStr $5 HKU "$3\${DESKTOP_KEY}" "SCRNSAVE.EXE"
        ${If} $5 != ""
            Push $5
            Call un.FileNameKey
            Pop $5
            ${IfThen} $5 == $7 ${|} StrCpy $8 "$8HKU $3\${DESKTOP_KEY}|" ${|}
        ${EndIf}
    ${Loop}
FunctionEnd

; Another program's saver stays the current one; ours leaves no saver behind.
Function un.ClearSelections
    ${Do}
        ${IfThen} $8 == "" ${|} ${Break} ${|}
        StrCpy $2 0
        ${Do}
            StrCpy $3 $8 1 $2
            ${IfThen} $3 == "|" ${|} ${Break} ${|}
            IntOp $2 $2 + 1
        ${Loop}
        StrCpy $3 $8 $2
        IntOp $2 $2 + 1
        StrCpy $8 $8 "" $2
        StrCpy $4 $3 4
        StrCpy $3 $3 "" 4
        ${If} $4 == "HKCU"
            DeleteRegValue HKCU "$3" "SCRNSAVE.EXE"
            WriteRegStr HKCU "$3" "ScreenSaveActive" "0"
        ${Else}
            DeleteRegValue HKU "$3" "SCRNSAVE.EXE"
            WriteRegStr HKU "$3" "ScreenSaveActive" "0"
        ${EndIf}
    ${Loop}
FunctionEnd

Section "Uninstall"
    SetOutPath "$SYSDIR"  ; not the folder it removes
    Push "$SYSDIR\${SAVER_NAME}"
    Call un.RemoveLeftovers
    Push "$INSTDIR\${UNINSTALLER_NAME}"
    Call un.RemoveLeftovers
    !insertmacro STEP "un." leftovers_removed
    Call un.FindSelections

    ; The saver first: while it stays, so does everything that names it.
    Push "$SYSDIR\${SAVER_NAME}"
    Call un.MoveAside
    Pop $0
    ${If} $0 = 0
        StrCpy $0 "Could not remove $SYSDIR\${SAVER_NAME}. ${PRODUCT} was not uninstalled."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
    !insertmacro STEP "un." saver_removed
    Call un.ClearSelections
    !insertmacro STEP "un." deselected

    !insertmacro HAS_SWITCH "/PURGE"
    ${If} $0 = 1
        DeleteRegKey HKCU "${SETTINGS_KEY}"
        DeleteRegKey /ifempty HKCU "${VENDOR_KEY}"
    ${EndIf}
    Delete "$INSTDIR\${LICENSE_NAME}"  ; while the entry stays, a run killed before here is run again
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    !insertmacro STEP "un." entry_removed

    ; In place, the copy started in un.onInit removes this file once it is free.
    ; Run from a copy in %TEMP% (without _?=), this can start before the
    ; uninstaller it was copied from has exited and freed its file: retry for up
    ; to 5 seconds, then leave it for the restart.
    ${If} $InPlace = 0
        StrCpy $1 0
        ${Do}
            Delete "$INSTDIR\${UNINSTALLER_NAME}"
            ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER_NAME}"
                ${Break}
            ${EndIf}
            IntOp $1 $1 + 1
            ${If} $1 >= 50
                Push "$INSTDIR\${UNINSTALLER_NAME}"
                Call un.MoveAside
                Pop $0
                ${Break}
            ${EndIf}
            Sleep 100
        ${Loop}
        RMDir /REBOOTOK "$INSTDIR"
    ${EndIf}
SectionEnd

Function un.onUninstSuccess
    ${If} ${RebootFlag}
        MessageBox MB_OK|MB_ICONINFORMATION \
            "${PRODUCT} is uninstalled. It was in use; its file is deleted when Windows restarts." /SD IDOK
        SetErrorLevel ${EXIT_RESTART_NEEDED}
    ${EndIf}
FunctionEnd
