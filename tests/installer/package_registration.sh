#!/usr/bin/env bash
# Windows 11's first-level entry: the x64 package's custom actions run the installed
# lvpackage, which registers the sparse package once the files are in place and takes
# it back before they go: for every user of an install per machine, for the user alone
# of an install per user, and across a major upgrade. The prefix reports Windows 11;
# the package manager is first missing, as in any Wine, then the stand-in of
# tests/packageregistration, which records the calls that reach it. An uninstall rolled
# back after the package was taken back registers it again, and lvpackage's log is
# never written through a link planted at its name. (Wine rolls an install back with
# its files gone first, so the rollback of a registration is seen in package_tables
# alone.)
source "$(dirname "$0")/installer.sh"
fresh_prefix "$LV_WIN64_TEMPLATE"

readonly STANDIN_CLASSES=(Windows.Management.Deployment.PackageManager Windows.Management.Deployment.AddPackageOptions
                          Windows.Management.Deployment.StagePackageOptions Windows.Foundation.Uri)
calls=$work/deployment.log

# The build that Wine's RtlGetVersion reports, from the registry, in both views.
windows_build() {
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion' view
    for view in 64 32; do
        wine reg add "$key" /v CurrentVersion /d 6.3 /f /reg:$view >/dev/null &&
            wine reg add "$key" /v CurrentBuild /d "$1" /f /reg:$view >/dev/null &&
            wine reg add "$key" /v CurrentBuildNumber /d "$1" /f /reg:$view >/dev/null || fail "the Windows build"
    done
}
register_standin() {
    local class key
    for class in "${STANDIN_CLASSES[@]}"; do
        key="HKLM\\Software\\Microsoft\\WindowsRuntime\\ActivatableClassId\\$class"
        wine reg add "$key" /v DllPath /d "$(windows_path "$LV_X64_BUILD/bin/DeploymentStandIn.dll")" /f /reg:64 \
            >/dev/null && wine reg add "$key" /v ActivationType /t REG_DWORD /d 0 /f /reg:64 >/dev/null ||
            fail "the stand-in's class $class"
    done
}
# The package's family name for the publisher it is signed as: packages.sh always signs
# with the test certificate, "CN=Kestrane Software (test), O=Kestrane Software, C=US"
# (tests/packageregistration/Fixtures.h holds the same pair).
readonly family=KestraneSoftware.Lorvane.ShellMenu_fhcacy7dvhyb0
file_uri() { local path=${1//\\//}; printf 'file:///%s' "${path// /%20}"; }
# expect_calls WHAT LINE...: the stand-in recorded exactly these calls since the last.
expect_calls() {
    local what=$1
    shift
    printf '%s\n' "$@" >"$work/expected-calls"
    tr -d '\r' <"$calls" 2>/dev/null | grep -v '^FindProvisionedPackages$' >"$work/calls"
    expect_same "the package manager's calls $what" "$work/expected-calls" "$work/calls"
    rm -f "$calls"
}
# The log that lvpackage keeps: as the system in the package's log folder, as the user in
# the user's temporary folder; without the times its records start with.
user_log() { printf '%s\\Lorvane-package.log' "$(wine cmd /c echo %TEMP% | tr -d '\r')"; }
package_log() {
    cat "$(linux_path "$1")" 2>/dev/null | tr -d '\r' | sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} UTC //'
}
# expect_logged PATTERN: a line of lvpackage's log matches the extended regular expression.
expect_logged() {
    grep -qE -- "$1" "$work/package.log" || { fail "lvpackage's log: no line like '$1' in:"; sed 's/^/    /' "$work/package.log" >&2; }
}

package_uri=$(file_uri "$DEFAULT_FOLDER\\Lorvane.msix")
folder_uri=$(file_uri "$DEFAULT_FOLDER")
export LV_DEPLOYMENT_LOG=$(windows_path "$calls") LV_DEPLOYMENT_FAMILY=$family LV_DEPLOYMENT_VERSION=$version.0

step "Windows 11 without a package manager: the install and the uninstall succeed all the same"
windows_build 22631
expect_msiexec 0 /i "$x64_package"
expect_msiexec 0 /x "$x64_package"
package_log "$MACHINE_LOG" >"$work/package.log"
sed 's/^/   /' "$work/package.log"
expect_logged "^lvpackage register --all-users --log ${MACHINE_LOG//\\/\\\\}\$"
expect_logged '^lvpackage: this Windows has no package manager that registers packages with an external location'
expect_logged "^lvpackage unregister --all-users --log ${MACHINE_LOG//\\/\\\\}\$"

register_standin
step "Per machine: staged and provisioned for all users, then deprovisioned and removed"
expect_msiexec 0 /i "$x64_package"
expect_calls "at the install" "StagePackageByUriAsync|$package_uri|$folder_uri" "ProvisionPackageForAllUsersAsync|$family"
LV_DEPLOYMENT_REGISTERED=$DEFAULT_FOLDER expect_msiexec 0 /x "$x64_package"
expect_calls "at the uninstall" "DeprovisionPackageForAllUsersAsync|$family" "FindPackagesByPackageFamilyName|$family" \
    "RemovePackageWithOptionsAsync|${family%_*}_$version.0_neutral__${family##*_}|0x80000"

step "A major upgrade: the older version's package taken back, the new one registered"
expect_msiexec 0 /i "$older_package"
rm -f "$calls"
expect_msiexec 0 /i "$x64_package"
expect_calls "at the upgrade" "DeprovisionPackageForAllUsersAsync|$family" "FindPackagesByPackageFamilyName|$family" \
    "StagePackageByUriAsync|$package_uri|$folder_uri" "ProvisionPackageForAllUsersAsync|$family"

step "A failed registration is in lvpackage's log, and the install succeeds"
LV_DEPLOYMENT_FAIL=StagePackageByUriAsync LV_DEPLOYMENT_ERROR_CODE=800B0109 \
    LV_DEPLOYMENT_ERROR_TEXT="The root certificate is not trusted." expect_msiexec 0 /i "$x64_package" REINSTALL=ALL
package_log "$MACHINE_LOG" >"$work/package.log"
expect_logged '^lvpackage: StagePackageByUriAsync failed \(status Error, error code 0x800B0109'
expect_logged '^  ErrorText: The root certificate is not trusted\.$'
grep -a 'RegisterPackageForMachine' "$work/msiexec-$msi_runs.log" | tr -d '\r' | sed 's/^/   installer log: /' | tail -n 3
grep -aq 'RegisterPackageForMachine' "$work/msiexec-$msi_runs.log" || fail "the installer's log does not name the action"

expect_msiexec 0 /x "$x64_package"
rm -f "$calls"

step "An uninstall that fails after the package was taken back registers it again"
failing=$work/failing.msi
cp "$x64_package" "$failing"
msibuild "$failing" -q "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES
    ('FailAfterUnregistering', 1058, 'TARGETDIR', '\"[SystemFolder]cmd.exe\" /c exit 1')" \
    -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES
    ('FailAfterUnregistering', 'REMOVE~=\"ALL\"', 3495)" || fail "the failing package"
expect_msiexec 0 /i "$failing"
rm -f "$calls"
step "msiexec /x $(basename "$failing") /qn: fails"
LV_DEPLOYMENT_REGISTERED=$DEFAULT_FOLDER wine msiexec /x "$(windows_path "$failing")" /qn && fail "the uninstall succeeded"
expect_calls "at the failed uninstall" "DeprovisionPackageForAllUsersAsync|$family" "FindPackagesByPackageFamilyName|$family" \
    "RemovePackageWithOptionsAsync|${family%_*}_$version.0_neutral__${family##*_}|0x80000" \
    "StagePackageByUriAsync|$package_uri|$folder_uri" "ProvisionPackageForAllUsersAsync|$family"
expect_msiexec 0 /x "$x64_package"
rm -f "$calls"

step "The system writes its log through no link, in the old place or the new one"
target=$work/target.log
printf 'not the log\n' >"$target"
mkdir -p "$(dirname "$(linux_path "$MACHINE_LOG")")"
ln -sf "$target" "$(linux_path "$MACHINE_LOG")" || fail "the link at the log's place"
old_place=$(user_log)
ln -sf "$work/made-through-a-link.log" "$(linux_path "$old_place")" || fail "the link at the old log's place"
expect_msiexec 0 /i "$x64_package"
expect_calls "with links at the log's places" "StagePackageByUriAsync|$package_uri|$folder_uri" \
    "ProvisionPackageForAllUsersAsync|$family"
expect_equal "the file the link at the log's place leads to" "not the log" "$(cat "$target")"
[ ! -e "$work/made-through-a-link.log" ] || fail "the install made a file through the link at the old log's place"
ln -sf "$work/made-through-a-link.log" "$(linux_path "$MACHINE_LOG")" || fail "the dangling link at the log's place"
expect_msiexec 0 /x "$x64_package"
[ ! -e "$work/made-through-a-link.log" ] || fail "the uninstall made a file through the link at the log's place"
rm -f "$calls" "$(linux_path "$MACHINE_LOG")" "$(linux_path "$old_place")"

step "Per user: added for the user alone, then removed; the log in the user's temporary folder, never through a link"
user_folder_uri=$(file_uri "$(user_programs)")
expect_msiexec 0 /i "$x64_package" ALLUSERS=
expect_calls "at the install per user" "AddPackageByUriAsync|$(file_uri "$(user_programs)\\Lorvane.msix")|$user_folder_uri"
package_log "$(user_log)" >"$work/package.log"
expect_logged "^lvpackage register --log $(user_log | sed 's/\\/\\\\/g')\$"
ln -sf "$target" "$(linux_path "$(user_log)")" || fail "the link at the user's log"
expect_msiexec 0 /x "$x64_package" ALLUSERS=
tr -d '\r' <"$calls" >"$work/calls"
grep -qxE "FindPackagesByUserSecurityIdPackageFamilyName\|S-1-5-[-0-9]+\|$family" "$work/calls" ||
    fail "the uninstall per user does not look for the user's package: $(cat "$work/calls")"
expect_equal "the file the link at the user's log leads to" "not the log" "$(cat "$target")"

finish
