#!/usr/bin/env bash
# Runs one Windows program in a throwaway copy of the template prefix, so that
# runs never see each other's registry or files. Exits with the program's code.
# wine itself starts a 64-bit program with the wine64 loader.
#   wine-run.sh TEMPLATE PROGRAM [ARGUMENTS...]
set -uo pipefail
template=$1
shift
"$(dirname "$0")/wine-prefix.sh" "$template" || exit 1

# Beside the template, so that the copy can share its libraries (wine-prefix-copy.sh).
work=$(mktemp -d "${template%/}.run.XXXXXX") || exit 1
trap 'WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
"$(dirname "$0")/wine-prefix-copy.sh" "$template" "$work/prefix" || exit 1

export WINEPREFIX=$work/prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
wine "$@"
status=$?
wineserver -w
exit $status
