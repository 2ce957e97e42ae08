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
#   scrnsave_blank / scrnsave_upper  SCRNSAVE.EXE names the saver with a trailing
#              blank, or in capitals: the uninstaller still knows it
#   locked_setup / locked_setup_gui / locked_uninstall  a program holds faldune.scr
#              open with no sharing: the setup and the uninstaller fail (1603, with a
#              message box when not silent) and change nothing
#   two_setups two silent setups at once: one waits for the other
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
[ -f "$setup" ] || { fail "no setup at $setup (is makensis installed?)"; e2e_finish; }
version=$(sed -n 's/^#define FALDUNE_VERSION_TEXT "\(.*\)"$/\1/p' "$FALDUNE_WIN_BUILD/generated/faldune_version.h")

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

# Runs the entry's QuietUninstallString as Add/Remove Programs would, plus any
# extra switches. Wine quotes arguments with spaces, so the command line goes
# through a batch file. The uninstaller finishes from a copy of itself in
# %TEMP% after the call returns: poll until the saver, entry and uninstaller are gone.
quiet_uninstall() {
    local command
    command=$(reg32_query "$uninstall_key" QuietUninstallString) || { fail "no QuietUninstallString"; return 1; }
    printf '%s %s\r\n' "$command" "$*" >"$(drive_c uninstall-faldune.bat)"
    wine_run 60 cmd /c 'C:\uninstall-faldune.bat' || { fail "the uninstall command failed"; return 1; }
    expect_true "the saver, its Add/Remove entry and the uninstaller are removed" wait_until 30 uninstalled
    uninstalled || stat -c '  left: %n' "$(saver_file)" "$(uninstaller_file)" 2>/dev/null
    expect_false "the uninstaller's folder is removed" test -d "$(drive_c "Program Files/Faldune")"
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
    expect_eq "Add/Remove UninstallString" '"C:\Program Files\Faldune\uninstall.exe"' \
        "$(reg32_query "$uninstall_key" UninstallString)"
    expect_eq "Add/Remove QuietUninstallString" '"C:\Program Files\Faldune\uninstall.exe" /S' \
        "$(reg32_query "$uninstall_key" QuietUninstallString)"
    local size kilobytes
    size=$(reg32_query "$uninstall_key" EstimatedSize)
    kilobytes=$(( ($(stat -c %s "$FALDUNE_SCR") + 1023) / 1024 + ($(stat -c %s "$(drive_c "Program Files/Faldune/LICENSE.txt")") + 1023) / 1024 ))
    expect_eq "Add/Remove EstimatedSize is the saver's and the licence's size in kilobytes" "$kilobytes" "$((size))"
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
        "-DICON_FILE=$FALDUNE_SOURCE_DIR/windows/resources/faldune.ico" "-DLICENSE_FILE=$FALDUNE_SOURCE_DIR/LICENSE" \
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
        "-DICON_FILE=$FALDUNE_SOURCE_DIR/windows/resources/faldune.ico" "-DLICENSE_FILE=$FALDUNE_SOURCE_DIR/LICENSE" \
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

# The uninstaller as the one Add/Remove starts runs it once it has copied itself
# to %TEMP% and returned: from elsewhere, naming the folder with _?=. Its exit code.
uninstall_as_it_runs() {
    mkdir -p "$(drive_c faldune-uninstall)"
    cp "$(uninstaller_file)" "$(drive_c faldune-uninstall/uninstall.exe)"
    printf 'C:\\faldune-uninstall\\uninstall.exe /S _?=C:\\Program Files\\Faldune\r\n' >"$(drive_c uninstall-faldune.bat)"
    exit_code_of cmd /c 'C:\uninstall-faldune.bat'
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
    expect_eq "uninstall while the saver runs: exit code 3010" 3010 "$(uninstall_as_it_runs)"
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
    expect_eq "uninstall while the saver runs: exit code 3010" 3010 "$(uninstall_as_it_runs)"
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
setup_with_box() {  # WHAT TEXT KEY
    local run box
    wine_start "$FALDUNE_E2E_BIN/exit_code.exe" "$setup"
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

uninstall_knows() {  # SCRNSAVE.EXE's value
    install "$setup" || fail "the setup failed"
    reg_add "$desktop" SCRNSAVE.EXE REG_SZ "$1"
    quiet_uninstall
    expect_false "SCRNSAVE.EXE '$1' was Faldune's: removed" reg_query "$desktop" SCRNSAVE.EXE
    expect_eq "the screen saver is off" 0 "$(reg_query "$desktop" ScreenSaveActive)"
}
row_scrnsave_blank() { uninstall_knows "$saver_path "; }
row_scrnsave_upper() { uninstall_knows 'C:\WINDOWS\SYSTEM32\FALDUNE.SCR'; }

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
    expect_eq "faldune.scr held with no sharing: the uninstaller fails, exit code 1603" 1603 "$(uninstall_as_it_runs)"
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
             '\??\C:\windows\temp\stale.scr' '!\\?\C:\Windows\System32\Faldune.scr' "${other_deletion[@]}")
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

# Each row in its own prefix and wineserver, on the shared display; a row that
# sends keys or runs the saver has a display of its own, so that its keys reach
# no other row's windows and no other row's window takes the focus from its
# saver (a full-screen saver closes at any key and whenever it loses the focus).
rows_with_input=(fresh downgrade_gui locked_setup_gui upgrade_preview upgrade_running uninstall_running reinstall
                 pending_not_a_list)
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
    e2e_ok
}

rows=(fresh noactivate upgrade purge othersaver upgrade_preview upgrade_running uninstall_running reinstall
      downgrade_silent downgrade_flag downgrade_gui scrnsave_blank scrnsave_upper locked_setup locked_setup_gui
      locked_uninstall two_setups pending_saver pending_uninstaller pending_odd pending_spellings
      pending_concurrent pending_not_a_list pending_locked pending_locked_meanwhile)
[ $# -eq 0 ] || rows=("$@")  # the rows named on the command line, if any
run_rows run_row "${rows[@]}"
e2e_finish
