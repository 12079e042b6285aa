#!/usr/bin/env bash
# Builds everything the test suite needs and runs it through CTest.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CAVINDEL_TEST_BUILD_DIR:-$repo/build/test}"
jobs="$(nproc)"

"$repo/tools/bootstrap.sh"

# ccache hits across clones in other folders too.
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=1

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAVINDEL_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
