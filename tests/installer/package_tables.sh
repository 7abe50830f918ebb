#!/usr/bin/env bash
# What the packages hold, as msiinfo lists it: no self-registration, the registry
# rows of Windows Installer's own Registry table instead; and in the x64 package the
# custom actions that register Windows 11's sparse package through the installed
# lvmenu, deferred, each in its own place and on its own condition.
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

# Type 18 (an installed program) + 0x400 deferred + 0x40 its result ignored, + 0x800
# without impersonation for the install per machine, which runs as the system.
readonly LOG='--log "[TempFolder]Lorvane-package.log"'
step "$(basename "$x64_package"): the package's custom actions"
msiinfo export "$x64_package" CustomAction | tr -d '\r' | grep PackageFor | sort >"$work/actions"
cat >"$work/expected-actions" <<ACTIONS
RegisterPackageForMachine	3154	X64LvmenuFile	package register --all-users $LOG	
RegisterPackageForUser	1106	X64LvmenuFile	package register $LOG	
UnregisterPackageForMachine	3154	X64LvmenuFile	package unregister --all-users $LOG	
UnregisterPackageForUser	1106	X64LvmenuFile	package unregister $LOG	
ACTIONS
expect_same "the custom actions" "$work/expected-actions" "$work/actions"

# Registered after the files are installed, taken back before they are removed; both
# inside the script that InstallInitialize and InstallFinalize enclose.
msiinfo export "$x64_package" InstallExecuteSequence | tr -d '\r' >"$work/sequence"
sequence_of() { awk -F '\t' -v action="$1" '$1 == action { print $3 }' "$work/sequence"; }
condition_of() { awk -F '\t' -v action="$1" '$1 == action { print $2 }' "$work/sequence"; }
for action in RegisterPackageForMachine RegisterPackageForUser UnregisterPackageForMachine UnregisterPackageForUser; do
    at=$(sequence_of "$action")
    echo "   $action at $at: $(condition_of "$action")"
    [ -n "$at" ] && [ "$at" -gt "$(sequence_of InstallInitialize)" ] && [ "$at" -lt "$(sequence_of InstallFinalize)" ] ||
        fail "$action is not between InstallInitialize and InstallFinalize"
    case $action in
    Register*) [ "$at" -gt "$(sequence_of InstallFiles)" ] || fail "$action runs before InstallFiles" ;;
    Unregister*) [ "$at" -lt "$(sequence_of RemoveFiles)" ] || fail "$action runs after RemoveFiles" ;;
    esac
done
expect_equal "the condition of RegisterPackageForMachine" 'VersionNT >= 603 AND NOT PERUSERINSTALL AND NOT REMOVE~="ALL"' \
    "$(condition_of RegisterPackageForMachine)"
expect_equal "the condition of RegisterPackageForUser" 'VersionNT >= 603 AND PERUSERINSTALL AND NOT REMOVE~="ALL"' \
    "$(condition_of RegisterPackageForUser)"
expect_equal "the condition of UnregisterPackageForMachine" 'VersionNT >= 603 AND NOT PERUSERINSTALL AND REMOVE~="ALL"' \
    "$(condition_of UnregisterPackageForMachine)"
expect_equal "the condition of UnregisterPackageForUser" 'VersionNT >= 603 AND PERUSERINSTALL AND REMOVE~="ALL"' \
    "$(condition_of UnregisterPackageForUser)"

# Whether the install is per user is known before anything chooses by it; the
# folder's custom actions act on AppSearch's findings: after it, before
# LaunchConditions, in the order each overrides the one before.
for package in "$x64_package" "$x86_package"; do
    msiinfo export "$package" InstallExecuteSequence | tr -d '\r' >"$work/sequence"
    order=$(sort -t$'\t' -k3 -n "$work/sequence" | cut -f1 |
        grep -xE 'MarkInstallPerUser|AppSearch|FolderForUser|FolderFromLorvane(32|64)|FolderChosenFor(Machine|User)|RepairWhenInstalled|LaunchConditions' |
        tr '\n' ' ')
    expected="MarkInstallPerUser AppSearch FolderForUser FolderFromLorvane32 $([ "$package" = "$x64_package" ] && echo 'FolderFromLorvane64 ')"
    expected+="FolderChosenForMachine FolderChosenForUser RepairWhenInstalled LaunchConditions "
    expect_equal "$(basename "$package"): the folder's actions in the sequence" "$expected" "$order"
done

step "$(basename "$x86_package"): no package, so no such actions"
if msiinfo export "$x86_package" CustomAction | grep -q PackageFor; then
    fail "the x86 package has the package's custom actions"
fi

finish
