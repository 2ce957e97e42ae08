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
    kilobytes=$(( ($(stat -c %s "$FALDUNE_SCR") + 1023) / 1024 ))
    expect_eq "Add/Remove EstimatedSize is the saver's size in kilobytes" "$kilobytes" "$((size))"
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
        "-DICON_FILE=$FALDUNE_SOURCE_DIR/windows/resources/faldune.ico" "-DOUT_FILE=$older" \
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

# Each row in its own prefix and wineserver, on the shared display.
run_row() {
    local row=$1
    _wine_env_owner=0   # the display and the outer prefix belong to the parent
    export WINEPREFIX="$FALDUNE_RUN_DIR/install-$row"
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

rows=(fresh noactivate upgrade purge othersaver)
declare -A row_pids=()
for row in "${rows[@]}"; do
    ( trap - EXIT; run_row "$row" ) >"$FALDUNE_RUN_DIR/install-$row.log" 2>&1 &
    row_pids[$row]=$!
done
for row in "${rows[@]}"; do
    wait "${row_pids[$row]}" && ok=1 || ok=0
    sed "s/^/[$row] /" "$FALDUNE_RUN_DIR/install-$row.log"
    [ "$ok" = 1 ] || fail "row $row"
done
e2e_finish
