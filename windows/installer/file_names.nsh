; One rule for whether two spellings name the same file, for the setup (the
; operations a restart has pending) and the uninstaller (SCRNSAVE.EXE) alike:
;   Push NAME   Call [un.]FileNameKey   Pop $0
; turns NAME into one spelling of its file, and two names name the same file
; when their keys are equal in any case (NSIS's == compares without it):
;   - blanks, tabs and quotes around it go, environment variables are expanded;
;   - \??\ and \\?\ (and \\?\UNC\ for \\) before it go;
;   - a name without a drive is taken in the system folder, as the system finds
;     a saver's file, or on its drive when it starts with a separator;
;   - either separator, repeated separators, . and .., and the dots and blanks
;     that end a name are resolved as Windows resolves them (GetFullPathName);
;   - a short (8.3) name becomes the long one once the file exists.
; The table of cases is in tests/e2e/installer_test.sh (rows scrnsave_* and
; pending_spellings).

!include LogicLib.nsh

!macro FILE_NAME_FUNCTIONS PREFIX
    Function ${PREFIX}FileNameKey
        Exch $R0
        Push $R1
        Push $R2
        ; Around it: blanks, tabs and quotes.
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
        System::Call 'kernel32::ExpandEnvironmentStrings(t R0, t .R1, i ${NSIS_MAX_STRLEN}) i .R2'
        ${If} $R2 > 0
        ${AndIf} $R2 <= ${NSIS_MAX_STRLEN}
            StrCpy $R0 $R1
        ${EndIf}
        ; \??\ or \\?\ (with either separator)
        StrCpy $R1 $R0 4
        ${If} $R1 == "\??\"
        ${OrIf} $R1 == "\\?\"
        ${OrIf} $R1 == "//?/"
        ${OrIf} $R1 == "/??/"
            StrCpy $R0 $R0 "" 4
            StrCpy $R1 $R0 4
            ${If} $R1 == "UNC\"
            ${OrIf} $R1 == "UNC/"
                StrCpy $R0 $R0 "" 4
                StrCpy $R0 "\\$R0"
            ${EndIf}
        ${EndIf}
        ; Without a drive: in the system folder, or on its drive.
        StrCpy $R1 $R0 1
        StrCpy $R2 $R0 1 1
        ${If} $R1 == "\"
        ${OrIf} $R1 == "/"
            ${If} $R2 != "\"
            ${AndIf} $R2 != "/"
                StrCpy $R2 $SYSDIR 2
                StrCpy $R0 "$R2$R0"
            ${EndIf}
        ${ElseIf} $R2 != ":"
        ${AndIf} $R0 != ""
            StrCpy $R0 "$SYSDIR\$R0"
        ${EndIf}
        System::Call 'kernel32::GetFullPathName(t R0, i ${NSIS_MAX_STRLEN}, t .R1, p 0) i .R2'
        ${If} $R2 > 0
        ${AndIf} $R2 < ${NSIS_MAX_STRLEN}
            StrCpy $R0 $R1
        ${EndIf}
        System::Call 'kernel32::GetLongPathName(t R0, t .R1, i ${NSIS_MAX_STRLEN}) i .R2'
        ${If} $R2 > 0
        ${AndIf} $R2 < ${NSIS_MAX_STRLEN}
            StrCpy $R0 $R1
        ${EndIf}
        Pop $R2
        Pop $R1
        Exch $R0
    FunctionEnd
!macroend
!insertmacro FILE_NAME_FUNCTIONS ""
!insertmacro FILE_NAME_FUNCTIONS "un."
