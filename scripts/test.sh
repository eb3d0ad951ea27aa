#!/usr/bin/env bash
# Sets everything up, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test suite with ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" test
export CCACHE_DIR="${CCACHE_DIR:-$root/.ccache}"
jobs="$(nproc)"
cmake --build "$root/build/test" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"
