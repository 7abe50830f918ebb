#!/usr/bin/env bash
# The x64 package on 32-bit Windows: Windows Installer refuses the platform
# (ERROR_INSTALL_PLATFORM_UNSUPPORTED) before the package's own launch condition,
# and nothing changes.
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN32_TEMPLATE"
snapshot before

step "$(basename "$x64_package"), as a double-click starts it"
install_with_ui "$x64_package"
expect_line "the x64 package" "$work/shown" "result: 1633"
expect_msiexec 1633 /i "$x64_package"
expect_as_in before "after the refusals"
expect_equal "the versions installed" "" "$(installed_versions)"

finish
