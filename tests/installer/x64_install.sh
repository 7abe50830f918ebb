#!/usr/bin/env bash
# The x64 package installed per machine on 64-bit Windows: both DLLs in their
# folders, each with the lvmenu of its architecture, and the Windows 11 package with
# the lvpackage that registers it, all as the release signed them; in the registry, in
# both views, exactly what the registration by hand writes for those two DLLs, each in
# its own view (regsvr32, and the shell entries with the Approved value), and the
# record of the folder. The installed x64\lvmenu.exe, where the guide sends the
# administrator, finds the installed x64 DLL; the installed x86\lvmenu.exe finds the
# handler approved in the 32-bit view.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"

step "What the registration by hand writes for the built DLLs where the package puts them"
registered_by_hand "$DEFAULT_FOLDER" x64 x86 >"$work/by-hand" || fail "the registration by hand"
sed 's/^/   /' "$work/by-hand"
snapshot before

expect_msiexec 0 /i "$x64_package"

step "The files"
new_files before >"$work/new-files"
cat >"$work/expected-files" <<'FILES'
./Program Files/Kestrane Software
./Program Files/Kestrane Software/Lorvane
./Program Files/Kestrane Software/Lorvane/Lorvane.msix
./Program Files/Kestrane Software/Lorvane/x64
./Program Files/Kestrane Software/Lorvane/x64/LVShellExt.dll
./Program Files/Kestrane Software/Lorvane/x64/lvmenu.exe
./Program Files/Kestrane Software/Lorvane/x64/lvpackage.exe
./Program Files/Kestrane Software/Lorvane/x86
./Program Files/Kestrane Software/Lorvane/x86/LVShellExt.dll
./Program Files/Kestrane Software/Lorvane/x86/lvmenu.exe
./ProgramData/Kestrane Software
./ProgramData/Kestrane Software/Lorvane Dynamic Shell Menu
./ProgramData/Kestrane Software/Lorvane Dynamic Shell Menu/Logs
FILES
expect_same "the files the package added" "$work/expected-files" "$work/new-files"
for file in Lorvane.msix x64/LVShellExt.dll x64/lvmenu.exe x64/lvpackage.exe x86/LVShellExt.dll x86/lvmenu.exe; do
    expect_same_file "the installed $file" "$signed_files/$file" "$drive_c/Program Files/Kestrane Software/Lorvane/$file"
done

step "The installed x64\\lvmenu.exe --version"
wine "$DEFAULT_FOLDER\\x64\\lvmenu.exe" --version 2>&1 | tr -d '\r' >"$work/version"
sed 's/^/   /' "$work/version"
expect_line "x64\\lvmenu.exe --version" "$work/version" "lvmenu $version.0, 64-bit (x64)"
expect_line "x64\\lvmenu.exe --version" "$work/version" "LVShellExt.dll: $DEFAULT_FOLDER\\x64\\LVShellExt.dll"

step "The registry: the registration by hand of both DLLs and the folder record"
snapshot after
expected_registry HKLM "$DEFAULT_FOLDER" "$work/before.registry" "$work/by-hand" >"$work/expected"
expect_same "the registry after the install" "$work/expected" "$work/after.registry"

step "The installed x86\\lvmenu.exe doctor: the approved list of the 32-bit view"
wine "$DEFAULT_FOLDER\\x86\\lvmenu.exe" doctor 2>&1 | tr -d '\r' >"$work/doctor"
grep '^[A-Z-]* *Approved' "$work/doctor" | sed 's/^/   /'
expect_line "x86\\lvmenu.exe doctor" "$work/doctor" \
    "OK       Approved: HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved lists the class"

finish
