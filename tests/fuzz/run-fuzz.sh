#!/bin/sh
# Builds the patch-reader fuzz target with clang in build/fuzz and runs it for a bounded time
# (default 60 seconds; pass another number of seconds as the first argument; further arguments,
# such as -jobs=3 -workers=3, go to the fuzzer). CAVINDEL_FUZZ_SEED
# fixes the fuzzer's seed (0, the default, picks a new one each run). New inputs go to
# a scratch corpus in the build folder; the committed seeds in tests/fuzz/corpus are only read.
# Exits non-zero when the fuzzer finds a crash, leak or failed check (the input is saved in the
# build folder as crash-*, leak-* or timeout-*).
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build="${CAVINDEL_FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${1:-60}"
[ "$#" -gt 0 ] && shift
jobs=$(nproc 2>/dev/null || echo 4)

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

# Runs started at the same time (copies of the test suite) share the build folder: one builds
# while the others wait for it.
mkdir -p "$build"
exec 9>"$build.lock"
flock 9
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCAVINDEL_FUZZ=ON -DCAVINDEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target cavindel_patch_fuzzer -j"$jobs"
flock -u 9

scratch="$build/fuzz-corpus"
mkdir -p "$scratch"

# The processor never needs the user's folders; keep it away from them all the same, in a home
# folder of this run's own.
home=$(mktemp -d "${TMPDIR:-/tmp}/cavindel-fuzz-home-XXXXXX")
trap 'rm -rf "$home"' EXIT

# Seeds of the shapes that hide nesting from a depth check, written for this run (in its own
# folder, so that copies of the run never share them); the dictionary holds their markup.
seeds="$home/nesting-seeds"
sh "$root/tests/fuzz/make-nesting-seeds.sh" "$seeds"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" TMPDIR="$home" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
    "$build/tests/cavindel_patch_fuzzer" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -seed="${CAVINDEL_FUZZ_SEED:-0}" -dict="$root/tests/fuzz/patch.dict" \
    -artifact_prefix="$build/" "$@" "$scratch" "$root/tests/fuzz/corpus" "$seeds"
