#!/usr/bin/env bash
# Starts many copies of each test program at the same moment and checks that every copy passes
# and that none leaves a scratch folder behind: the proof that test programs share no folder,
# server name or other resource.
#
# Usage: tests/run-copies.sh [copies] [program...]
#   copies   how many copies of a program run at once (default 16)
#   program  test programs to run (default: every build/test/tests/cavindel_*_tests)
# CAVINDEL_TEST_BUILD_DIR chooses another build folder. The programs run one after another,
# the copies of one program all at once. Exits non-zero when any copy fails.
set -uo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CAVINDEL_TEST_BUILD_DIR:-$repo/build/test}"
copies="${1:-16}"
shift || true

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    programs=("$build"/tests/cavindel_*_tests)
fi

# Everything the copies create in the temporary folder lands here, so leftovers can be counted.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/cavindel-copies-XXXXXX")"
logs="$scratch/logs"
mkdir "$logs"
export TMPDIR="$scratch/tmp"
mkdir "$TMPDIR"

failed=0
for program in "${programs[@]}"; do
    if [ ! -x "$program" ]; then
        echo "$program: not built" >&2
        failed=1
        continue
    fi
    name="$(basename "$program")"
    started=$(date +%s)
    pids=()
    for i in $(seq "$copies"); do
        "$program" --gtest_brief=1 >"$logs/$name.$i" 2>&1 &
        pids+=($!)
    done
    passes=0
    crashes=0
    for i in $(seq "$copies"); do
        wait "${pids[$((i - 1))]}"
        status=$?
        if [ $status -eq 0 ]; then
            passes=$((passes + 1))
        else
            [ $status -gt 128 ] && crashes=$((crashes + 1))
            echo "--- $name copy $i exited with $status:" >&2
            grep -E "FAILED|Failure|error" "$logs/$name.$i" | head -20 >&2
            failed=1
        fi
    done
    echo "$name: $passes of $copies copies passed, $crashes crashed ($(($(date +%s) - started)) s)"
done

leftovers="$(find "$TMPDIR" -mindepth 1 -maxdepth 1 | wc -l)"
echo "scratch folders left behind: $leftovers"
[ "$leftovers" -eq 0 ] || failed=1

if [ $failed -eq 0 ]; then
    rm -rf "$scratch"
else
    echo "logs kept in $logs" >&2
fi
exit $failed
