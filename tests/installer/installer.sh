# Sourced by every installer case. A case works in a fresh copy of a template Wine
# prefix and judges what really happened there: the files on drive C:, the registry
# as the prefix stores it, what regsvr32 writes, what a host activates.
# CTest sets LV_SOURCE, LV_PACKAGES, LV_X64_BUILD, LV_X86_BUILD, LV_WIN64_TEMPLATE
# and LV_WIN32_TEMPLATE.
set -uo pipefail

readonly CLSID='{D4EEC6E1-3281-4FB4-9E54-DE322B2B30DE}'
readonly HANDLER_NAME='Lorvane Context Menu Handler'
readonly PRODUCT_TITLE='Lorvane Dynamic Shell Menu'
readonly LORVANE_KEY='HKLM\SOFTWARE\Kestrane Software\Lorvane'
readonly DEFAULT_FOLDER='C:\Program Files\Kestrane Software\Lorvane'

# The packages that packages.sh built, the signed files they install, laid out as
# the installation folder holds them, and those of the older packages.
x64_package=$(echo "$LV_PACKAGES"/current/LVShellExt-*-x64.msi)
x86_package=$(echo "$LV_PACKAGES"/current/LVShellExt-*-x86.msi)
older_package=$(echo "$LV_PACKAGES"/older/LVShellExt-*-x64.msi)
signed_files=$LV_PACKAGES/work/files
older_files=$LV_PACKAGES/older-files
version=${x64_package##*LVShellExt-}
version=${version%-x64.msi}
msi_install=$LV_X86_BUILD/bin/msi_install.exe

# Beside the templates, so that a case's prefix can share their libraries.
work=$(mktemp -d "$LV_WIN64_TEMPLATE.run.XXXXXX") || exit 1
trap 'WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
failures=0

step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}
# msi_table PACKAGE TABLE: the table as msiinfo exports it, three header lines and then
# a line a row, fields split by tabs.
msi_table() { msiinfo export "$1" "$2" | tr -d '\r'; }

# fresh_prefix TEMPLATE: the case's machine, a fresh copy of LV_WIN64_TEMPLATE or
# LV_WIN32_TEMPLATE in $WINEPREFIX (see machine_in_use).
fresh_prefix() {
    template=$1
    machine_in_use "$work/prefix"
}
# machine_in_use DIR: a copy of the template, started once, so that Wine's own changes
# at the first start are made before a case looks, with a file to right-click,
# C:\Work\notes.txt. As on any Windows in use, another program's handler and
# approval are there already, in both views: in a fresh prefix these keys are empty,
# and Wine's uninstall removes every key that it leaves empty.
machine_in_use() {
    "$LV_SOURCE/tools/wine-prefix-copy.sh" "$template" "$1" || exit 1
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    drive_c=$WINEPREFIX/drive_c
    mkdir -p "$drive_c/Work" && echo text >"$drive_c/Work/notes.txt"
    cat >"$work/other-program.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CLASSES_ROOT\*\shellex\ContextMenuHandlers\OtherProgram]
@="{0D1E2F30-4152-6374-8596-A7B8C9DAEBFC}"

[HKEY_CURRENT_USER\Software\Classes\*\shellex\ContextMenuHandlers\OtherProgram]
@="{0D1E2F30-4152-6374-8596-A7B8C9DAEBFC}"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Shell Extensions\Approved]
"{0D1E2F30-4152-6374-8596-A7B8C9DAEBFC}"="Other program's handler"
REG
    wine reg import "$(windows_path "$work/other-program.reg")" $(view_of x64) >/dev/null 2>&1 ||
        fail "the other program's entries"
    if [ -n "$(view_of x86)" ]; then
        wine reg import "$(windows_path "$work/other-program.reg")" $(view_of x86) >/dev/null 2>&1 ||
            fail "the other program's entries in the 32-bit view"
    fi
}
# The user's folders, as Windows paths.
user_folder() { printf 'C:\\users\\%s' "$(ls "$drive_c/users" | grep -vx Public)"; }
user_programs() { printf '%s\\AppData\\Local\\Programs\\Kestrane Software\\Lorvane' "$(user_folder)"; }

# Z:\ maps the Linux root; C:\ is the prefix's drive_c.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
linux_path() {
    local rest=${1#C:\\}
    printf '%s/%s' "$drive_c" "${rest//\\//}"
}
# A Windows path as the registry files spell it inside a value.
reg_text() { printf '%s' "${1//\\/\\\\}"; }

# expect_msiexec RESULT ACTION PACKAGE [PROPERTY=VALUE...]: runs msiexec without
# user interface and checks the installer's result, which comes back cut to a byte
# (1603 as 67); shows the end of the installer's log when it is not RESULT.
msi_runs=0
expect_msiexec() {
    local expected=$1 action=$2 package=$3 log status
    shift 3
    msi_runs=$((msi_runs + 1))
    log=$work/msiexec-$msi_runs.log
    step "msiexec $action $(basename "$package") /qn $*"
    wine msiexec "$action" "$(windows_path "$package")" /qn /l*v "$(windows_path "$log")" "$@"
    status=$?
    if [ "$status" -ne $((expected & 255)) ]; then
        fail "msiexec $action $(basename "$package"): result $status, not $expected cut to a byte"
        tail -n 20 "$log" 2>/dev/null | sed 's/^/    /' >&2
    fi
}
# The install as a double-click starts it, with the installer's full user interface:
# prints and keeps in $work/shown each box that opened and the installer's result.
install_with_ui() {
    wine "$msi_install" "$(windows_path "$1")" | tr -d '\r' >"$work/shown"
    sed 's/^/   /' "$work/shown"
}
# A box with this text opened in install_with_ui.
expect_box() {
    sed -n 's/^box: [^:]*: //p' "$work/shown" | grep -qxF -- "$1" || fail "no box says: $1"
}

# The registry below HKLM\Software (HKCR included) and HKCU\Software, in both
# views, one sorted line per key and per value, read from the prefix's registry
# files, which wineserver writes out when it is stopped:
#   HKLM\Software\Classes\Wow6432Node\CLSID\{...}           a key of the 32-bit view
#   HKLM\Software\Classes\CLSID\{...}: @="Name"               a value, as the file holds it
# The files name a key only where it holds values or nothing, so every key's
# parents are listed as well.
registry() {
    wineserver -k
    {
        registry_lines HKLM "$WINEPREFIX/system.reg"
        registry_lines HKCU "$WINEPREFIX/user.reg"
    } | with_keys | LC_ALL=C sort -u
}
registry_lines() {
    awk -v hive="$1" '
        /^\[/ {
            key = $0
            sub(/\][^\]]*$/, "", key)
            key = substr(key, 2)
            gsub(/\\\\/, "\\", key)
            keep = key == "Software" || index(key, "Software\\") == 1
            if (keep) print hive "\\" key
            pending = ""
            next
        }
        !keep || /^#/ || /^$/ { next }
        {
            line = $0
            if (pending != "") { sub(/^ +/, "", line); line = pending line }
            if (line ~ /\\$/) { pending = substr(line, 1, length(line) - 1); next }
            pending = ""
            print hive "\\" key ": " line
        }' "$2"
}
# Value lines with the lines of their keys and of all the keys above, as registry
# lists them.
with_keys() {
    awk '{
        key = $0
        if (index(key, ": ")) key = substr(key, 1, index(key, ": ") - 1)
        parts = split(key, names, "\\")
        path = names[1]
        for (i = 2; i <= parts; i++) print (path = path "\\" names[i])
        print
    }'
}
# Drops what Windows Installer keeps about the products it manages.
without_installer_records() {
    grep -Ev '^HK(LM|CU)\\Software\\(Classes\\Installer|Microsoft\\Installer|Microsoft\\Windows\\CurrentVersion\\(Installer|Uninstall\\\{))'
}
# Lines of SECOND that FIRST lacks.
added() { LC_ALL=C comm -13 "$1" "$2"; }
union() { LC_ALL=C sort -u "$@"; }

# Every file and folder of drive C: but where Windows Installer keeps its caches:
# Windows' own folder, and each user's Microsoft\Installer, where an install per user
# keeps the icon that Add or Remove Programs shows.
files() {
    (cd "$drive_c" && find . \( -path ./windows -o -path './users/*/AppData/Roaming/Microsoft/Installer' \) -prune \
        -o -print | LC_ALL=C sort)
}

# snapshot NAME: the registry, without the installer's records, and the files, kept as
# $work/NAME.registry and $work/NAME.files.
snapshot() {
    registry | without_installer_records >"$work/$1.registry"
    files >"$work/$1.files"
}
# The files and folders added since snapshot NAME.
new_files() { files | added "$work/$1.files" -; }
# expect_as_in NAME WHEN: the registry and the files are as snapshot NAME kept them.
expect_as_in() {
    snapshot now
    expect_same "the registry $2" "$work/$1.registry" "$work/now.registry"
    expect_same "the files $2" "$work/$1.files" "$work/now.files"
}
# What a package for ARCHES puts below the folder FOLDER (given as files lists it), in
# files' order: each DLL with its lvmenu, and with the x64 DLL the Windows 11 package
# and lvpackage, which registers it.
package_files() {
    local folder=$1 arch
    shift
    if [ "$1" = x64 ]; then
        echo "$folder/Lorvane.msix"
    fi
    for arch in "$@"; do
        echo "$folder/$arch"
        echo "$folder/$arch/LVShellExt.dll"
        echo "$folder/$arch/lvmenu.exe"
        if [ "$arch" = x64 ]; then
            echo "$folder/$arch/lvpackage.exe"
        fi
    done
}
# The folder of lvpackage's log that the x64 package makes per machine, and the folders
# above it, as files lists them; the log in it, as a Windows path.
readonly MACHINE_LOG='C:\ProgramData\Kestrane Software\Lorvane Dynamic Shell Menu\Logs\Lorvane-package.log'
machine_log_folders() {
    local folder=./ProgramData name
    for name in 'Kestrane Software' 'Lorvane Dynamic Shell Menu' Logs; do
        folder=$folder/$name
        echo "$folder"
    done
}
# What the install per user for ARCHES adds to drive C:: the user's programs folder
# and the folders in it, with the DLLs.
user_package_files() {
    local folder
    folder=$(user_programs)
    folder=./${folder#C:\\}
    folder=${folder//\\//}
    echo "${folder%/Kestrane Software/Lorvane}"
    echo "${folder%/Lorvane}"
    echo "$folder"
    package_files "$folder" "$@"
}
# The version of every product that Windows Installer lists under our name, a line each.
installed_versions() {
    registry | awk -v title="$PRODUCT_TITLE" '
        BEGIN { uninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" }
        index($0, uninstall) == 1 {
            split(substr($0, length(uninstall) + 1), part, ": ")
            if (part[2] == "\"DisplayName\"=\"" title "\"") ours[part[1]] = 1
            if (part[2] ~ /^"DisplayVersion"=/) shown[part[1]] = substr(part[2], 19, length(part[2]) - 19)
        }
        END { for (code in ours) print shown[code] }'
}

expect_same() {
    local what=$1 expected=$2 actual=$3
    if ! diff -u "$expected" "$actual" >"$work/diff"; then
        fail "$what (- expected, + actual):"
        sed 's/^/    /' "$work/diff" >&2
    fi
}
expect_equal() {
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}
expect_line() {
    grep -qxF -- "$3" "$2" || { fail "$1: no line '$3' in:"; sed 's/^/    /' "$2" >&2; }
}
expect_same_file() {
    cmp -s "$2" "$3" || fail "$1: $3 is not $2"
}

# The registry line of the record of FOLDER that the package keeps, below HIVE (HKLM
# for the install per machine, HKCU per user).
folder_record() {
    echo "$1\\Software\\Kestrane Software\\$PRODUCT_TITLE: \"InstallFolder\"=\"$(reg_text "$2")\\\\\""
}
# expected_registry HIVE FOLDER BEFORE REGISTERED: the registry lines of BEFORE (a
# snapshot's file) with what the registration by hand wrote (the file REGISTERED)
# and the record of FOLDER, below HIVE.
expected_registry() {
    folder_record "$1" "$2" | with_keys | union "$3" "$4" -
}
# regsvr32 of the prefix for a DLL of ARCH (x86 or x64).
regsvr32_for() {
    if [ "$1" = x86 ] && [ -d "$drive_c/windows/syswow64" ]; then
        echo 'C:\windows\syswow64\regsvr32.exe'
    else
        echo 'C:\windows\system32\regsvr32.exe'
    fi
}
# reg's switch for the view of a DLL of ARCH, on 64-bit Windows; x64's is the view of
# the prefix's own architecture on either.
view_of() {
    if [ -d "$drive_c/windows/syswow64" ]; then
        [ "$1" = x64 ] && echo /reg:64 || echo /reg:32
    fi
}
built_dll() { echo "$signed_files/$1/LVShellExt.dll"; }
# expect_built_dlls FOLDER ARCH...: the installed FOLDER\ARCH\LVShellExt.dll are the
# release's signed DLLs.
expect_built_dlls() {
    local folder=$1 arch
    shift
    for arch in "$@"; do
        expect_same_file "the $arch DLL" "$(built_dll "$arch")" "$(linux_path "$folder\\$arch\\LVShellExt.dll")"
    done
}

# registered_by_hand [--user] FOLDER ARCH...: the lines that the registration by hand
# of docs/Install.md adds, in every view, for the built DLLs placed at
# FOLDER\ARCH\LVShellExt.dll, as the package places them, in a twin of the case's fresh
# prefix: regsvr32 (with /n /i:user for --user) of each DLL, and the build's
# LVShellExt-ShellEntries.reg imported in that DLL's view (for --user, the same entries
# below HKCU, as the package writes them per user).
registered_by_hand() (
    switches=/s
    entries=$LV_X64_BUILD/LVShellExt-ShellEntries.reg
    if [ "$1" = --user ]; then
        switches="/s /n /i:user"
        sed -e 's/^\[HKEY_CLASSES_ROOT\\/[HKEY_CURRENT_USER\\Software\\Classes\\/' \
            -e 's/^\[HKEY_LOCAL_MACHINE\\/[HKEY_CURRENT_USER\\/' "$entries" >"$work/user-entries.reg"
        entries=$work/user-entries.reg
        shift
    fi
    folder=$1
    shift
    machine_in_use "$work/twin"
    registry >"$work/by-hand-before"
    status=0
    for arch in "$@"; do
        mkdir -p "$(linux_path "$folder\\$arch")"
        cp "$(built_dll "$arch")" "$(linux_path "$folder\\$arch\\LVShellExt.dll")"
        wine "$(regsvr32_for "$arch")" $switches "$folder\\$arch\\LVShellExt.dll" || status=1
        wine reg import "$(windows_path "$entries")" $(view_of "$arch") >/dev/null 2>&1 || status=1
    done
    registry >"$work/by-hand-after"
    added "$work/by-hand-before" "$work/by-hand-after"
    rm -rf "$WINEPREFIX"
    exit $status
)

# InstallLocation as Lorvane's installer writes it, in one view (32 or 64).
set_install_location() {
    wine reg add "$LORVANE_KEY" /v InstallLocation /d "$2" /f "/reg:$1" >/dev/null || fail "InstallLocation"
}
# Lorvane as its installer leaves it: its program in FOLDER, and InstallLocation
# naming FOLDER in the given views.
plant_lorvane() {
    local folder=$1 view
    shift
    mkdir -p "$(linux_path "$folder")"
    cp "$LV_X64_BUILD/bin/Lorvane.exe" "$(linux_path "$folder")/"
    for view in "$@"; do
        set_install_location "$view" "$folder\\"
    done
}

# A definition file at PATH (a Windows path) whose one entry shows where a menu came from.
write_definitions() {
    mkdir -p "$(dirname "$(linux_path "$1")")"
    cat >"$(linux_path "$1")" <<'XML'
<menu>
  <menuItem>
    <name>Installed definitions</name>
    <target>installed</target>
  </menuItem>
</menu>
XML
}

# expect_activation ARCH HOW DLL DEFINITIONS: lvmenu show of the ARCH build plays the
# shell for C:\Work\notes.txt and creates the registered handler. HOW is its line
# about the activation, DLL the module the handler runs from, DEFINITIONS the file
# the menu came from, with the entry of write_definitions.
expect_activation() {
    local arch=$1 build
    build=$([ "$arch" = x64 ] && echo "$LV_X64_BUILD" || echo "$LV_X86_BUILD")
    wine "$build/bin/lvmenu.exe" show 'C:\Work\notes.txt' 2>&1 | tr -d '\r' >"$work/shown-$arch"
    expect_equal "lvmenu show's exit status ($arch)" 0 "${PIPESTATUS[0]}"
    expect_line "the $arch host" "$work/shown-$arch" "$2"
    expect_line "the $arch host" "$work/shown-$arch" "  its code runs from $3"
    expect_line "the $arch host" "$work/shown-$arch" "Definition file: $4"
    expect_line "the $arch host" "$work/shown-$arch" '    0         0       1       "Installed definitions"'
}
