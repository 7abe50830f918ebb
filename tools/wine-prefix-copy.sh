#!/usr/bin/env bash
# Makes one run's prefix from the template. Wine's own libraries and programs
# (system32, syswow64 and winsxs, nearly all of a prefix's size) are only ever
# loaded, never written, so they are hard-linked rather than copied: a suite that
# runs many programs at once then needs a little disk for each, not a whole prefix.
# Everything else, the registry files among it, is copied, since Wine and the
# programs write it. Where DEST is on another file system the libraries are copied.
#   wine-prefix-copy.sh TEMPLATE DEST
set -euo pipefail
template=$1
dest=$2
shared=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)

excludes=(--exclude=./.ready)
for folder in "${shared[@]}"; do
    excludes+=(--exclude="./$folder")
done
mkdir -p "$dest"
tar -C "$template" "${excludes[@]}" -cf - . | tar -C "$dest" -xf -
for folder in "${shared[@]}"; do
    [ -d "$template/$folder" ] || continue
    if ! cp -al "$template/$folder" "$dest/$folder" 2>/dev/null; then
        rm -rf "${dest:?}/$folder"
        cp -a "$template/$folder" "$dest/$folder"
    fi
done
