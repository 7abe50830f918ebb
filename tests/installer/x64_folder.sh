#!/usr/bin/env bash
# The package installs into Lorvane's folder as InstallLocation names it, looking in
# the 64-bit view first and then in the 32-bit one, and its uninstall finds the
# files there after Lorvane and its InstallLocation have gone.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"

no_dll_left() {
    find "$drive_c" -path "$drive_c/windows" -prune -o -name LVShellExt.dll -print >"$work/left"
    [ ! -s "$work/left" ] || fail "$1: DLLs left: $(cat "$work/left")"
    registry | grep -F "$CLSID" >"$work/left"
    [ ! -s "$work/left" ] || fail "$1: entries left: $(cat "$work/left")"
}

step "InstallLocation names one folder in the 64-bit view, another in the 32-bit view"
plant_lorvane 'C:\Apps\Lorvane 64' 64
plant_lorvane 'C:\Apps\Lorvane 32' 32
snapshot before
expect_msiexec 0 /i "$x64_package"
new_files before >"$work/new-files"
{ package_files "./Apps/Lorvane 64" x64 x86; machine_log_folders; } >"$work/expected"
expect_same "the files the package added" "$work/expected" "$work/new-files"

step "Lorvane removed with its InstallLocation, then the package"
wine reg delete "$LORVANE_KEY" /f /reg:64 >/dev/null
wine reg delete "$LORVANE_KEY" /f /reg:32 >/dev/null
rm "$drive_c/Apps/Lorvane 64/Lorvane.exe"
expect_msiexec 0 /x "$x64_package"
no_dll_left "after the uninstall"

step "InstallLocation in the 32-bit view alone, without a closing backslash"
set_install_location 32 'C:\Apps\Lorvane 32'
expect_msiexec 0 /i "$x64_package"
registry >"$work/registry"
for view in '' 'Wow6432Node\'; do
    arch=$([ -z "$view" ] && echo x64 || echo x86)
    expect_line "the $arch class" "$work/registry" \
        "HKLM\\Software\\Classes\\${view}CLSID\\$CLSID\\InprocServer32: @=\"$(reg_text "C:\\Apps\\Lorvane 32\\$arch\\LVShellExt.dll")\""
    [ -f "$drive_c/Apps/Lorvane 32/$arch/LVShellExt.dll" ] || fail "no $arch DLL in C:\\Apps\\Lorvane 32"
done
expect_msiexec 0 /x "$x64_package"
no_dll_left "after the second uninstall"

finish
