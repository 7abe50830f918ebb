#!/usr/bin/env bash
# The x86 package on 64-bit Windows refuses with its message and changes nothing:
# Explorer there loads only the x64 DLL, which the x64 package brings.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"
snapshot before

step "$(basename "$x86_package"), as a double-click starts it"
install_with_ui "$x86_package"
expect_line "the x86 package" "$work/shown" "result: 1603"
expect_box "This package is for 32-bit Windows. On 64-bit Windows, install the x64 package: it holds both DLLs."
expect_as_in before "after the refusal"
expect_equal "the versions installed" "" "$(installed_versions)"

finish
