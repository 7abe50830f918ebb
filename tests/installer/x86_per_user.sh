#!/usr/bin/env bash
# The x86 package on 32-bit Windows, for the current user alone (ALLUSERS=""): the
# DLL below the user's local programs folder, exactly what its registration by hand
# for the user writes (regsvr32 /n /i:user and the shell entries below HKCU) and the
# folder record, nothing of the machine's touched; a host finds the handler there;
# the uninstall takes it all back.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN32_TEMPLATE"
folder=$(user_programs)

step "The user's own menu definitions"
write_definitions "$(user_folder)\\AppData\\Roaming\\Kestrane Software\\Lorvane\\ShellMenu.xml"
registered_by_hand --user "$folder" x86 >"$work/by-hand" || fail "the registration by hand"
snapshot before

expect_msiexec 0 /i "$x86_package" ALLUSERS=
new_files before >"$work/new-files"
user_package_files x86 >"$work/expected-files"
expect_same "the files the package added" "$work/expected-files" "$work/new-files"
snapshot after
expected_registry HKCU "$folder" "$work/before.registry" "$work/by-hand" >"$work/expected"
expect_same "the registry after the install per user" "$work/expected" "$work/after.registry"

step "lvmenu show"
expect_activation x86 "Handler: from the per-user registration, loaded by path." \
    "$folder\\x86\\LVShellExt.dll" "$(user_folder)\\AppData\\Roaming\\Kestrane Software\\Lorvane\\ShellMenu.xml"

expect_msiexec 0 /x "$x86_package" ALLUSERS=
expect_as_in before "after the uninstall"

finish
