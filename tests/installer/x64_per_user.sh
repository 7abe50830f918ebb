#!/usr/bin/env bash
# The install for the current user alone (ALLUSERS=""): the DLLs below the user's
# local programs folder, the entries below HKCU, nothing of the machine's touched;
# the uninstall takes it all back.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"
folder=$(user_programs)

step "Lorvane installed for the machine; its folder is not the user's to write"
plant_lorvane "$DEFAULT_FOLDER" 32 64
for arch in x64 x86; do
    registered_by_hand --user "$folder" $arch >"$work/by-hand-$arch" || fail "the registration by hand $arch"
done
snapshot before

expect_msiexec 0 /i "$x64_package" ALLUSERS=

step "The files: below the user's local programs folder alone"
new_files before >"$work/new-files"
user_package_files x64 x86 | LC_ALL=C sort >"$work/expected-files"
expect_same "the files the package added" "$work/expected-files" "$work/new-files"

step "Add or Remove Programs: the menu's icon, kept for the user's product"
product_code=$(msi_table "$x64_package" Property | awk -F '\t' '$1 == "ProductCode" { print $2 }')
icon=$(echo "$drive_c"/users/*/AppData/Roaming/Microsoft/Installer/"$product_code"/LVShellExt.ico)
cmp -s "$icon" "$LV_SOURCE/LVShellExt/menu.ico" || fail "no menu icon at $icon"

step "The registry: the machine's as it was; the user's classes, shell entries and record"
snapshot after
grep '^HKLM' "$work/before.registry" >"$work/machine-before"
grep '^HKLM' "$work/after.registry" >"$work/machine-after"
expect_same "HKLM after the install per user" "$work/machine-before" "$work/machine-after"
# Wine keeps one HKCU\Software\Classes\CLSID for both views, where Windows keeps one
# for each: there the class of one DLL takes the other's place.
for arch in x64 x86; do
    expected_registry HKCU "$folder" "$work/before.registry" "$work/by-hand-$arch" >"$work/expected-$arch"
done
if cmp -s "$work/expected-x64" "$work/after.registry"; then
    echo "   the user's class names the x64 DLL"
else
    expect_same "the registry after the install per user" "$work/expected-x86" "$work/after.registry"
fi

expect_msiexec 0 /x "$x64_package" ALLUSERS=
expect_as_in before "after the uninstall"
[ ! -e "$icon" ] || fail "the uninstall left the icon $icon"

finish
