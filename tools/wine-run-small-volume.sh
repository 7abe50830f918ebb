#!/usr/bin/env bash
# Runs one Windows program like wine-run.sh, in a mount namespace of its own that
# holds a tmpfs of 16 KB, so that a case can fill a volume for real. The program finds
# the volume's Windows path in LV_SMALL_VOLUME. Root gets the namespace directly,
# anyone else through a user namespace; where neither is allowed the program runs
# without the volume and the cases that need it skip.
#   wine-run-small-volume.sh TEMPLATE PROGRAM [ARGUMENTS...]
set -uo pipefail
size=16k
here=$(cd "$(dirname "$0")" && pwd)

if [ "${LV_SMALL_VOLUME_NAMESPACE:-}" = 1 ]; then
    volume=$(mktemp -d)
    if ! mount -t tmpfs -o size="$size" lvsmallvolume "$volume"; then
        rmdir "$volume"
        exec "$here/wine-run.sh" "$@"
    fi
    export LV_SMALL_VOLUME="Z:${volume//\//\\}"
    "$here/wine-run.sh" "$@"
    status=$?
    umount "$volume" && rmdir "$volume"
    exit $status
fi

if [ "$(id -u)" = 0 ]; then
    namespace=(unshare --mount)
else
    namespace=(unshare --map-root-user --mount)
fi
if "${namespace[@]}" true 2>/dev/null; then
    LV_SMALL_VOLUME_NAMESPACE=1 exec "${namespace[@]}" "$0" "$@"
fi
echo "wine-run-small-volume: no mount namespace here; cases on a small volume skip" >&2
exec "$here/wine-run.sh" "$@"
