#!/usr/bin/env bash
# A major upgrade from an older version leaves one product, one set of files and one
# registration, the same as a fresh install; installing the package again repairs
# it; the older package does not go over the newer one.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"
snapshot clean

expect_msiexec 0 /i "$older_package"
expect_same_file "the older x64 DLL" "$older_files/x64/LVShellExt.dll" "$(linux_path "$DEFAULT_FOLDER\\x64\\LVShellExt.dll")"
snapshot older

expect_msiexec 0 /i "$x64_package"
expect_equal "the versions installed" "$version" "$(installed_versions)"
snapshot upgraded
expect_same "the files after the upgrade" "$work/older.files" "$work/upgraded.files"
expect_built_dlls "$DEFAULT_FOLDER" x64 x86

step "The same as removing everything and installing this version afresh"
expect_msiexec 0 /x "$x64_package"
expect_as_in clean "after the removal"
expect_msiexec 0 /i "$x64_package"
snapshot fresh
expect_same "the registry after the upgrade, against a fresh install" "$work/fresh.registry" "$work/upgraded.registry"

step "Installing the package again repairs a lost DLL and a lost value"
rm "$(linux_path "$DEFAULT_FOLDER\\x64\\LVShellExt.dll")"
wine reg delete "HKLM\\Software\\Classes\\CLSID\\$CLSID\\InprocServer32" /v ThreadingModel /f /reg:64 >/dev/null
expect_msiexec 0 /i "$x64_package"
expect_built_dlls "$DEFAULT_FOLDER" x64
expect_as_in fresh "after the repair"
expect_equal "the versions installed" "$version" "$(installed_versions)"

step "The older package, as a double-click starts it, refuses to go over this version"
install_with_ui "$older_package"
expect_line "the older package" "$work/shown" "result: 1603"
expect_box "A newer version of the $PRODUCT_TITLE is installed already."
expect_as_in fresh "after the refusal"
expect_equal "the versions installed" "$version" "$(installed_versions)"

finish
