#!/usr/bin/env bash
# The demo: a fresh Wine prefix plays a Windows machine where Lorvane is installed,
# the handler is registered for the current user, and lvmenu plays Explorer.
#   demo.sh BUILD_DIR BUILD_DIR_64   (each holds LVShellExt.dll and bin/; the first the
#                                     32-bit build, the second the 64-bit one)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
build64=$(cd "$2" && pwd)
demo=$root/build/demo

export WINEPREFIX=$demo/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Headings in bold on a terminal, plain in a log.
bold="" plain=""
[ -t 1 ] && bold=$'\033[1m' plain=$'\033[0m'
step() { printf '\n%s== %s%s\n' "$bold" "$*" "$plain"; }
note() { printf '   %s\n' "$*"; }
lvmenu() {
    printf '\n%s$ lvmenu %s%s\n' "$bold" "$*" "$plain"
    wine "$build/bin/lvmenu.exe" "$@" || true
}
lvmenu64() {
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
cp "$build/bin/Lorvane.exe" "$build/LVShellExt.dll" "$root/examples/ShellMenu.xml" "$install/"
note "Lorvane.exe      a stand-in for the main application: it records every request it gets"
note "LVShellExt.dll   the shell extension"
note "ShellMenu.xml    the menu definitions, from examples/ShellMenu.xml"
# The 32-bit handler reads the 32-bit view of the registry.
wine reg add 'HKLM\SOFTWARE\Kestrane Software\Lorvane' /v InstallLocation \
    /d 'C:\Program Files\Kestrane Software\Lorvane\' /f /reg:32 >/dev/null
note "InstallLocation written to HKLM\\SOFTWARE\\Kestrane Software\\Lorvane"

step "Registering the handler for this user: regsvr32 /n /i:user LVShellExt.dll"
if wine 'C:\windows\syswow64\regsvr32.exe' /s /n /i:user \
    'C:\Program Files\Kestrane Software\Lorvane\LVShellExt.dll'; then
    note "registered below HKCU\\Software\\Classes"
else
    note "regsvr32 failed with exit status $?"
    exit 1
fi

step "Registering the 64-bit handler for 64-bit Explorer, and the shell entries"
mkdir -p "$install/x64"
cp "$build64/LVShellExt.dll" "$install/x64/"
if wine 'C:\windows\system32\regsvr32.exe' /s /n /i:user \
    'C:\Program Files\Kestrane Software\Lorvane\x64\LVShellExt.dll'; then
    note "x64\\LVShellExt.dll registered below HKCU\\Software\\Classes in the 64-bit view"
else
    note "regsvr32 failed with exit status $?"
    exit 1
fi
# The class the example file enters, so that it is spelled in one place.
clsid=$(sed -n 's/^@="\({.*}\)"\r*$/\1/p' "$root/examples/LVShellExt-ShellEntries.reg" | head -n 1)
for type in '*' Directory Drive; do
    for view in 32 64; do
        wine reg add "HKCU\\Software\\Classes\\$type\\shellex\\ContextMenuHandlers\\Lorvane" /ve /d "$clsid" \
            /f /reg:$view >/dev/null
    done
done
for view in 32 64; do
    wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Shell Extensions\Approved' /v "$clsid" /f \
        /reg:$view >/dev/null
done
note "files (*), folders (Directory) and drives (Drive) name $clsid below HKCU\\Software\\Classes,"
note "and Shell Extensions\\Approved lists it"

step "Is there a Lorvane entry at all? lvmenu doctor, the 64-bit one, as Explorer is 64-bit"
if lvmenu64 doctor; then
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

step "Picking the first entry for the two photos, as Explorer would"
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
lvmenu check 'C:\Demo\Mistakes.xml'
note "(lvmenu check exits with status 1 when it finds errors, so it can guard a deployment)"

step "Done. Try it on your own definitions: docs/ShellMenu.md, and README.md under \"lvmenu\""
