#!/usr/bin/env bash
# The x64 package installed per machine on 64-bit Windows: both DLLs in their
# folders, and in the registry exactly what regsvr32 writes for those two DLLs in
# the two views, the shell entries, the Approved value and the record of the folder.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"

step "What regsvr32 writes for the built DLLs where the package puts them"
registered_by_regsvr32 "$DEFAULT_FOLDER" x64 x86 >"$work/by-regsvr32" || fail "regsvr32"
sed 's/^/   /' "$work/by-regsvr32"
registry | without_installer_records >"$work/before"
files >"$work/files-before"

expect_msiexec 0 /i "$x64_package"

step "The files"
files >"$work/files-after"
added "$work/files-before" "$work/files-after" >"$work/new-files"
cat >"$work/expected-files" <<'FILES'
./Program Files/Kestrane Software
./Program Files/Kestrane Software/Lorvane
./Program Files/Kestrane Software/Lorvane/x64
./Program Files/Kestrane Software/Lorvane/x64/LVShellExt.dll
./Program Files/Kestrane Software/Lorvane/x86
./Program Files/Kestrane Software/Lorvane/x86/LVShellExt.dll
FILES
expect_same "the files the package added" "$work/expected-files" "$work/new-files"
for arch in x64 x86; do
    expect_same_file "the $arch DLL" "$(built_dll $arch)" "$(linux_path "$DEFAULT_FOLDER\\$arch\\LVShellExt.dll")"
done

step "The registry: regsvr32's entries, the shell entries and the folder record"
registry | without_installer_records >"$work/after"
{ shell_entries HKLM; folder_record HKLM "$DEFAULT_FOLDER"; } | with_keys |
    union "$work/before" "$work/by-regsvr32" - >"$work/expected"
expect_same "the registry after the install" "$work/expected" "$work/after"

finish
