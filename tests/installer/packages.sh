#!/usr/bin/env bash
# Builds the packages that the installer cases install, with build-msi.py as make msi
# does: the packages of this version from the two builds' DLLs, and older ones whose
# DLLs carry a mark at their end, for the upgrade.
set -euo pipefail
build_msi=$LV_SOURCE/packaging/msi/build-msi.py
x86_dll=$LV_X86_BUILD/LVShellExt.dll
x64_dll=$LV_X64_BUILD/LVShellExt.dll

for needed in "$x86_dll" "$LV_X86_BUILD/bin/lvmenu.exe" "$LV_X86_BUILD/bin/msi_install.exe"; do
    if [ ! -f "$needed" ]; then
        echo "packages: $needed is missing: the installer tests take it from the x86 build, which make test-x64 builds first" >&2
        exit 1
    fi
done

rm -rf "$LV_PACKAGES"
"$build_msi" "$LV_PACKAGES/current" "$x86_dll" "$x64_dll"

marked=$LV_PACKAGES/marked
mkdir -p "$marked"
mark() { { cat "$1"; printf 'older build'; } >"$2"; }
mark "$x86_dll" "$marked/x86.dll"
mark "$x64_dll" "$marked/x64.dll"
"$build_msi" "$LV_PACKAGES/older" "$marked/x86.dll" "$marked/x64.dll" --version 1.0.0
