#!/usr/bin/env bash
# Sets everything up, builds the tests and the fuzz targets in one build,
# build/test (clang with AddressSanitizer and UndefinedBehaviorSanitizer; see
# scripts/setup.sh), the desktop program with its embedded page among them,
# and runs every suite: ctest, the page's Vitest tests and the end-to-end
# tests of the real window, and beside them every fuzz target briefly
# (CORVANO_FUZZ_SECONDS each, default 20; 0 leaves fuzzing out). Each runs
# even when an earlier one failed; any failure makes the script exit non-zero.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Each phase says how long it took, so a slow run shows where its time went.
phase_start=$SECONDS
took() { echo "test: $1 took $((SECONDS - phase_start)) s"; phase_start=$SECONDS; }
"$root/scripts/setup.sh" test
took "setting up"
# ccache keeps its cache in its default folder, outside the clone; paths are
# taken relative to the clone so a fresh clone on this machine hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug objects would otherwise hash the build folder, so another clone never hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# The precompiled headers are hashed by their contents, not their times.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
jobs="$(nproc)"
cmake --build "$root/build/test" -j "$jobs"
took "building"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The sanitizers' runtime does not find Debian's symbolizer by itself: a
# report would name no function, file or line.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v llvm-symbolizer >/dev/null; then
  export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"
fi

failed=()
# A suite whose tests all passed can still fail at its exit when the leak
# checker's own thread faults while it scans the heap (seen on the longest
# office suites under load): the failed suites are run once more, one at a
# time, and named, so a fault of the runtime does not fail the run while a
# failing test still does.
if ! ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"; then
  echo "test: ctest failed; running its failed suites once more:"
  sed 's/^/test:   /' "$root/build/test/Testing/Temporary/LastTestsFailed.log" || true
  ctest --test-dir "$root/build/test" --output-on-failure --rerun-failed || failed+=(ctest)
fi
took ctest
(cd "$root/ui" && npm test --silent) || failed+=("page tests")
took "the page tests"
# The window tests run as two halves side by side, each under an Xvfb and a
# keyring of its own (e2e/run.sh), one file at a time in each: a window test
# waits on its window most of the time, so that one run keeps about one core
# busy, and two end in about half the time. The files are dealt out largest
# first, each to the half with fewer lines so far; each half's lines follow
# once both are done. The fuzz targets run beside them on the other cores
# (and on all of them once the window tests are done), at the lowest
# priority so that they take only the time the window tests leave.
# Fuzzing's lines come after the window tests'.
window_tests() {
  local halves=("" "") lines=(0 0) count file k status=0
  while read -r count file; do
    k=$((lines[0] <= lines[1] ? 0 : 1))
    halves[k]+="tests/$file "
    lines[k]=$((lines[k] + count))
  done < <(cd "$root/e2e/tests" && wc -l -- *.test.mjs | grep -v ' total$' | sort -rn)
  local pids=()
  for k in 0 1; do
    # shellcheck disable=SC2086 # the file names hold no blanks
    CORVANO_BIN="$root/build/test/app/corvano" "$root/e2e/run.sh" ${halves[k]} >"$root/build/test/e2e-$k.log" 2>&1 &
    pids+=($!)
  done
  for k in 0 1; do wait "${pids[k]}" || status=1; done
  for k in 0 1; do
    echo "test: the window tests, half $((k + 1)) of 2: ${halves[k]}"
    cat "$root/build/test/e2e-$k.log"
  done
  return "$status"
}
window_tests &
e2e_pid=$!
fuzz_seconds="${CORVANO_FUZZ_SECONDS:-20}"
fuzz_log="$root/build/test/fuzz.log"
if ((fuzz_seconds > 0)); then
  CORVANO_FUZZ_BESIDE=$e2e_pid nice -n 19 "$root/scripts/fuzz.sh" "$fuzz_seconds" >"$fuzz_log" 2>&1 &
  fuzz_pid=$!
fi
wait "$e2e_pid" || failed+=("end-to-end tests")
took "the end-to-end tests"
if ((fuzz_seconds > 0)); then
  fuzz_status=0
  wait "$fuzz_pid" || fuzz_status=$?
  cat "$fuzz_log"
  ((fuzz_status == 0)) || failed+=(fuzzing)
  took "fuzzing (after the end-to-end tests)"
fi
if ((${#failed[@]})); then
  echo "test: failed: ${failed[*]}" >&2
  exit 1
fi
