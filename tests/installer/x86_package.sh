#!/usr/bin/env bash
# The x86 package on 32-bit Windows, per machine: the x86 DLL in its folder, exactly
# what its registration by hand writes (regsvr32 and the shell entries) and the
# folder record; a host creates the handler by CLSID and builds a menu; the uninstall
# leaves the machine as it was.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN32_TEMPLATE"

step "Lorvane installed, with its menu definitions"
plant_lorvane "$DEFAULT_FOLDER" 32
write_definitions "$DEFAULT_FOLDER\\ShellMenu.xml"
registered_by_hand "$DEFAULT_FOLDER" x86 >"$work/by-hand" || fail "the registration by hand"
snapshot before

expect_msiexec 0 /i "$x86_package"
new_files before >"$work/new-files"
package_files "./Program Files/Kestrane Software/Lorvane" x86 >"$work/expected-files"
expect_same "the files the package added" "$work/expected-files" "$work/new-files"
expect_built_dlls "$DEFAULT_FOLDER" x86
snapshot after
expected_registry HKLM "$DEFAULT_FOLDER" "$work/before.registry" "$work/by-hand" >"$work/expected"
expect_same "the registry after the install" "$work/expected" "$work/after.registry"

step "lvmenu show"
expect_activation x86 "Handler: through COM: CoCreateInstance found the registered class $CLSID" \
    "$DEFAULT_FOLDER\\x86\\LVShellExt.dll" "$DEFAULT_FOLDER\\ShellMenu.xml"

expect_msiexec 0 /x "$x86_package"
expect_as_in before "after the uninstall"

finish
