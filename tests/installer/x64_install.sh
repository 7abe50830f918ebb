#!/usr/bin/env bash
# The x64 package installed per machine on 64-bit Windows: both DLLs in their
# folders, and in the registry exactly what regsvr32 writes for those two DLLs in
# the two views, the shell entries, the Approved value and the record of the folder.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"

step "What regsvr32 writes for the built DLLs where the package puts them"
registered_by_regsvr32 "$DEFAULT_FOLDER" x64 x86 >"$work/by-regsvr32" || fail "regsvr32"
sed 's/^/   /' "$work/by-regsvr32"
snapshot before

expect_msiexec 0 /i "$x64_package"

step "The files"
new_files before >"$work/new-files"
cat >"$work/expected-files" <<'FILES'
./Program Files/Kestrane Software
./Program Files/Kestrane Software/Lorvane
./Program Files/Kestrane Software/Lorvane/x64
./Program Files/Kestrane Software/Lorvane/x64/LVShellExt.dll
./Program Files/Kestrane Software/Lorvane/x86
./Program Files/Kestrane Software/Lorvane/x86/LVShellExt.dll
FILES
expect_same "the files the package added" "$work/expected-files" "$work/new-files"
expect_built_dlls "$DEFAULT_FOLDER" x64 x86

step "The registry: regsvr32's entries, the shell entries and the folder record"
snapshot after
expected_registry HKLM "$DEFAULT_FOLDER" "$work/before.registry" "$work/by-regsvr32" >"$work/expected"
expect_same "the registry after the install" "$work/expected" "$work/after.registry"

finish
