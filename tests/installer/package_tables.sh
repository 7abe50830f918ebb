#!/usr/bin/env bash
# What the packages hold, as msiinfo lists it: no self-registration, the registry
# rows of Windows Installer's own Registry table instead; and in the x64 package the
# custom actions that register Windows 11's sparse package through the installed
# lvpackage, deferred, each in its own place and on its own condition, with the rollback
# actions that undo them and the log folder of those that run as the system.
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
# without impersonation for the install per machine, which runs as the system; + 0x100
# for the rollback actions, which run only when the script is rolled back. Each undoes
# the action it stands before: a registration by unregistering, an unregistration by
# registering again. The system's log is in the package's own folder, the user's in the
# user's temporary folder.
readonly MACHINE_LOG_OPTION='--log "[PackageLogFolder]Lorvane-package.log"'
readonly USER_LOG_OPTION='--log "[TempFolder]Lorvane-package.log"'
step "$(basename "$x64_package"): the package's custom actions"
msi_table "$x64_package" CustomAction | grep PackageFor | sort >"$work/actions"
cat >"$work/expected-actions" <<ACTIONS
RegisterPackageForMachine	3154	X64LvpackageFile	register --all-users $MACHINE_LOG_OPTION	
RegisterPackageForUser	1106	X64LvpackageFile	register $USER_LOG_OPTION	
RollBackRegisterPackageForMachine	3410	X64LvpackageFile	unregister --all-users $MACHINE_LOG_OPTION	
RollBackRegisterPackageForUser	1362	X64LvpackageFile	unregister $USER_LOG_OPTION	
RollBackUnregisterPackageForMachine	3410	X64LvpackageFile	register --all-users $MACHINE_LOG_OPTION	
RollBackUnregisterPackageForUser	1362	X64LvpackageFile	register $USER_LOG_OPTION	
UnregisterPackageForMachine	3154	X64LvpackageFile	unregister --all-users $MACHINE_LOG_OPTION	
UnregisterPackageForUser	1106	X64LvpackageFile	unregister $USER_LOG_OPTION	
ACTIONS
expect_same "the custom actions" "$work/expected-actions" "$work/actions"

# Registered after the files are installed, taken back before they are removed; both
# inside the script that InstallInitialize and InstallFinalize enclose, each with its
# rollback action before it, with none but the package's actions between them. A rolled-back repair keeps
# the package it found: only a first install takes it back.
msi_table "$x64_package" InstallExecuteSequence >"$work/sequence"
sequence_of() { awk -F '\t' -v action="$1" '$1 == action { print $3 }' "$work/sequence"; }
condition_of() { awk -F '\t' -v action="$1" '$1 == action { print $2 }' "$work/sequence"; }
for action in RegisterPackageForMachine RegisterPackageForUser UnregisterPackageForMachine UnregisterPackageForUser; do
    at=$(sequence_of "$action")
    rollback_at=$(sequence_of "RollBack$action")
    echo "   $action at $at: $(condition_of "$action"); its rollback at $rollback_at: $(condition_of "RollBack$action")"
    [ -n "$at" ] && [ "$at" -gt "$(sequence_of InstallInitialize)" ] && [ "$at" -lt "$(sequence_of InstallFinalize)" ] ||
        fail "$action is not between InstallInitialize and InstallFinalize"
    case $action in
    Register*) [ "$rollback_at" -gt "$(sequence_of InstallFiles)" ] || fail "RollBack$action runs before InstallFiles"
               expected_condition="$(condition_of "$action") AND NOT Installed" ;;
    Unregister*) [ "$at" -lt "$(sequence_of RemoveFiles)" ] || fail "$action runs after RemoveFiles"
                 expected_condition=$(condition_of "$action") ;;
    esac
    [ -n "$rollback_at" ] && [ "$rollback_at" -lt "$at" ] &&
        [ -z "$(awk -F '\t' -v from="$rollback_at" -v to="$at" '$3 > from && $3 < to && $1 !~ /PackageFor/' \
            "$work/sequence")" ] || fail "another action comes between RollBack$action and $action"
    expect_equal "the condition of RollBack$action" "$expected_condition" "$(condition_of "RollBack$action")"
done
expect_equal "the condition of RegisterPackageForMachine" 'VersionNT >= 603 AND NOT PERUSERINSTALL AND NOT REMOVE~="ALL"' \
    "$(condition_of RegisterPackageForMachine)"
expect_equal "the condition of RegisterPackageForUser" 'VersionNT >= 603 AND PERUSERINSTALL AND NOT REMOVE~="ALL"' \
    "$(condition_of RegisterPackageForUser)"
expect_equal "the condition of UnregisterPackageForMachine" 'VersionNT >= 603 AND NOT PERUSERINSTALL AND REMOVE~="ALL"' \
    "$(condition_of UnregisterPackageForMachine)"
expect_equal "the condition of UnregisterPackageForUser" 'VersionNT >= 603 AND PERUSERINSTALL AND REMOVE~="ALL"' \
    "$(condition_of UnregisterPackageForUser)"

# The system's log folder, and the folders above it, only for the install per machine;
# the folder's own access list: the system and Administrators change it, Users read
# it, nothing is inherited from the folder above, and the system owns it.
step "$(basename "$x64_package"): the log folder of the system's actions"
msi_table "$x64_package" Directory | awk -F '\t' '$1 == "PackageLogFolder" { print $2 "\t" $3 }' \
    >"$work/log-folder"
expect_equal "the log folder" "$(printf 'DataFolder\tLogs')" "$(cat "$work/log-folder")"
msi_table "$x64_package" CreateFolder | grep PackageLogFolder >"$work/created"
expect_equal "the log folder's creation" "$(printf 'PackageLogFolder\tPackageLogFolder')" "$(cat "$work/created")"
msi_table "$x64_package" Component |
    awk -F '\t' '$3 ~ /^(PackageLogFolder|DataFolder|DataManufacturerFolder)$/ { print $1 "\t" $5 }' | sort >"$work/conditions"
cat >"$work/expected-conditions" <<'CONDITIONS'
DataFolder	NOT PERUSERINSTALL
DataManufacturerFolder	NOT PERUSERINSTALL
PackageLogFolder	NOT PERUSERINSTALL
CONDITIONS
expect_same "the log folder's components" "$work/expected-conditions" "$work/conditions"
msi_table "$x64_package" MsiLockPermissionsEx | tail -n +4 >"$work/locks"
printf 'PackageLogFolder\tPackageLogFolder\tCreateFolder\t%s\tNOT PERUSERINSTALL\n' \
    'O:SYG:SYD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FRFX;;;BU)' >"$work/expected-locks"
expect_same "the log folder's access list" "$work/expected-locks" "$work/locks"
if msiinfo tables "$x64_package" | grep -qx LockPermissions; then
    fail "the package has a LockPermissions table beside MsiLockPermissionsEx"
fi

# Whether the install is per user is known before anything chooses by it; the
# folder's custom actions act on AppSearch's findings: after it, before
# LaunchConditions, in the order each overrides the one before.
for package in "$x64_package" "$x86_package"; do
    msi_table "$package" InstallExecuteSequence >"$work/sequence"
    order=$(sort -t$'\t' -k3 -n "$work/sequence" | cut -f1 |
        grep -xE 'MarkInstallPerUser|AppSearch|FolderForUser|FolderFromLorvane(32|64)|FolderChosenFor(Machine|User)|RepairWhenInstalled|LaunchConditions' |
        tr '\n' ' ')
    expected="MarkInstallPerUser AppSearch FolderForUser FolderFromLorvane32 $([ "$package" = "$x64_package" ] && echo 'FolderFromLorvane64 ')"
    expected+="FolderChosenForMachine FolderChosenForUser RepairWhenInstalled LaunchConditions "
    expect_equal "$(basename "$package"): the folder's actions in the sequence" "$expected" "$order"
done

step "$(basename "$x86_package"): no package, so no such actions, nor their log folder"
if msi_table "$x86_package" CustomAction | grep -q PackageFor; then
    fail "the x86 package has the package's custom actions"
fi
if msiinfo tables "$x86_package" | grep -qx MsiLockPermissionsEx; then
    fail "the x86 package has an access list for a log folder"
fi

finish
