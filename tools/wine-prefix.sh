#!/usr/bin/env bash
# Makes the template Wine prefix that every test run copies: Mono and Gecko
# installers skipped, and the null display driver so that windows and message
# boxes open without a display.
set -euo pipefail
template=$1
[ -f "$template/.ready" ] && exit 0

exec 9>"$template.lock"
flock 9
[ -f "$template/.ready" ] && exit 0

rm -rf "$template"
mkdir -p "$(dirname "$template")"
export WINEPREFIX=$template WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wineserver -w
touch "$template/.ready"
