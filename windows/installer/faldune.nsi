; Faldune's setup: puts faldune.scr in the system folder for 32-bit programs,
; makes it the current screen saver (unless /NOACTIVATE) and registers an
; uninstaller with Add/Remove Programs. Silent with /S.
; The uninstaller (silent with /S) removes the saver and its entry, stops it
; being the current saver only if it is, and removes the settings with /PURGE.
;
; A saver file in use (a running saver or preview) is renamed aside, which
; Windows allows for a running program, and the renamed copy is deleted at the
; next restart; nothing else of Faldune's is ever left for a restart, so a
; restart cannot undo a later install. A deletion or rename of one of its files
; that an earlier release (or any program) left for the restart is cancelled
; (pending_operations.nsh). One setup or uninstaller runs at a time.
; Exit codes, of the setup and of the uninstaller that does the work:
;   0     done
;   3010  done; a renamed copy is deleted at the next restart
;   1602  the user declined to install an older version over a newer one
;   1603  failed: nothing is reported as installed that is not (a message says
;         why, except in silent mode)
;   1618  another Faldune setup or uninstaller kept running for two minutes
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
    ; Waits until no other Faldune setup or uninstaller runs; ends this one
    ; with 1618 if one still does after two minutes. The mutex is this
    ; process's until it exits.
    Function ${PREFIX}WaitForOurTurn
        System::Call 'kernel32::CreateMutex(i 0, i 0, t "${RUNNING_MUTEX}") i .r0'
        System::Call 'kernel32::WaitForSingleObject(i r0, i ${RUNNING_WAIT_MS}) i .r1'
        ${If} $1 <> 0      ; WAIT_OBJECT_0
        ${AndIf} $1 <> 128 ; WAIT_ABANDONED: the other one ended without letting go
            MessageBox MB_OK|MB_ICONSTOP "Another ${PRODUCT} setup or uninstaller is running. Try again once it has finished." /SD IDOK
            SetErrorLevel ${EXIT_ANOTHER_RUNNING}
            Quit
        ${EndIf}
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
!macroend
!insertmacro SHARED_FUNCTIONS ""
!insertmacro SHARED_FUNCTIONS "un."

!include "${__FILEDIR__}/pending_operations.nsh"
; The files the setup puts in place, as pending_operations.nsh takes them.
!define INSTALLED_FILES "$SYSDIR\${SAVER_NAME}|$SaverPath|$INSTDIR\${UNINSTALLER_NAME}"

Function .onInit
    !insertmacro FIND_SAVER_PATH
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

Section "Faldune"
    ; Both files are written whole beside the old ones first: a setup that
    ; cannot write them changes nothing.
    SetOutPath "$INSTDIR"
    !insertmacro DROP_NEW_FILES
    ClearErrors
    WriteUninstaller "$INSTDIR\${UNINSTALLER_NAME}.new"
    ${If} ${Errors}
        !insertmacro DROP_NEW_FILES
        StrCpy $0 "Could not write $INSTDIR\${UNINSTALLER_NAME}.new. ${PRODUCT} ${VERSION} was not installed."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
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

    ; Then the new saver takes the old one's place: the old one moves aside, or
    ; comes back if the new one cannot take it.
    StrCpy $4 ""
    ${If} ${FileExists} "$SYSDIR\${SAVER_NAME}"
        Push "$SYSDIR\${SAVER_NAME}"
        Call AsideName
        Pop $4
        ClearErrors
        Rename "$SYSDIR\${SAVER_NAME}" "$4"
        ${If} ${Errors}
            !insertmacro DROP_NEW_FILES
            StrCpy $0 "Could not replace $SYSDIR\${SAVER_NAME}. ${PRODUCT} ${VERSION} was not installed."
            !insertmacro FAIL_WITH_MESSAGE
        ${EndIf}
    ${EndIf}
    ClearErrors
    Rename "$SYSDIR\${SAVER_NAME}.new" "$SYSDIR\${SAVER_NAME}"
    ${If} ${Errors}
        ${If} $4 != ""
            Rename "$4" "$SYSDIR\${SAVER_NAME}"
        ${EndIf}
        !insertmacro DROP_NEW_FILES
        StrCpy $0 "Could not put $SYSDIR\${SAVER_NAME} in place. ${PRODUCT} ${VERSION} was not installed."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
    ${If} $4 != ""
        Push "$4"
        Call DeleteNowOrAtRestart  ; the old version, running or not
    ${EndIf}
    ; The old uninstaller likewise (a run of it that was just started may still hold it).
    ${If} ${FileExists} "$INSTDIR\${UNINSTALLER_NAME}"
        Push "$INSTDIR\${UNINSTALLER_NAME}"
        Call AsideName
        Pop $5
        Rename "$INSTDIR\${UNINSTALLER_NAME}" "$5"
        Push "$5"
        Call DeleteNowOrAtRestart
    ${EndIf}
    ClearErrors
    Rename "$INSTDIR\${UNINSTALLER_NAME}.new" "$INSTDIR\${UNINSTALLER_NAME}"
    ${If} ${Errors}
        StrCpy $0 "${PRODUCT} ${VERSION} is in $SYSDIR, but its uninstaller could not be put in $INSTDIR."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}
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
        StrCpy $0 "$0 ${PRODUCT} ${VERSION} is in $SYSDIR, but may not be after the next restart."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}

    !insertmacro HAS_SWITCH "/NOACTIVATE"
    ClearErrors  ; from here, set only by a registry value that cannot be written
    ${If} $0 = 0
        WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SaverPath"
        WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
    ${EndIf}

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SaverPath"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER_NAME}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER_NAME}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; Kilobytes of the files this section installs.
    SectionGetSize 0 $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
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

Function un.onInit
    !insertmacro FIND_SAVER_PATH
    Call un.WaitForOurTurn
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

; Pops a path as SCRNSAVE.EXE may hold it and pushes it as one spelling of the
; file: without surrounding blanks or quotes, and long (the control panel may
; store the short form). Case is left: NSIS compares strings without it.
Function un.CanonicalPath
    Exch $R0
    Push $R1
    ${Do}
        StrCpy $R1 $R0 1
        ${If} $R1 == " "
        ${OrIf} $R1 == "$\t"
        ${OrIf} $R1 == '"'
            StrCpy $R0 $R0 "" 1
        ${Else}
            StrCpy $R1 $R0 1 -1
            ${If} $R1 == " "
            ${OrIf} $R1 == "$\t"
            ${OrIf} $R1 == '"'
                StrCpy $R0 $R0 -1
            ${Else}
                ${Break}
            ${EndIf}
        ${EndIf}
    ${Loop}
    System::Call 'kernel32::GetLongPathName(t R0, t .R1, i ${NSIS_MAX_STRLEN}) i .s'
    Exch $0
    ${If} $0 > 0
    ${AndIf} $0 < ${NSIS_MAX_STRLEN}
        StrCpy $R0 $R1
    ${EndIf}
    Pop $0
    Pop $R1
    Exch $R0
FunctionEnd

Section "Uninstall"
    ; Whether SCRNSAVE.EXE names this saver, read while its file still exists.
    ReadRegStr $5 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    StrCpy $6 0
    ${If} $5 != ""
        Push $5
        Call un.CanonicalPath
        Pop $5
        Push $SaverPath
        Call un.CanonicalPath
        Pop $7
        ${If} $5 == $7
            StrCpy $6 1
        ${EndIf}
    ${EndIf}

    ; The saver first: while it stays, so does everything that names it.
    Push "$SYSDIR\${SAVER_NAME}"
    Call un.MoveAside
    Pop $0
    ${If} $0 = 0
        StrCpy $0 "Could not remove $SYSDIR\${SAVER_NAME}. ${PRODUCT} was not uninstalled."
        !insertmacro FAIL_WITH_MESSAGE
    ${EndIf}

    ; Another program's saver stays the current one; ours leaves no saver behind.
    ${If} $6 = 1
        DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
        WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "0"
    ${EndIf}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"

    !insertmacro HAS_SWITCH "/PURGE"
    ${If} $0 = 1
        DeleteRegKey HKCU "${SETTINGS_KEY}"
        DeleteRegKey /ifempty HKCU "${VENDOR_KEY}"
    ${EndIf}

    Delete "$INSTDIR\${LICENSE_NAME}"
    ; This runs from a copy in %TEMP%, which can start before the uninstaller it
    ; was copied from has exited and freed its file: retry for up to 5 seconds,
    ; then move it aside for the restart. Run in place (_?=), it is that file.
    StrCpy $1 0
    ${Do}
        Delete "$INSTDIR\${UNINSTALLER_NAME}"
        ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER_NAME}"
            ${Break}
        ${EndIf}
        IntOp $1 $1 + 1
        ${If} $1 >= 50
        ${OrIf} $EXEPATH == "$INSTDIR\${UNINSTALLER_NAME}"
            Push "$INSTDIR\${UNINSTALLER_NAME}"
            Call un.MoveAside
            Pop $0
            ${Break}
        ${EndIf}
        Sleep 100
    ${Loop}
    RMDir /REBOOTOK "$INSTDIR"
SectionEnd

Function un.onUninstSuccess
    ${If} ${RebootFlag}
        MessageBox MB_OK|MB_ICONINFORMATION \
            "${PRODUCT} is uninstalled. It was in use; its file is deleted when Windows restarts." /SD IDOK
        SetErrorLevel ${EXIT_RESTART_NEEDED}
    ${EndIf}
FunctionEnd
