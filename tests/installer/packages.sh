#!/usr/bin/env bash
# Builds the packages that the installer cases install: the signed release, as make
# release builds it with a test certificate, from the two builds; and older packages
# of the same files whose DLLs carry a mark at their end, for the upgrade.
set -euo pipefail
x86_dll=$LV_X86_BUILD/LVShellExt.dll

for needed in "$x86_dll" "$LV_X86_BUILD/bin/lvmenu.exe" "$LV_X86_BUILD/bin/msi_install.exe" "$LV_X86_BUILD/bin/server_rows.exe"; do
    if [ ! -f "$needed" ]; then
        echo "packages: $needed is missing: the installer tests take it from the x86 build, which make test-x64 builds first" >&2
        exit 1
    fi
done

rm -rf "$LV_PACKAGES"
# The release's steps run as modules of the source root.
cd "$LV_SOURCE"
env -u SIGN_PFX -u SIGN_PASSWORD -u SIGN_TIMESTAMP_URL python3 -m packaging.release "$LV_X86_BUILD" "$LV_X64_BUILD" \
    --out "$LV_PACKAGES/current" --work "$LV_PACKAGES/work" --signing "$LV_PACKAGES/signing"

older=$LV_PACKAGES/older-files
cp -a "$LV_PACKAGES/work/files" "$older"
for arch in x86 x64; do
    printf 'older build' >>"$older/$arch/LVShellExt.dll"
done
python3 -m packaging.msi.build_msi "$LV_PACKAGES/older" "$older" "$LV_X86_BUILD" --version 1.0.0
