#!/usr/bin/env bash
# Runs the fuzzer of one build in parallel Wine processes, each on every JOBS-th case
# of the seed, until CASES cases are done or SECONDS have passed (0: no limit), and
# prints the cases, the seconds and the findings. Fixtures of failing cases go to
# BUILD_DIR/fuzz-findings/, each printed with its path; copied into
# tests/fuzz/fixtures/, one is replayed by every run of the suite.
#   fuzz.sh BUILD_DIR CASES SECONDS JOBS SEED
set -uo pipefail
build=$(cd "$1" && pwd)
cases=$2
seconds=$3
jobs=$4
seed=$5
if [ "$cases" -eq 0 ] && [ "$seconds" = 0 ]; then
    echo "fuzz: give CASES or SECONDS" >&2
    exit 2
fi

logs=$build/fuzz
rm -rf "$logs"
mkdir -p "$logs"
start=$(date +%s%N)
pids=()
for ((job = 0; job < jobs; job++)); do
    share=0
    if [ "$cases" -gt 0 ]; then
        share=$((cases / jobs + (job < cases % jobs ? 1 : 0)))
        [ "$share" -eq 0 ] && continue
    fi
    "$(dirname "$0")/wine-run.sh" "$build/wine-template" "$build/bin/fuzz_tests.exe" \
        --seed "$seed" --first "$job" --stride "$jobs" --cases "$share" --seconds "$seconds" \
        >"$logs/job-$job.log" 2>&1 &
    pids+=("$!:$job")
done

status=0
for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
        echo "fuzz: job ${entry##*:} ended with an error, see $logs/job-${entry##*:}.log"
        status=1
    fi
done
elapsed=$(( ($(date +%s%N) - start) / 1000000000 ))

grep -h '^FINDING\|^fixture saved' "$logs"/job-*.log
grep -h '^fuzz:' "$logs"/job-*.log | awk -v elapsed="$elapsed" -v build="$(basename "$build")" '
    { for (i = 1; i < NF; i++) { if ($i == "cases") c += $(i + 1); if ($i == "picks") p += $(i + 1);
                                 if ($i == "findings") f += $(i + 1); if ($i == "with-entries") e += $(i + 1) } }
    END { printf "fuzz %s: %d cases (%d showed definition entries, %d picked), %.0f seconds, %d findings\n",
                 build, c, e, p, elapsed, f }'
exit $status
