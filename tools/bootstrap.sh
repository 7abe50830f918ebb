#!/usr/bin/env bash
# Installs the cross toolchain and Wine on a Debian machine when something is missing.
# Runs without asking; safe to call on every build.
set -euo pipefail

need=()
command -v i686-w64-mingw32-g++-win32 >/dev/null || need+=(g++-mingw-w64-i686-win32)
command -v i686-w64-mingw32-widl >/dev/null && command -v x86_64-w64-mingw32-widl >/dev/null || need+=(mingw-w64-tools)
command -v i686-w64-mingw32-windres >/dev/null || need+=(binutils-mingw-w64-i686)
command -v x86_64-w64-mingw32-g++-win32 >/dev/null || need+=(g++-mingw-w64-x86-64-win32)
command -v x86_64-w64-mingw32-windres >/dev/null || need+=(binutils-mingw-w64-x86-64)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
[ -f /usr/include/wine/wine/windows/oaidl.idl ] || need+=(libwine-dev)
# wine runs the 32-bit programs and hands 64-bit ones to wine64, which Debian
# keeps out of PATH; each architecture brings its own stdole2.tlb.
command -v wine >/dev/null || need+=(wine)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
[ -f /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/stdole2.tlb ] || need+=(libwine:amd64)
[ -f /usr/lib/i386-linux-gnu/wine/i386-windows/stdole2.tlb ] || need+=(wine32:i386)
# The installer packages: wixl builds them, msibuild and msiinfo (msitools) mend and
# read them, and build_msi.py generates their rows.
command -v wixl >/dev/null || need+=(wixl)
command -v msibuild >/dev/null && command -v msiinfo >/dev/null && command -v msiextract >/dev/null ||
    need+=(msitools)
command -v python3 >/dev/null || need+=(python3)
# lvmenu inflates a package's manifest with zlib, linked in statically for each architecture.
[ -f /usr/i686-w64-mingw32/lib/libz.a ] && [ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || need+=(libz-mingw-w64-dev)
# The release: osslsigncode signs the programs, the packages and the MSIs; openssl reads
# the certificate and makes the test one.
command -v osslsigncode >/dev/null || need+=(osslsigncode)
command -v openssl >/dev/null || need+=(openssl)
# Tools that write the time they run into their output (widl) run under a fixed clock.
command -v faketime >/dev/null || need+=(faketime)
# The release's checks: PyYAML reads the winget manifests, Node.js runs the CycloneDX
# validator that npm installs below.
python3 -c 'import yaml' 2>/dev/null || need+=(python3-yaml)
command -v npm >/dev/null || need+=(nodejs npm)

if [ ${#need[@]} -gt 0 ]; then
    echo "bootstrap: installing ${need[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# The CycloneDX schemas and their validator, at the versions tools/node pins, in the
# build tree: installed again whenever the pinned versions change.
source_dir=$(cd "$(dirname "$0")/.." && pwd)
node_dir=$source_dir/build/node
if ! cmp -s "$source_dir/tools/node/package-lock.json" "$node_dir/installed-lock.json"; then
    echo "bootstrap: installing the release checks' npm packages into build/node"
    mkdir -p "$node_dir"
    cp "$source_dir/tools/node/package.json" "$source_dir/tools/node/package-lock.json" "$node_dir/"
    (cd "$node_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$source_dir/tools/node/package-lock.json" "$node_dir/installed-lock.json"
fi
