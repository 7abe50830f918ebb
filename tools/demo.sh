#!/usr/bin/env bash
# The demo: a fresh Wine prefix plays a Windows machine where Lorvane is installed,
# the shell extension is installed with its package, and lvmenu plays Explorer.
#   demo.sh BUILD_DIR PACKAGE BUILD_DIR_64
#     BUILD_DIR holds bin/ with the stand-in Lorvane.exe; PACKAGE is the x64 .msi;
#     BUILD_DIR_64 holds the 64-bit bin/, whose lvmenu plays the 64-bit Explorer of a
#     64-bit machine throughout
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
package=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
build64=$(cd "$3" && pwd)
demo=$root/build/demo

export WINEPREFIX=$demo/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Headings in bold on a terminal, plain in a log.
bold="" plain=""
[ -t 1 ] && bold=$'\033[1m' plain=$'\033[0m'
step() { printf '\n%s== %s%s\n' "$bold" "$*" "$plain"; }
note() { printf '   %s\n' "$*"; }
# The 64-bit lvmenu: a 32-bit one would see the 32-bit registry view and DLL, which
# the 64-bit Explorer of this machine never loads.
lvmenu() {
    printf '\n%s$ x64\\lvmenu %s%s\n' "$bold" "$*" "$plain"
    wine "$build64/bin/lvmenu.exe" "$@"
}

# Prints each request that the stand-in Lorvane.exe recorded: its command line and
# the file list that came with it (both UTF-16LE in the log).
show_requests() {
    local log=$1 offset=0 size header tag units bytes
    size=$(stat -c %s "$log")
    while [ "$offset" -lt "$size" ]; do
        header=$(tail -c +$((offset + 1)) "$log" | head -n 1 | tr -d '\r')
        read -r tag units bytes <<<"$header"
        [ "$tag" = LVREQ ] || { note "unreadable record at byte $offset"; return; }
        offset=$((offset + ${#header} + 2))
        printf '   command line: '
        tail -c +$((offset + 1)) "$log" | head -c $((units * 2)) | iconv -f UTF-16LE -t UTF-8
        echo
        offset=$((offset + units * 2))
        if [ "$bytes" -ge 0 ]; then
            note "file list:"
            tail -c +$((offset + 1)) "$log" | head -c "$bytes" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r' |
                sed 's/^/     /'
            offset=$((offset + bytes))
        fi
    done
}

step "A fresh Windows machine in a Wine prefix: $WINEPREFIX"
[ -d "$demo" ] && wineserver -k >/dev/null 2>&1 || true
rm -rf "$demo"
mkdir -p "$demo"
"$root/tools/wine-prefix.sh" "$WINEPREFIX"
drive_c=$WINEPREFIX/drive_c

step "Installing Lorvane: C:\\Program Files\\Kestrane Software\\Lorvane"
install=$drive_c/Program\ Files/Kestrane\ Software/Lorvane
mkdir -p "$install"
cp "$build/bin/Lorvane.exe" "$root/examples/ShellMenu.xml" "$install/"
note "Lorvane.exe      a stand-in for the main application: it records every request it gets"
note "ShellMenu.xml    the menu definitions, from examples/ShellMenu.xml"
# Lorvane's installer, a 32-bit program, writes the 32-bit view, where both DLLs and
# the shell extension's package find it.
wine reg add 'HKLM\SOFTWARE\Kestrane Software\Lorvane' /v InstallLocation \
    /d 'C:\Program Files\Kestrane Software\Lorvane\' /f /reg:32 >/dev/null
note "InstallLocation written to HKLM\\SOFTWARE\\WOW6432Node\\Kestrane Software\\Lorvane"

step "Installing the shell extension: msiexec /i $(basename "$package") /qn"
if wine msiexec /i "Z:${package//\//\\}" /qn; then
    (cd "$install" && find x64 x86 -type f | sed 's/^/   /')
    note "the two DLLs below Lorvane's folder, each registered in its own registry view and"
    note "entered for files, folders and drives"
else
    note "msiexec failed with exit status $?"
    exit 1
fi

step "Is there a Lorvane entry at all? lvmenu doctor"
if lvmenu doctor; then
    note "(every link holds: lvmenu doctor exits with status 0)"
else
    note "lvmenu doctor found a problem; exit status $?"
    exit 1
fi

step "Some files to right-click: C:\\Demo"
mkdir -p "$drive_c/Demo/Projects"
for name in holiday.jpg beach.jpg report.docx notes.txt; do
    echo "sample" >"$drive_c/Demo/$name"
done
(cd "$drive_c/Demo" && ls -p | sed 's/^/   /')

step "The menu definitions in use"
sed -n '/<menu>/,$p' "$root/examples/ShellMenu.xml" | sed 's/^/   /'

step "Right-click on two photos: which entries appear, and why the others do not"
lvmenu show --explain 'C:\Demo\holiday.jpg' 'C:\Demo\beach.jpg'

step "Right-click on a photo, a text file and a folder"
lvmenu show --explain 'C:\Demo\holiday.jpg' 'C:\Demo\notes.txt' 'C:\Demo\Projects'

step "Picking the first entry for the two photos: lvmenu runs it with the handler's own code"
lvmenu pick 0 'C:\Demo\holiday.jpg' 'C:\Demo\beach.jpg'
wineserver -w

step "What Lorvane.exe received"
log="$install/Lorvane-requests.log"
if [ -f "$log" ]; then
    show_requests "$log"
else
    note "nothing: Lorvane.exe was not started"
fi

step "Checking a definition file with mistakes that the handler would pass over silently"
cat >"$drive_c/Demo/Mistakes.xml" <<'XML'
<menu>
  <menuItem>
    <name>Resize photos</name>
    <target>%USERPROFILE%\Scripts\resize-photos</target>
    <mask>C:\Photos\*.jpg</mask>
    <scope min="two">files</scope>
  </menuItem>
  <MenuItem>
    <name>Count lines</name>
    <target>%USERPROFILE%\Scripts\count-lines</target>
  </MenuItem>
  <menuItem>
    <name>Archive folder</name>
    <scope min="2" max="1">Directories</scope>
  </menuItem>
</menu>
XML
cat -n "$drive_c/Demo/Mistakes.xml" | sed 's/^/  /'
lvmenu check 'C:\Demo\Mistakes.xml' || true
note "(lvmenu check exits with status 1 when it finds errors, so it can guard a deployment; with --strict, on warnings too)"

step "Done. Try it on your own definitions: docs/ShellMenu.md, and README.md under \"lvmenu\""
