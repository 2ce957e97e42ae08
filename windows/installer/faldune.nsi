; Faldune's setup: puts faldune.scr in the system folder for 32-bit programs,
; makes it the current screen saver (unless /NOACTIVATE) and registers an
; uninstaller with Add/Remove Programs. Silent with /S.
; The uninstaller (silent with /S) removes the saver and its entry, stops it
; being the current saver only if it is, and removes the settings with /PURGE.
;
; Built by the Windows build (cmake/dist.cmake):
;   makensis -DVERSION=1.2.3 -DPRODUCT=Name -DPUBLISHER=Vendor -DVENDOR_KEY=Software\Vendor
;            -DSETTINGS_KEY=Software\Vendor\Name -DSAVER_FILE=faldune.scr -DICON_FILE=faldune.ico
;            -DOUT_FILE=setup.exe faldune.nsi
; (the product's name, vendor and keys come from the build's one copy, cmake/product.cmake)

!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!ifndef PRODUCT | PUBLISHER | VENDOR_KEY | SETTINGS_KEY
    !error "give the product's names and keys as the build does (cmake/dist.cmake)"
!endif
!define SAVER_NAME "faldune.scr"
!define UNINSTALLER_NAME "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define DESKTOP_KEY "Control Panel\Desktop"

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

Function .onInit
    !insertmacro FIND_SAVER_PATH
FunctionEnd

Section "Faldune"
    ; $SYSDIR is redirected to SysWOW64 for this 32-bit setup on 64-bit Windows.
    SetOutPath "$SYSDIR"
    File "/oname=${SAVER_NAME}" "${SAVER_FILE}"

    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER_NAME}"

    !insertmacro HAS_SWITCH "/NOACTIVATE"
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
SectionEnd

Function un.onInit
    !insertmacro FIND_SAVER_PATH
FunctionEnd

Section "Uninstall"
    ; Another program's saver stays the current one; ours leaves no saver behind.
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $0 == $SaverPath
        DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
        WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "0"
    ${EndIf}

    Delete /REBOOTOK "$SYSDIR\${SAVER_NAME}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"

    !insertmacro HAS_SWITCH "/PURGE"
    ${If} $0 = 1
        DeleteRegKey HKCU "${SETTINGS_KEY}"
        DeleteRegKey /ifempty HKCU "${VENDOR_KEY}"
    ${EndIf}

    ; This runs from a copy in %TEMP%, which can start before the uninstaller it
    ; was copied from has exited and freed its file: retry for up to 5 seconds.
    StrCpy $1 0
    ${Do}
        Delete "$INSTDIR\${UNINSTALLER_NAME}"
        ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER_NAME}"
            ${Break}
        ${EndIf}
        IntOp $1 $1 + 1
        ${If} $1 >= 50
            Delete /REBOOTOK "$INSTDIR\${UNINSTALLER_NAME}"
            ${Break}
        ${EndIf}
        Sleep 100
    ${Loop}
    RMDir /REBOOTOK "$INSTDIR"
SectionEnd
