#!/usr/bin/env bash
# Runs the test program that fails on purpose and checks how it failed: the case that
# left a message box open failed and the program went on, then the crash ended the
# program with a fault's code. This case's CTest timeout bounds how long that takes,
# far below the one of a test program that hangs.
#   crash_fails_fast.sh WINE_RUN TEMPLATE PROGRAM
set -uo pipefail
output=$("$1" "$2" "$3" 2>&1)
status=$?
printf '%s\n' "$output"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
grep -q '^\[  FAILED  \] FailingHost\.BoxThatNothingWatchesForFailsTheCase' <<<"$output" ||
    fail "the case that left a box open did not fail"
grep -q 'Nothing watches for this box' <<<"$output" || fail "the failure does not say what the box said"
grep -q '^crashing now' <<<"$output" || fail "the crashing case did not run"
[ "$status" -ne 0 ] || fail "the program exited with 0 after its crash"
! grep -q '^\[==========\] .* ran' <<<"$output" || fail "the program ran to its end after the crash"
echo "the crash ended the program with status $status"
