#!/usr/bin/env bash
# Makes the template Wine prefix that every test run copies: 64-bit Windows, where
# 64-bit programs run natively and 32-bit ones under WoW64 with their own System32
# and registry view (or, with win32, 32-bit Windows, for the x86 installer package);
# Mono and Gecko installers skipped; and the null display driver so that windows
# and message boxes open without a display.
#   wine-prefix.sh TEMPLATE [win64|win32]
set -euo pipefail
template=$1
arch=${2:-win64}
# A template records the Wine that made it: a newer Wine would update the prefix at a
# run's first start, writing into the libraries that the runs share with the template.
wine_version=$(wine --version)
ready() { [ "$(cat "$template/.ready" 2>/dev/null)" = "$wine_version" ]; }
ready && exit 0

exec 9>"$template.lock"
flock 9
ready && exit 0

rm -rf "$template"
mkdir -p "$(dirname "$template")"
export WINEPREFIX=$template WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
if [ "$arch" = win64 ] && [ ! -d "$template/drive_c/windows/syswow64" ]; then
    echo "wine-prefix: no 64-bit prefix at $template (is wine64 installed?)" >&2
    exit 1
fi
if [ ! -d "$template/drive_c/windows/system32" ]; then
    echo "wine-prefix: no $arch prefix at $template" >&2
    exit 1
fi
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wineserver -w
echo "$wine_version" >"$template/.ready"
