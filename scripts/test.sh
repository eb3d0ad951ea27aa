#!/usr/bin/env bash
# Sets everything up, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test suite with ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" test
# ccache keeps its cache in its default folder, outside the clone; paths are
# taken relative to the clone so a fresh clone on this machine hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug objects would otherwise hash the build folder, so another clone never hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
jobs="$(nproc)"
cmake --build "$root/build/test" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"
