#!/usr/bin/env bash
# The uninstall removes every file and key that the install wrote, in both views,
# and keeps the rest: Lorvane's files and InstallLocation, a value that another
# program put beside ours, the user's own ShellMenu.xml copies.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"

step "Lorvane installed; another program's value under AppID\\LVShellExt.DLL"
plant_lorvane "$DEFAULT_FOLDER" 32 64
cp "$LV_SOURCE/examples/ShellMenu.xml" "$(linux_path "$DEFAULT_FOLDER")/"
wine reg add 'HKLM\Software\Classes\AppID\LVShellExt.DLL' /v RunAs /d 'Interactive User' /f /reg:64 >/dev/null ||
    fail "the other program's value"
snapshot before

expect_msiexec 0 /i "$x64_package"

step "The user's own copies of ShellMenu.xml"
for place in Roaming Local; do
    copy=$(linux_path "$(user_folder)\\AppData\\$place\\Kestrane Software\\Lorvane")
    mkdir -p "$copy" && cp "$LV_SOURCE/examples/ShellMenu.xml" "$copy/"
done
snapshot installed

expect_msiexec 0 /x "$x64_package"
snapshot after
expect_same "the registry after the uninstall, against the one before the install" \
    "$work/before.registry" "$work/after.registry"
{ package_files "./Program Files/Kestrane Software/Lorvane" x64 x86; machine_log_folders; } |
    grep -vxF -f - "$work/installed.files" >"$work/expected-files"
expect_same "the files after the uninstall" "$work/expected-files" "$work/after.files"

finish
