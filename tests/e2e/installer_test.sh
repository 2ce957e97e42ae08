#!/usr/bin/env bash
# The setup and its uninstaller, run silently as a user or a deployment tool
# would, one row of the table per fresh prefix (the rows run side by side):
#   fresh      install, check the files and registry, start the saver the way the
#              system does (SCRNSAVE.EXE /s), then the Add/Remove entry's quiet
#              uninstall: saver, entry and uninstaller gone, settings kept
#   noactivate /NOACTIVATE installs but leaves another saver the current one
#   upgrade    over an older Faldune: the file and version are replaced, settings kept
#   purge      uninstall with /PURGE also removes the settings
#   othersaver the user picked another saver after installing: uninstall leaves it
# and the faults, where the file on disk (or the one a pending restart leaves)
# must always be the version Add/Remove shows, and the exit code must say so:
#   upgrade_preview / upgrade_running  over an older release whose saver runs
#              (the control panel's preview, or /s): exit 3010, this build's file at
#              once, and still after a restart, with nothing left over
#   uninstall_running  uninstall while /s runs: exit 3010, and after the restart
#              nothing of Faldune is left
#   reinstall  uninstall while /s runs, install again before a restart: the
#              restart keeps the new install
#   downgrade_silent / downgrade_flag / downgrade_gui  this setup over a newer
#              release: silently it changes nothing (1638) unless /ALLOWDOWNGRADE;
#              with a window it asks, and No changes nothing (1602)
#   scrnsave_spellings  SCRNSAVE.EXE names the saver in any spelling Windows would
#              start it from (blanks, capitals, no folder, %SystemRoot%, .., /, \\?\,
#              quotes): the uninstaller still knows it
#   other_users  the default user's SCRNSAVE.EXE names it: cleared; another saver stays
#   bad_folders  /D= naming a file, a folder under one, a missing drive, a relative path,
#              a name no folder may have, or too long: 1603, nothing changed, a box
#              with a window; the longest that works, works
#   leftovers  copies an earlier run left (*.new, *.oldN): every setup and uninstall
#              removes them, or queues them for the restart while held (3010)
#   uninstall_by_hand  the uninstaller run without _?= still removes everything
#   uninstall_gui  the registered UninstallString with its window, answered page by page
#   locked_setup / locked_setup_gui / locked_uninstall  a program holds faldune.scr
#              open with no sharing: the setup and the uninstaller fail (1603, with a
#              message box when not silent) and change nothing
#   two_setups two silent setups at once: one waits for the other
#   two_setups_window  a second setup with a window says at once that it waits, with
#              a Cancel (1602); a silent one goes on once the first has ended
# and every uninstall in these rows runs the entry's registered command as
# Add/Remove does, waiting for that one process and reading its whole exit code;
# and a test build killed after each step that changes the system (as a crash,
# a power cut or Task Manager would end it), where the entry must always name an
# uninstaller that is there and the next setup (or uninstaller) must leave a
# complete install (or none), with nothing beside it:
#   kill_setup_fresh / kill_setup_over / kill_uninstall  after every step
#   kill_setup_running  over a running saver, between moving it aside and the new
#              file taking its name (a moment no rename can close: its width is printed)
# and what a restart has pending (PendingFileRenameOperations) when the setup runs,
# where only the operations on its own files may go, and every other one must be
# carried out at the restart as it was queued:
#   pending_saver / pending_uninstaller / pending_odd  an earlier release's
#              uninstaller left faldune.scr, or the uninstaller (and its folder), for
#              deletion, between another program's rename and deletion; or as the
#              last source, with no destination
#   pending_spellings  the same files in capitals, short (8.3) and \\?\ forms, and
#              another file's rename over faldune.scr
#   pending_concurrent  another program queues an operation while the setup works
#              through a long list
#   pending_not_a_list  a value that is not a list of pairs: naming faldune.scr, the
#              setup fails (1603, its box says why) and changes nothing; naming only
#              other files, it is left as it is
#   pending_locked  the list names faldune.scr and cannot be written: 1603, nothing changed
#   pending_locked_meanwhile  the same, locked only once the files are in place:
#              1603, and nothing reports the install as done
source "$(dirname "${BASH_SOURCE[0]}")/../harness/wine-env.sh"
wine_env_start || exit 1

setup="$FALDUNE_WIN_BUILD/dist/faldune-setup.exe"
licence="$FALDUNE_WIN_BUILD/dist-zip/LICENSE.txt"  # as the setup carries it, for the setups built here
[ -f "$setup" ] || { fail "no setup at $setup (is makensis installed?)"; finish; }
version=${FALDUNE_VERSION:?no faldune_product.sh in the Windows build}  # from the Windows build's faldune_product.sh, which wine-env.sh reads

desktop='HKCU\Control Panel\Desktop'
settings=$FALDUNE_SETTINGS_KEY
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Faldune'
saver_path='C:\windows\system32\faldune.scr'
other_saver='C:\windows\system32\other.scr'

# Reads the 32-bit view, where a 32-bit setup's keys are on 64-bit Windows too.
reg32_query() {
    wine reg query "$1" /v "$2" /reg:32 2>/dev/null | tr -d '\r' |
        awk -v v="$2" 'tolower($1) == tolower(v) { $1 = ""; $2 = ""; sub(/^ +/, ""); print; found = 1 } END { exit !found }'
}
key_exists() { wine reg query "$1" /reg:32 >/dev/null 2>&1; }
drive_c() { echo "$WINEPREFIX/drive_c/$1"; }
saver_file() { drive_c windows/system32/faldune.scr; }
uninstaller_file() { drive_c "Program Files/Faldune/uninstall.exe"; }

install() { wine_run 60 "$1" /S "${@:2}"; }
# Whole exit codes, which wine's own exit status cuts to 8 bits (3010 reads 194).
exit_code_of() { wine "$FALDUNE_E2E_BIN/exit_code.exe" "$@" 2>/dev/null | tr -d '\r' | sed -n 's/^exit=//p'; }
uninstalled() { [ ! -e "$(saver_file)" ] && [ ! -e "$(uninstaller_file)" ] && ! key_exists "$uninstall_key"; }
saver_shown() { windows_list | grep -q 'visible=1 topmost=1 rect=0,0,1024,768 .*class="Faldune Saver Window"'; }

# Runs the entry's command (QuietUninstallString unless VALUE names another) as
# Add/Remove Programs and deployment tools do: exactly as registered, waiting
# for the one process it starts; SWITCHES (e.g. /PURGE) go before its _?=.
# Prints that process's whole exit code. Wine quotes arguments with spaces, so
# the command line goes through a batch file.
registered_uninstall() {  # [SWITCHES] [VALUE]
    local command
    command=$(reg32_query "$uninstall_key" "${2:-QuietUninstallString}") || { echo "no entry"; return 1; }
    [ -z "$1" ] || command=${command/ _?=/ $1 _?=}
    cp "$FALDUNE_E2E_BIN/exit_code.exe" "$(drive_c exit_code.exe)"
    printf '@echo off\r\nC:\\exit_code.exe %s\r\n' "$command" >"$(drive_c uninstall-faldune.bat)"
    timeout 90 wine cmd /c 'C:\uninstall-faldune.bat' 2>/dev/null | tr -d '\r' | sed -n 's/^exit=//p'
}
# The registered quiet uninstall, which must report 0: the saver and its entry
# are gone when its process ends; the uninstaller and its folder go right after.
quiet_uninstall() {  # [SWITCHES]
    expect_eq "the registered quiet uninstall's exit code" 0 "$(registered_uninstall "$1")"
    expect_true "the saver and its Add/Remove entry are gone when it ends" eval '[ ! -e "$(saver_file)" ] && ! key_exists "$uninstall_key"'
    expect_true "the uninstaller is removed" wait_until 30 uninstalled
    uninstalled || stat -c '  left: %n' "$(saver_file)" "$(uninstaller_file)" 2>/dev/null
    expect_true "the uninstaller's folder is removed" wait_until 10 eval '! test -d "$(drive_c "Program Files/Faldune")"'
}

check_installed() {
    expect_true "faldune.scr is this build's, in the 32-bit system folder" cmp -s "$FALDUNE_SCR" "$(saver_file)"
    expect_true "the uninstaller is installed" test -f "$(uninstaller_file)"
    expect_true "the licence beside it, in Windows' line endings" \
        cmp -s <(sed 's/$/\r/' "$FALDUNE_SOURCE_DIR/LICENSE") "$(drive_c "Program Files/Faldune/LICENSE.txt")"
    expect_eq "Add/Remove DisplayName" "Faldune" "$(reg32_query "$uninstall_key" DisplayName)"
    expect_eq "Add/Remove Publisher" "Oskarind" "$(reg32_query "$uninstall_key" Publisher)"
    expect_eq "Add/Remove DisplayVersion" "$version" "$(reg32_query "$uninstall_key" DisplayVersion)"
    expect_eq "Add/Remove DisplayIcon" "$saver_path" "$(reg32_query "$uninstall_key" DisplayIcon)"
    expect_eq "Add/Remove UninstallString" '"C:\Program Files\Faldune\uninstall.exe" _?=C:\Program Files\Faldune' \
        "$(reg32_query "$uninstall_key" UninstallString)"
    expect_eq "Add/Remove QuietUninstallString" '"C:\Program Files\Faldune\uninstall.exe" /S _?=C:\Program Files\Faldune' \
        "$(reg32_query "$uninstall_key" QuietUninstallString)"
    local size kilobytes
    size=$(reg32_query "$uninstall_key" EstimatedSize)
    kilobytes=$(( ($(stat -c %s "$FALDUNE_SCR") + $(stat -c %s "$(uninstaller_file)") +
                   $(stat -c %s "$(drive_c "Program Files/Faldune/LICENSE.txt")") + 1023) / 1024 ))
    expect_eq "Add/Remove EstimatedSize is the installed files' size in kilobytes" "$kilobytes" "$((size))"
}

row_fresh() {
    reg_add "$settings" Red REG_DWORD 7
    install "$setup" || fail "the setup failed"
    check_installed
    expect_eq "Faldune is the current saver" "$saver_path" "$(reg_query "$desktop" SCRNSAVE.EXE)"
    expect_eq "the screen saver is active" 1 "$(reg_query "$desktop" ScreenSaveActive)"

    local saver
    wine_start "$(reg_query "$desktop" SCRNSAVE.EXE)" /s
    saver=$WINE_PID
    expect_true "the installed saver runs full screen" wait_until 20 saver_shown
    screen_settle
    send_key Escape
    wine_wait "$saver" 10 && rc=0 || rc=$?
    expect_eq "a key closes the installed saver with exit code" 0 "$rc"

    quiet_uninstall
    expect_false "SCRNSAVE.EXE no longer names the removed saver" reg_query "$desktop" SCRNSAVE.EXE
    expect_eq "the screen saver is off" 0 "$(reg_query "$desktop" ScreenSaveActive)"
    expect_eq "the settings are kept without /PURGE" 0x7 "$(reg_query "$settings" Red)"
}

row_noactivate() {
    reg_add "$desktop" SCRNSAVE.EXE REG_SZ "$other_saver"
    install "$setup" /NOACTIVATE || fail "the setup failed"
    check_installed
    expect_eq "the other saver stays the current one" "$other_saver" "$(reg_query "$desktop" SCRNSAVE.EXE)"
}

row_upgrade() {
    # An older release whose saver file is a stand-in, so the replacement shows.
    local older="$FALDUNE_RUN_DIR/older-setup-$BASHPID.exe"
    makensis -V1 -NOCD -DVERSION=0.9.0 "${FALDUNE_NSIS_DEFINES[@]}" \
        "-DSAVER_FILE=$FALDUNE_SOURCE_DIR/windows/installer/README.txt.in" \
        "-DICON_FILE=$FALDUNE_SOURCE_DIR/windows/resources/faldune.ico" "-DLICENSE_FILE=$licence" \
        "-DOUT_FILE=$older" \
        "$FALDUNE_SOURCE_DIR/windows/installer/faldune.nsi" || { fail "could not build the older setup"; return; }
    install "$older" || fail "the older setup failed"
    expect_eq "the older release is installed" 0.9.0 "$(reg32_query "$uninstall_key" DisplayVersion)"
    reg_add "$settings" Red REG_DWORD 7
    reg_add "$settings" XRes REG_DWORD 120
    install "$setup" || fail "the setup over the older release failed"
    check_installed
    expect_eq "the settings survive the upgrade (Red)" 0x7 "$(reg_query "$settings" Red)"
    expect_eq "the settings survive the upgrade (XRes)" 0x78 "$(reg_query "$settings" XRes)"
}

row_purge() {
    install "$setup" || fail "the setup failed"
    reg_add "$settings" Red REG_DWORD 7
    reg_add 'HKCU\Software\Oskarind\Other' Keep REG_SZ yes
    quiet_uninstall /PURGE
    expect_false "/PURGE removes the settings key" key_exists "$settings"
    expect_eq "/PURGE leaves the vendor's other keys" yes "$(reg_query 'HKCU\Software\Oskarind\Other' Keep)"
    expect_false "SCRNSAVE.EXE no longer names the removed saver" reg_query "$desktop" SCRNSAVE.EXE
}

row_othersaver() {
    install "$setup" || fail "the setup failed"
    reg_add "$desktop" SCRNSAVE.EXE REG_SZ "$other_saver"
    quiet_uninstall
    expect_eq "another program's saver stays the current one" "$other_saver" "$(reg_query "$desktop" SCRNSAVE.EXE)"
    expect_eq "and stays active" 1 "$(reg_query "$desktop" ScreenSaveActive)"
}

# ---- The faults.

# A release of another version whose saver file is this build's with a few
# bytes appended: it runs, and the replacement shows in the file's checksum.
release() {
    local version=$1 marked="$FALDUNE_RUN_DIR/faldune-$1-$row.scr" out="$FALDUNE_RUN_DIR/setup-$1-$row.exe"
    { cat "$FALDUNE_SCR"; printf 'release %s' "$version"; } >"$marked"
    makensis -V1 -NOCD "-DVERSION=$version" "${FALDUNE_NSIS_DEFINES[@]}" "-DSAVER_FILE=$marked" \
        "-DICON_FILE=$FALDUNE_SOURCE_DIR/windows/resources/faldune.ico" "-DLICENSE_FILE=$licence" \
        "-DOUT_FILE=$out" \
        "$FALDUNE_SOURCE_DIR/windows/installer/faldune.nsi" >&2 || return 1
    echo "$out"
}
release_saver() { echo "$FALDUNE_RUN_DIR/faldune-$1-$row.scr"; }  # $row: the row running

# A restart: every program ends, then the pending file operations run.
restart() {
    wineserver -k
    timeout 10 wineserver -w
    wineboot -r >/dev/null 2>&1
    wineserver -k
    timeout 10 wineserver -w
}
leftovers() { (cd "$(drive_c windows/system32)" && ls -d faldune.scr?* 2>/dev/null); }
pending_operations() {
    wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations 2>/dev/null |
        tr -d '\r' | grep -io 'faldune[^\\]*' | sort -u | paste -sd' '
}

start_saver() {  # full | preview: the installed saver, as the system or the control panel starts it
    if [ "$1" = full ]; then
        wine_start "$saver_path" /s
        wait_until 20 saver_shown || { fail "the installed saver did not start"; return 1; }
    else
        wine_start "$FALDUNE_E2E_BIN/preview_host.exe" "$saver_path" 120
        wait_until 20 eval 'wine_log "$WINE_PID" | grep -q "^host="' || { fail "the preview did not start"; return 1; }
    fi
}

this_build_installed() {  # WHAT
    expect_true "$1: faldune.scr is this build's" cmp -s "$FALDUNE_SCR" "$(saver_file)"
    expect_eq "$1: Add/Remove shows this version" "$version" "$(reg32_query "$uninstall_key" DisplayVersion)"
}

upgrade_while() {  # full | preview
    local older
    older=$(release 0.9.0) || { fail "could not build the older setup"; return; }
    install "$older" || fail "the older setup failed"
    start_saver "$1" || return
    expect_eq "over a running older saver: exit code 3010 (a restart finishes it)" 3010 "$(exit_code_of "$setup" /S)"
    expect_true "the older saver ran through the setup" wine_alive "$WINE_PID"
    this_build_installed "before the restart"
    expect_eq "the running old file waits for the restart" "faldune.scr.old1" "$(pending_operations)"
    restart
    this_build_installed "after the restart"
    expect_eq "nothing left beside it" "" "$(leftovers)"
}
row_upgrade_preview() { upgrade_while preview; }
row_upgrade_running() { upgrade_while full; }

row_uninstall_running() {
    install "$setup" || fail "the setup failed"
    start_saver full || return
    expect_eq "uninstall while the saver runs: exit code 3010" 3010 "$(registered_uninstall)"
    expect_true "the saver ran through the uninstall" wine_alive "$WINE_PID"
    expect_false "its entry is gone" key_exists "$uninstall_key"
    expect_false "SCRNSAVE.EXE no longer names it" reg_query "$desktop" SCRNSAVE.EXE
    expect_false "faldune.scr is gone from its name" test -e "$(saver_file)"
    restart
    expect_eq "after the restart nothing of it is left" "" "$(leftovers)"
    expect_false "nor its folder" test -e "$(drive_c "Program Files/Faldune")"
}

row_reinstall() {
    install "$setup" || fail "the setup failed"
    start_saver full || return
    expect_eq "uninstall while the saver runs: exit code 3010" 3010 "$(registered_uninstall)"
    expect_true "the saver ran through the uninstall" wine_alive "$WINE_PID"
    harness_end_spawned KILL  # the saver ends
    expect_eq "install again before the restart: exit code 0" 0 "$(exit_code_of "$setup" /S)"
    restart
    this_build_installed "after the restart"
    expect_true "its uninstaller is there" test -f "$(uninstaller_file)"
    expect_eq "and it is the current saver" "$saver_path" "$(reg_query "$desktop" SCRNSAVE.EXE)"
    expect_eq "nothing left beside it" "" "$(leftovers)"
}

over_newer_release() {  # expected-exit switches...: this setup over 2.0.0
    local newer
    newer=$(release 2.0.0) || { fail "could not build the newer setup"; return 1; }
    install "$newer" || { fail "the newer setup failed"; return 1; }
    reg_add "$desktop" SCRNSAVE.EXE REG_SZ "$other_saver"
}
newer_kept() {
    expect_true "the newer release's file stays" cmp -s "$(release_saver 2.0.0)" "$(saver_file)"
    expect_eq "Add/Remove still shows it" 2.0.0 "$(reg32_query "$uninstall_key" DisplayVersion)"
    expect_eq "and the current saver is as it was" "$other_saver" "$(reg_query "$desktop" SCRNSAVE.EXE)"
    expect_eq "nothing left beside it" "" "$(leftovers)"
}
row_downgrade_silent() {
    over_newer_release || return
    expect_eq "silently over a newer release: exit code 1638" 1638 "$(exit_code_of "$setup" /S)"
    newer_kept
}
row_downgrade_flag() {
    over_newer_release || return
    expect_eq "with /ALLOWDOWNGRADE: exit code 0" 0 "$(exit_code_of "$setup" /S /ALLOWDOWNGRADE)"
    this_build_installed "downgraded"
}
# The setup with its window, answering its message box: waits for the box,
# checks what it says, and clicks its caption and presses KEY until it goes
# (Wine may pass the first keys on late). A box that the install's own thread
# shows may come up before the setup's window is activated, and stay behind
# the focus, as a user would see it: the click is how they answer it too.
# Sets BOX_EXIT to the setup's exit code.
box_line() { windows_list | grep 'class="#32770"' | grep 'visible=1 .*title="Faldune '"$version"' Setup"' | head -1; }
box_shown() { [ -n "$(box_line)" ]; }
box_says() { wine "$FALDUNE_E2E_BIN/list_windows.exe" "$1" | tr -d '\r' | grep -qF "$2"; }
answer_box() {  # KEY
    local left top
    read -r left top < <(box_line | sed -n 's/.* rect=\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),.*/\1 \2/p')
    if [ -n "$left" ]; then
        mouse_move $((left + 40)) $((top + 8))
        mouse_click 1
    fi
    send_key "$1"
    ! box_shown
}
setup_with_box() {  # WHAT TEXT KEY [SWITCHES...]
    local run box
    wine_start "$FALDUNE_E2E_BIN/exit_code.exe" "$setup" "${@:4}"
    run=$WINE_PID
    expect_true "$1: a message box" wait_until 30 box_shown
    box=$(windows_list | grep 'class="#32770"' | sed -n 's/^hwnd=\([0-9]*\).*/\1/p' | head -1)
    expect_true "$1: it says '$2'" box_says "$box" "$2"
    expect_true "$1: $3 answers it" wait_until 30 answer_box "$3"
    wine_wait "$run" 30
    BOX_EXIT=$(wine_log "$run" | tr -d '\r' | sed -n 's/^exit=//p')
}

row_downgrade_gui() {
    over_newer_release || return
    setup_with_box "with a window it asks first" "Faldune 2.0.0 is installed, which is newer than this setup's $version" n
    expect_eq "No: exit code 1602" 1602 "$BOX_EXIT"
    newer_kept
}

# Every spelling of the saver's file in SCRNSAVE.EXE that Windows would start it
# from: the uninstaller knows each for Faldune's, clears it and turns the saver
# off. TYPE|VALUE. (Its path has no short form of its own here: every part of
# it is 8.3 already; pending_spellings has the uninstaller's.)
scrnsave_spellings=(
    'REG_SZ|C:\windows\system32\faldune.scr '
    'REG_SZ|C:\WINDOWS\SYSTEM32\FALDUNE.SCR'
    'REG_SZ|faldune.scr'
    'REG_SZ|%SystemRoot%\System32\faldune.scr'
    'REG_EXPAND_SZ|%SystemRoot%\System32\faldune.scr'
    'REG_SZ|C:\windows\system32\..\system32\faldune.scr'
    'REG_SZ|C:/windows/system32/faldune.scr'
    'REG_SZ|\\?\C:\windows\system32\faldune.scr'
    'REG_SZ|C:\windows\\system32\.\faldune.scr. '
    'REG_SZ|"C:\windows\system32\faldune.scr"'
)
uninstall_knows() {  # TYPE|VALUE...
    local spelling type value
    for spelling in "$@"; do
        type=${spelling%%|*} value=${spelling#*|}
        install "$setup" || fail "the setup failed"
        reg_add "$desktop" SCRNSAVE.EXE "$type" "$value"
        reg_add "$desktop" ScreenSaveActive REG_SZ 1
        expect_eq "SCRNSAVE.EXE $type '$value': the uninstall's exit code" 0 "$(registered_uninstall)"
        expect_false "SCRNSAVE.EXE $type '$value' was Faldune's: removed" reg_query "$desktop" SCRNSAVE.EXE
        expect_eq "SCRNSAVE.EXE $type '$value': the screen saver is off" 0 "$(reg_query "$desktop" ScreenSaveActive)"
        wait_until 30 uninstalled
    done
}
row_scrnsave_spellings() { uninstall_knows "${scrnsave_spellings[@]}"; }

# Every loaded user's selection of Faldune goes (here the default user's, as a
# deployment run as another account leaves it); another saver stays.
row_other_users() {
    local default='HKU\.DEFAULT\Control Panel\Desktop'
    install "$setup" || fail "the setup failed"
    reg_add "$default" SCRNSAVE.EXE REG_SZ '%SystemRoot%\system32\faldune.scr'
    reg_add "$default" ScreenSaveActive REG_SZ 1
    reg_add "$desktop" SCRNSAVE.EXE REG_SZ "$other_saver"
    quiet_uninstall
    expect_false "the default user's SCRNSAVE.EXE named Faldune: removed" reg_query "$default" SCRNSAVE.EXE
    expect_eq "and the default user's saver is off" 0 "$(reg_query "$default" ScreenSaveActive)"
    expect_eq "the running user's other saver stays" "$other_saver" "$(reg_query "$desktop" SCRNSAVE.EXE)"
}

# An install folder that cannot be used: refused (1603) before anything changes,
# with a message box unless silent; the longest that works, works.
long_folder() {  # LENGTH: C:\ and folders of 100 letters up to LENGTH characters
    local path='C:' part
    while [ ${#path} -lt "$1" ]; do
        part=$(printf 'f%.0s' $(seq 1 $(( $1 - ${#path} - 1 > 100 ? 100 : $1 - ${#path} - 1 ))))
        path="$path\\$part"
    done
    echo "$path"
}
bad_folders=('C:\windows\win.ini' 'C:\windows\win.ini\Faldune' 'Q:\Faldune' 'Faldune' '..\Faldune' 'C:Faldune'
             'C:\Fal*dune' "$(long_folder 250)" "$(long_folder 260)" "$(long_folder 270)")
longest_folder=$(long_folder 239)  # 259 characters with \uninstall.exe.old99
folder_named() { if [ ${#1} -gt 40 ]; then echo "/D= of ${#1} characters"; else echo "/D=$1"; fi; }
folder_refused() {  # FOLDER
    local what
    what=$(folder_named "$1")
    expect_eq "$what: exit code 1603" 1603 "$(exit_code_of "$setup" /S "/D=$1")"
    expect_true "$what: nothing is installed" eval '[ ! -e "$(saver_file)" ] && ! key_exists "$uninstall_key"'
    expect_eq "$what: nothing left" "" "$(leftovers)"
    expect_false "$what: no saver is selected" reg_query "$desktop" SCRNSAVE.EXE
}
row_bad_folders() {
    local folder
    for folder in "${bad_folders[@]}"; do folder_refused "$folder"; done
    expect_false "no folder was made" test -e "$(drive_c Faldune)"
    setup_with_box "with a window, a folder under a file is refused" \
        '"C:\windows\win.ini" is a file, so "C:\windows\win.ini\Faldune" cannot be a folder.' Return '/D=C:\windows\win.ini\Faldune'
    expect_eq "exit code 1603" 1603 "$BOX_EXIT"
    expect_eq "$(folder_named "$longest_folder"), the longest that works: exit code 0" 0 "$(exit_code_of "$setup" /S "/D=$longest_folder")"
    expect_eq "its uninstall command is registered" "\"$longest_folder\\uninstall.exe\" /S _?=$longest_folder" \
        "$(reg32_query "$uninstall_key" QuietUninstallString)"
    expect_eq "and works: exit code 0" 0 "$(registered_uninstall)"
    expect_true "it removes the saver and its entry" eval '[ ! -e "$(saver_file)" ] && ! key_exists "$uninstall_key"'
    expect_true "and its folder" wait_until 30 eval '! test -e "$(drive_c "${longest_folder:3}")"'
}

hold_saver_file() {
    wine_start "$FALDUNE_E2E_BIN/hold_file.exe" "$saver_path"
    wait_until 20 eval 'wine_log "$WINE_PID" | grep -q "^held"' || { fail "could not hold faldune.scr"; return 1; }
}
row_locked_setup() {
    local older
    older=$(release 0.9.0) || { fail "could not build the older setup"; return; }
    install "$older" || fail "the older setup failed"
    hold_saver_file || return
    expect_eq "faldune.scr held with no sharing: the setup fails, exit code 1603" 1603 "$(exit_code_of "$setup" /S)"
    expect_true "the older file stays" cmp -s "$(release_saver 0.9.0)" "$(saver_file)"
    expect_eq "Add/Remove still shows the older version" 0.9.0 "$(reg32_query "$uninstall_key" DisplayVersion)"
    expect_eq "nothing left beside it" "" "$(leftovers)"
}
row_locked_setup_gui() {
    install "$setup" || fail "the setup failed"
    hold_saver_file || return
    setup_with_box "with a window, the failure is shown" 'Could not replace C:\windows\system32\faldune.scr.' Return
    expect_eq "exit code 1603" 1603 "$BOX_EXIT"
    check_installed
}
row_locked_uninstall() {
    install "$setup" || fail "the setup failed"
    hold_saver_file || return
    expect_eq "faldune.scr held with no sharing: the uninstaller fails, exit code 1603" 1603 "$(registered_uninstall)"
    check_installed
    expect_eq "it stays the current saver" "$saver_path" "$(reg_query "$desktop" SCRNSAVE.EXE)"
}

# ---- What a restart has pending.

pending_list() {  # the value as pending_renames.exe shows it, one line: type=N|STRING|...
    wine "$FALDUNE_E2E_BIN/pending_renames.exe" show 2>/dev/null | tr -d '\r' | paste -sd'|'
}
in_short() {  # a long list in a line: its size, its end and its checksum
    local list
    list=$(cat)
    awk -F'|' '{ printf "%d strings, %s ... %s|%s|%s|%s, md5 ", NF - 1, $1, $(NF-3), $(NF-2), $(NF-1), $NF }' <<<"$list"
    md5sum <<<"$list" | cut -c1-8
}
listed() { printf '%s\n' type=7 "$@" '' | paste -sd'|'; }  # a list of these strings, as MoveFileEx writes it
pending_set() { wine "$FALDUNE_E2E_BIN/pending_renames.exe" set "$@" >/dev/null 2>&1 || fail "could not set the pending list"; }

uninstaller_path='C:\Program Files\Faldune\uninstall.exe'
saver_deletion=("\\??\\$saver_path" '')  # as an earlier release's uninstaller queued it
# Another program's rename over one of its files, and deletion of another.
other_rename=('\??\C:\windows\temp\other.new' '!\??\C:\windows\temp\other.dll')
other_deletion=('\??\C:\windows\temp\other.tmp' '')
other_files() {
    echo new >"$(drive_c windows/temp/other.new)"
    echo old >"$(drive_c windows/temp/other.dll)"
    echo tmp >"$(drive_c windows/temp/other.tmp)"
}
other_renamed() { [ "$(cat "$(drive_c windows/temp/other.dll)")" = new ] && [ ! -e "$(drive_c windows/temp/other.new)" ]; }
other_deleted() { [ ! -e "$(drive_c windows/temp/other.tmp)" ]; }

# The setup over the list in FIXTURE: exit 0, the list left as KEPT; after the
# restart this build is installed and the other program's operations were done.
pending_cancelled() {
    other_files
    pending_set "${fixture[@]}"
    expect_eq "with its files pending for the restart: the setup's exit code" 0 "$(exit_code_of "$setup" /S)"
    expect_eq "only their operations are cancelled; the others stay, in order" "$(listed "${kept[@]}")" "$(pending_list)"
    restart
    this_build_installed "after the restart"
    expect_true "the uninstaller is there" test -f "$(uninstaller_file)"
    expect_true "the other program's rename was carried out" other_renamed
    expect_true "and its deletion" other_deleted
}
row_pending_saver() {
    fixture=("${other_rename[@]}" "${saver_deletion[@]}" "${other_deletion[@]}")
    kept=("${other_rename[@]}" "${other_deletion[@]}")
    pending_cancelled
}
row_pending_uninstaller() {
    local folder='\??\C:\Program Files\Faldune'  # an uninstaller's own deletion, and its folder's
    fixture=("${other_rename[@]}" "\\??\\$uninstaller_path" '' "$folder" '' "${other_deletion[@]}")
    kept=("${other_rename[@]}" "$folder" '' "${other_deletion[@]}")
    pending_cancelled
}
row_pending_odd() {
    fixture=("${other_rename[@]}" "${other_deletion[@]}" "\\??\\$saver_path")  # no destination: deleted
    kept=("${other_rename[@]}" "${other_deletion[@]}")
    pending_cancelled
}
row_pending_spellings() {
    install "$setup" || fail "the setup failed"  # the files exist, so their short forms do
    local short stale
    short=$(wine "$FALDUNE_E2E_BIN/pending_renames.exe" short "$uninstaller_path" | tr -d '\r')
    expect_true "the uninstaller has a short form ($short)" test "$short" != "$uninstaller_path"
    stale=$(drive_c windows/temp/stale.scr)
    echo stale >"$stale"
    fixture=('\??\C:\WINDOWS\SYSTEM32\FALDUNE.SCR' '' "${other_rename[@]}" "\\??\\$short" ''
             '\??\C:\windows\temp\stale.scr' '!\\?\C:\Windows\System32\Faldune.scr'
             '\??\C:\windows\system32\.\faldune.scr' '' '\??\C:\windows\temp\..\system32\faldune.scr' ''
             '\??\C:\windows\system32\\faldune.scr' '' '\??\C:\windows\system32\faldune.scr.' ''
             '\??\C:/windows/system32/faldune.scr' ''
             "${other_deletion[@]}")
    kept=("${other_rename[@]}" "${other_deletion[@]}")
    pending_cancelled
    expect_true "the file that was to replace faldune.scr stays where it was" test -f "$stale"
}
row_pending_concurrent() {
    local others=1000 n writer
    fixture=(/others:$others "${saver_deletion[@]}")
    kept=()
    for ((n = 1; n <= others; n++)); do kept+=("\\??\\C:\\windows\\temp\\other-program-$n.tmp" ''); done
    kept+=("${other_deletion[@]}")
    # Queued some 30 ms after the uninstaller is in place, while the setup reads
    # the list to cancel faldune.scr's deletion in it.
    wine_start "$FALDUNE_E2E_BIN/pending_renames.exe" queue 'C:\windows\temp\other.tmp' "$uninstaller_path" 30
    writer=$WINE_PID
    other_files
    pending_set "${fixture[@]}"
    expect_eq "another program queues a deletion meanwhile: the setup's exit code" 0 "$(exit_code_of "$setup" /S)"
    wine_wait "$writer" 30 && rc=0 || rc=$?
    expect_eq "the other program queued its deletion" 0 "$rc"
    expect_eq "faldune.scr's deletion is cancelled; the other program's, queued before and meanwhile, stay" \
        "$(listed "${kept[@]}" | in_short)" "$(pending_list | in_short)"
    restart
    this_build_installed "after the restart"
    expect_true "the deletion queued meanwhile was carried out" other_deleted
}
nothing_installed() {
    expect_true "$1: nothing is installed" uninstalled
    expect_eq "$1: nothing left beside where it would be" "" "$(leftovers)"
}
row_pending_not_a_list() {
    local before
    # An empty source ends the list for Wine; what a restart does with the rest is anyone's guess.
    pending_set "${other_deletion[@]}" '' "${saver_deletion[@]}"
    before=$(pending_list)
    setup_with_box "a value that is not a list names faldune.scr" \
        "pending for the next restart on C:\windows\system32\faldune.scr, in a list that this setup cannot change safely" Return
    expect_eq "exit code 1603" 1603 "$BOX_EXIT"
    expect_eq "the value is as it was" "$before" "$(pending_list)"
    nothing_installed "not a list"
    # Another program's value of the wrong type is none of the setup's business.
    pending_set /type:1 "${other_deletion[0]}"
    before=$(pending_list)
    expect_eq "a value that is not a list names another file: exit code" 0 "$(exit_code_of "$setup" /S)"
    expect_eq "it is left as it was" "$before" "$(pending_list)"
    check_installed
}
row_pending_locked() {
    local before
    pending_set "${saver_deletion[@]}"
    wine "$FALDUNE_E2E_BIN/pending_renames.exe" deny-write || fail "could not lock the key"
    before=$(pending_list)
    expect_eq "faldune.scr pending for deletion in a key it cannot write: exit code 1603" 1603 "$(exit_code_of "$setup" /S)"
    expect_eq "the value is as it was" "$before" "$(pending_list)"
    nothing_installed "locked"
}
row_pending_locked_meanwhile() {
    local locker before
    pending_set /others:1000 "${saver_deletion[@]}"  # long enough to lock it while the setup reads it
    before=$(pending_list)
    wine_start "$FALDUNE_E2E_BIN/pending_renames.exe" deny-write "$uninstaller_path"
    locker=$WINE_PID
    expect_eq "the key locked once the files are in place: exit code 1603" 1603 "$(exit_code_of "$setup" /S)"
    wine_wait "$locker" 30 && rc=0 || rc=$?
    expect_eq "the key was locked" 0 "$rc"
    expect_eq "the value is as it was" "$(in_short <<<"$before")" "$(pending_list | in_short)"
    expect_true "faldune.scr is in place, as the failure says" cmp -s "$FALDUNE_SCR" "$(saver_file)"
    expect_false "but no Add/Remove entry says it is installed" key_exists "$uninstall_key"
}

row_two_setups() {
    local first second
    wine_start "$FALDUNE_E2E_BIN/exit_code.exe" "$setup" /S
    first=$WINE_PID
    wine_start "$FALDUNE_E2E_BIN/exit_code.exe" "$setup" /S
    second=$WINE_PID
    wine_wait "$first" 120
    wine_wait "$second" 120
    expect_eq "two setups at once: both end with exit code 0" "exit=0 exit=0" \
        "$(wine_log "$first" | tr -d '\r') $(wine_log "$second" | tr -d '\r')"
    check_installed
    expect_eq "nothing left beside it" "" "$(leftovers)"
}

# What earlier runs left beside the files (a crash, a restart that never came):
# every setup and every uninstall removes it, or, while a program holds it,
# leaves it for the restart (3010).
strays() {  # put the copies an earlier run may leave
    local file
    for file in windows/system32/faldune.scr.new windows/system32/faldune.scr.old1 windows/system32/faldune.scr.old7 \
                "Program Files/Faldune/uninstall.exe.new" "Program Files/Faldune/uninstall.exe.old2"; do
        mkdir -p "$(dirname "$(drive_c "$file")")"
        echo stray >"$(drive_c "$file")"
    done
}
row_leftovers() {
    strays
    expect_eq "a setup over copies an earlier run left: exit code" 0 "$(exit_code_of "$setup" /S)"
    check_installed
    expect_eq "the setup removed them" "" "$(leftovers_anywhere | paste -sd' ')"
    strays
    expect_eq "an uninstall over them: exit code" 0 "$(registered_uninstall)"
    expect_true "the uninstall removed them, and the folder" wait_until 30 eval \
        'uninstalled && [ -z "$(leftovers)" ] && ! test -e "$(drive_c "Program Files/Faldune")"'
    strays
    wine_start "$FALDUNE_E2E_BIN/hold_file.exe" 'C:\windows\system32\faldune.scr.old7'
    wait_until 20 eval 'wine_log "$WINE_PID" | grep -q "^held"' || { fail "could not hold faldune.scr.old7"; return; }
    expect_eq "a setup over them, one held open: exit code 3010" 3010 "$(exit_code_of "$setup" /S)"
    expect_eq "the held one waits for the restart; the others are gone" "faldune.scr.old7" "$(leftovers)"
    expect_eq "and its deletion is queued" "" "$(leftovers_anywhere | paste -sd' ')"
}

# The uninstaller started by hand without _?= hands over to a copy in %TEMP%
# and returns at once, as NSIS uninstallers do; that copy finishes the work.
row_uninstall_by_hand() {
    install "$setup" || fail "the setup failed"
    wine_run 60 "$(uninstaller_file)" /S || fail "the uninstaller did not start"
    expect_true "the copy removes the saver, its entry and the uninstaller" wait_until 30 uninstalled
    expect_true "and its folder" wait_until 10 eval '! test -d "$(drive_c "Program Files/Faldune")"'
    expect_false "SCRNSAVE.EXE no longer names the removed saver" reg_query "$desktop" SCRNSAVE.EXE
}

# Add/Remove's own command, with a window: its pages answered as a user would
# (Uninstall, then Close); the process it started reports 0 once all is done.
uninstaller_line() { windows_list | grep 'visible=1 .*class="#32770" title="Faldune '"$version"' Uninstall' | head -1; }
press_in_uninstaller() {  # KEY: clicks its caption and presses KEY
    local left top
    read -r left top < <(uninstaller_line | sed -n 's/.* rect=\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),.*/\1 \2/p')
    [ -n "$left" ] || return 1
    mouse_move $((left + 60)) $((top + 8))
    mouse_click 1
    send_key "$1"
}
row_uninstall_gui() {
    local command run
    install "$setup" || fail "the setup failed"
    command=$(reg32_query "$uninstall_key" UninstallString)
    cp "$FALDUNE_E2E_BIN/exit_code.exe" "$(drive_c exit_code.exe)"
    printf '@echo off\r\nC:\\exit_code.exe %s\r\n' "$command" >"$(drive_c uninstall-faldune.bat)"
    wine_start cmd /c 'C:\uninstall-faldune.bat'
    run=$WINE_PID
    expect_true "the uninstaller shows its window" wait_until 30 eval '[ -n "$(uninstaller_line)" ]'
    screen_settle
    expect_true "Return on its first page uninstalls" wait_until 30 eval \
        'press_in_uninstaller Return; sleep 1; [ ! -e "$(saver_file)" ] && ! key_exists "$uninstall_key"'
    expect_true "Return on its last page closes it" wait_until 30 eval 'press_in_uninstaller Return; sleep 1; ! wine_alive "$run"'
    wine_wait "$run" 10
    expect_eq "the registered command's exit code" 0 "$(wine_log "$run" | tr -d '\r' | sed -n 's/^exit=//p')"
    expect_true "its uninstaller and folder are removed" wait_until 10 eval \
        'uninstalled && ! test -d "$(drive_c "Program Files/Faldune")"'
}

# A setup with a window while another runs: it says at once that it waits,
# with a Cancel; Cancel ends it (1602) with nothing changed; left waiting, it
# goes on once the other one has ended.
waiting_line() { windows_list | grep 'visible=1 .*class="Static" title="Faldune '"$version"' Setup"' | head -1; }
waiting_shown() { [ -n "$(waiting_line)" ]; }
cancel_waiting() {
    local window left top
    window=$(waiting_line | sed -n 's/^hwnd=\([0-9]*\).*/\1/p')
    read -r left top < <(wine "$FALDUNE_E2E_BIN/list_windows.exe" "$window" | tr -d '\r' |
        grep 'class="Button" title="Cancel"' | sed -n 's/.* rect=\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),.*/\1 \2/p')
    [ -n "$left" ] || return 1
    mouse_move $((left + 20)) $((top + 10))
    mouse_click 1
    ! waiting_shown
}
row_two_setups_window() {
    local killable=$FALDUNE_KILLABLE_SETUP first second
    rm -f "$(drive_c stopped.txt)"
    FALDUNE_STOP_AT=saver_written FALDUNE_STOP_FILE='C:\stopped.txt' wine_start "$killable" /S
    first=$WINE_PID
    wait_until 60 eval '[ -s "$(drive_c stopped.txt)" ]' || { fail "the first setup did not start"; return; }
    wine_start "$FALDUNE_E2E_BIN/exit_code.exe" "$setup"
    second=$WINE_PID
    expect_true "a second setup with a window says at once that it waits" wait_until 10 waiting_shown
    expect_true "its window says why" eval 'wine "$FALDUNE_E2E_BIN/list_windows.exe" "$(waiting_line | sed -n "s/^hwnd=\([0-9]*\).*/\1/p")" | grep -q "Another Faldune setup or uninstaller is running"'
    expect_true "its Cancel answers a click" wait_until 30 cancel_waiting
    wine_wait "$second" 30
    expect_eq "cancelled: exit code 1602" 1602 "$(wine_log "$second" | tr -d '\r' | sed -n 's/^exit=//p')"
    expect_true "the first one still runs" wine_alive "$first"
    # Left waiting, it goes on once the first has ended (here killed).
    wine_start "$FALDUNE_E2E_BIN/exit_code.exe" "$setup" /S
    second=$WINE_PID
    read -r _ pid <"$(drive_c stopped.txt)"
    wine taskkill /f /pid "$pid" >/dev/null 2>&1
    wine_wait "$second" 60
    expect_eq "then a silent setup waiting for it goes on: exit code 0" 0 "$(wine_log "$second" | tr -d '\r' | sed -n 's/^exit=//p')"
    check_installed
    expect_eq "nothing left beside it" "" "$(leftovers_anywhere | paste -sd' ')"
}

# ---- Killed at each step that changes the system.

setup_steps=(leftovers_removed uninstaller_written saver_written uninstaller_placed entry_written saver_placed
             old_files_deleted pending_cancelled selected)
uninstall_steps=(leftovers_removed aside saver_removed deselected entry_removed)

# Runs the command line (through a batch file, as the registered one runs) until
# it stops after STEP, then ends it as Task Manager does: at once, no clean-up.
kill_at() {  # STEP COMMAND-LINE
    local stopped runner
    stopped=$(drive_c stopped.txt)
    rm -f "$stopped"
    printf '@echo off\r\n%s\r\n' "$2" >"$(drive_c killable.bat)"
    FALDUNE_STOP_AT=$1 FALDUNE_STOP_FILE='C:\stopped.txt' FALDUNE_STEP_LOG='C:\steps.log' \
        wine_start cmd /c 'C:\killable.bat'
    runner=$WINE_PID
    if ! wait_until 60 eval '[ -s "$stopped" ]'; then
        fail "it never reached step $1"
        wine_wait "$runner" 1
        return 1
    fi
    read -r _ pid <"$stopped"
    wine taskkill /f /pid "$pid" >/dev/null 2>&1 || fail "could not end it at $1"
    wine_wait "$runner" 30 >/dev/null
}
# What Add/Remove Programs sees: no entry, or one whose uninstaller is there.
entry_usable() {
    local command program
    key_exists "$uninstall_key" || return 0
    command=$(reg32_query "$uninstall_key" QuietUninstallString) || return 1
    program=${command#\"} program=${program%%\"*}
    test -f "$(drive_c "$(tr '\\' / <<<"${program:3}")")"
}
# What an earlier run left beside the files that no restart will delete.
leftovers_anywhere() {
    local pending file
    pending=$(pending_list)
    { leftovers; (cd "$(drive_c "Program Files/Faldune")" 2>/dev/null && ls -d uninstall.exe?* 2>/dev/null); } |
        while read -r file; do
            grep -qiF "\\$file|" <<<"$pending|" || echo "$file"
        done
}
repaired_by_setup() {  # WHAT
    expect_true "$1: Add/Remove can start the entry's uninstaller, if there is an entry" entry_usable
    local rc
    rc=$(exit_code_of "$setup" /S)
    expect_true "$1: the next setup's exit code ($rc) is 0 or 3010" test "$rc" = 0 -o "$rc" = 3010
    this_build_installed "$1, then the next setup"
    expect_true "$1, then the next setup: its uninstaller is there" test -f "$(uninstaller_file)"
    expect_eq "$1, then the next setup: nothing left beside them" "" "$(leftovers_anywhere | paste -sd' ')"
}
repaired_by_uninstaller() {  # WHAT
    expect_true "$1: Add/Remove can start the entry's uninstaller, if there is an entry" entry_usable
    if key_exists "$uninstall_key"; then
        expect_eq "$1: the uninstall again: exit code" 0 "$(registered_uninstall)"
    fi
    expect_true "$1, then the uninstaller: nothing of Faldune is left" wait_until 30 uninstalled
    expect_true "$1, then the uninstaller: nor its folder" wait_until 10 eval '! test -e "$(drive_c "Program Files/Faldune")"'
    expect_eq "$1, then the uninstaller: nothing left beside them" "" "$(leftovers_anywhere | paste -sd' ')"
    expect_false "$1, then the uninstaller: SCRNSAVE.EXE names no Faldune" reg_query "$desktop" SCRNSAVE.EXE
}
killable_command() { printf '"%s" /S' "$(winepath -w "$1" 2>/dev/null)"; }

# A fresh install killed after each step: the next setup repairs it (and its
# uninstall then removes everything), or, once there is an entry, the entry's
# uninstaller does.
kill_fresh_setup() {  # STEP...
    local killable=$FALDUNE_KILLABLE_SETUP step
    for step in "$@"; do
        kill_at "$step" "$(killable_command "$killable")" || continue
        if key_exists "$uninstall_key"; then
            repaired_by_uninstaller "a fresh setup killed after $step"
        else
            repaired_by_setup "a fresh setup killed after $step"
            expect_eq "and its uninstall: exit code" 0 "$(registered_uninstall)"
            wait_until 30 uninstalled
        fi
    done
}
row_kill_setup_fresh() { kill_fresh_setup "${setup_steps[@]}"; }

# Over an install (an older release first, then the one the last repair left)
# killed after each step: the next setup repairs it.
kill_setup_over() {  # STEP...
    local killable=$FALDUNE_KILLABLE_SETUP step older
    older=$(release 0.9.0) || { fail "could not build the older setup"; return; }
    install "$older" || fail "the older setup failed"
    for step in "$@"; do
        kill_at "$step" "$(killable_command "$killable")" || continue
        repaired_by_setup "a setup over an install killed after $step"
    done
}
row_kill_setup_over() { kill_setup_over "${setup_steps[@]}"; }

row_kill_uninstall() {
    local killable=$FALDUNE_KILLABLE_SETUP step
    for step in "${uninstall_steps[@]}"; do
        install "$killable" || fail "the setup failed"
        kill_at "$step" "$(reg32_query "$uninstall_key" QuietUninstallString)" || continue
        repaired_by_uninstaller "an uninstall killed after $step"
    done
}

# Over a running older saver the old file must move aside before the new one
# takes its name: killed in between, nothing is at faldune.scr, and the next
# setup puts it there. The width of that moment is measured.
row_kill_setup_running() {
    local killable=$FALDUNE_KILLABLE_SETUP older
    older=$(release 0.9.0) || { fail "could not build the older setup"; return; }
    install "$older" || fail "the older setup failed"
    start_saver preview || return
    rm -f "$(drive_c steps.log)"
    kill_at aside "$(killable_command "$killable")" || return
    expect_false "killed with the running saver moved aside: no faldune.scr" test -e "$(saver_file)"
    repaired_by_setup "a setup over a running saver killed after moving it aside"
    # The setup again over a saver that runs, not killed: how long no file has the name.
    harness_end_spawned KILL
    start_saver preview || return
    rm -f "$(drive_c steps.log)"
    FALDUNE_STEP_LOG='C:\steps.log' install "$killable"
    expect_true "the setup moved the running saver aside again" grep -q '^aside ' "$(drive_c steps.log)"
    # "without_file TICKS" then "STEP NOW TICKS-PER-SECOND": the two renames' span in the release's code.
    awk '$1 == "without_file" { printf "without faldune.scr for %.3f ms\n", $2 * 1000 / $4; exit }' "$(drive_c steps.log)"
}

# Each row in its own prefix and wineserver, on the shared display; a row that
# sends keys or runs the saver has a display of its own, so that its keys reach
# no other row's windows and no other row's window takes the focus from its
# saver (a full-screen saver closes at any key and whenever it loses the focus).
rows_with_input=(fresh downgrade_gui locked_setup_gui upgrade_preview upgrade_running uninstall_running reinstall
                 pending_not_a_list bad_folders two_setups_window uninstall_gui)
run_row() {
    local row=$1
    _wine_env_owner=0   # the display and the outer prefix belong to the parent
    export WINEPREFIX="$FALDUNE_RUN_DIR/install-$row"
    export FALDUNE_RUN_DIR="$FALDUNE_RUN_DIR/row-$row"  # the row's logs and files
    mkdir -p "$FALDUNE_RUN_DIR"
    if [[ " ${rows_with_input[*]} " == *" $row "* ]]; then
        wine_env_own_display || { echo "FAIL: could not start a display"; exit 1; }
    fi
    wine_env_make_prefix "$WINEPREFIX" || { echo "FAIL: could not make a prefix"; exit 1; }
    wineserver -p
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1
    "row_$row"
    wine_env_stop
    wineserver -k
    timeout 10 wineserver -w
    rm -rf "$WINEPREFIX"
    ok
}

rows=(fresh noactivate upgrade purge othersaver upgrade_preview upgrade_running uninstall_running reinstall
      downgrade_silent downgrade_flag downgrade_gui scrnsave_spellings other_users
      bad_folders leftovers uninstall_by_hand uninstall_gui locked_setup locked_setup_gui locked_uninstall two_setups two_setups_window pending_saver pending_uninstaller
      pending_odd pending_spellings pending_concurrent pending_not_a_list pending_locked pending_locked_meanwhile
      kill_setup_fresh kill_setup_over kill_setup_running
      kill_uninstall)
[ $# -eq 0 ] || rows=("$@")  # the rows named on the command line, if any
# A build of this setup that stops for good after the step FALDUNE_STOP_AT
# names (its uninstaller does the same), for the rows that kill it there.
FALDUNE_KILLABLE_SETUP="$FALDUNE_RUN_DIR/killable-setup.exe"
makensis -V1 -NOCD -DKILL_TEST_STEPS "-DVERSION=$version" "${FALDUNE_NSIS_DEFINES[@]}" \
    "-DSAVER_FILE=$FALDUNE_SCR" "-DICON_FILE=$FALDUNE_SOURCE_DIR/windows/resources/faldune.ico" \
    "-DLICENSE_FILE=$licence" "-DOUT_FILE=$FALDUNE_KILLABLE_SETUP" "$FALDUNE_SOURCE_DIR/windows/installer/faldune.nsi" ||
    fail "could not build the killable setup"
run_rows run_row "${rows[@]}"
finish
