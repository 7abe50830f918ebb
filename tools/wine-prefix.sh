#!/usr/bin/env bash
# Makes the template Wine prefix that every test run copies: 64-bit Windows, where
# 64-bit programs run natively and 32-bit ones under WoW64 with their own System32
# and registry view (or, with win32, 32-bit Windows, for the x86 installer package);
# Mono and Gecko installers skipped; the null display driver so that windows and
# message boxes open without a display; no debugger started for a crash, so that a
# crashing program ends at once with its fault's code rather than waiting on
# winedbg; and OLE Automation's string cache off for every program (OANOCACHE), so
# that a string used after it was freed holds other bytes instead of its old text.
#   wine-prefix.sh TEMPLATE [win64|win32]
set -euo pipefail
template=$1
arch=${2:-win64}
# A template records the Wine that made it: a newer Wine would update the prefix at a
# run's first start, writing into the libraries that the runs share with the template.
# It records this recipe too, so that a template made by an older one is made again.
made_by="$(wine --version) $(sha256sum <"${BASH_SOURCE[0]}" | cut -d' ' -f1)"
ready() { [ "$(cat "$template/.ready" 2>/dev/null)" = "$made_by" ]; }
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
settings() {
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f || return 1
    wine reg add 'HKCU\Environment' /v OANOCACHE /d 1 /f || return 1
    # Wine 8 starts no debugger where Debugger is empty; without the value, or with
    # Auto 0, it still starts winedbg, which never returns here. A program reads the
    # view of its own architecture.
    local aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' view
    for view in $([ "$arch" = win64 ] && echo /reg:64) /reg:32; do
        wine reg add "$aedebug" /v Debugger /d '' /f $view || return 1
    done
}
if ! settings >/dev/null 2>&1; then
    echo "wine-prefix: cannot set up $template" >&2
    exit 1
fi
wineserver -w
echo "$made_by" >"$template/.ready"
