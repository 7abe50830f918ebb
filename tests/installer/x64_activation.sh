#!/usr/bin/env bash
# After the x64 package, a 64-bit and a 32-bit host each create the handler by its
# CLSID through CoCreateInstance (lvmenu show), get the DLL of their own
# architecture from the installed folder, and build a menu from the ShellMenu.xml
# installed in Lorvane's folder.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"

step "Lorvane installed by its 32-bit installer, with its menu definitions"
plant_lorvane "$DEFAULT_FOLDER" 32
write_definitions "$DEFAULT_FOLDER\\ShellMenu.xml"

expect_msiexec 0 /i "$x64_package"

for arch in x64 x86; do
    step "lvmenu show, $arch"
    expect_activation $arch "Handler: through COM: CoCreateInstance found the registered class $CLSID" \
        "$DEFAULT_FOLDER\\$arch\\LVShellExt.dll" "$DEFAULT_FOLDER\\ShellMenu.xml"
done

finish
