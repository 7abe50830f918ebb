#!/usr/bin/env bash
# What the packages hold, as msiinfo lists it: no self-registration, the registry
# rows of Windows Installer's own Registry table instead.
source "$(dirname "$0")/installer.sh"

for package in "$x64_package" "$x86_package"; do
    step "$(basename "$package")"
    msiinfo tables "$package" | sort >"$work/tables"
    tr '\n' ' ' <"$work/tables"
    echo
    if grep -qx SelfReg "$work/tables"; then
        fail "$(basename "$package") has a SelfReg table"
    fi
    grep -qx Registry "$work/tables" || fail "$(basename "$package") has no Registry table"
done

finish
