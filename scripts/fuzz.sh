#!/usr/bin/env bash
# Builds the fuzz targets (lib/*/fuzz) in the test build, build/test (clang,
# libFuzzer, ASan and UBSan: see scripts/setup.sh), makes their seed corpora
# from our own writers, and runs every target for a while:
#   scripts/fuzz.sh [seconds per target, default 300]
# Targets run side by side, one per core. Any finding (a crash, a sanitizer
# report, a broken round trip, a hang past 30 s, memory past 2.5 GB) fails
# the run; the input that caused it is kept in build/test/fuzz/findings/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-300}"
"$root/scripts/setup.sh" test
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# The test build's precompiled headers are hashed by their contents, not their times.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake --build "$root/build/test" --target corvano_fuzzers -j "$(nproc)"
programs="$root/build/test/lib"
build="$root/build/test/fuzz"

corpus="$build/corpus"
findings="$build/findings"
rm -rf "$corpus"
mkdir -p "$corpus" "$findings"
for seeds in "$programs"/*/fuzz_seeds_*; do "$seeds" "$corpus"; done
# Seeds that other programs make (LibreOffice's workbooks) are committed in
# lib/<lib>/fuzz/seeds/<target>/.
for folder in "$root"/lib/*/fuzz/seeds/*/; do
  [ -d "$folder" ] || continue
  mkdir -p "$corpus/$(basename "$folder")"
  cp -RL "$folder". "$corpus/$(basename "$folder")/"
done

targets=()
for target in "$programs"/*/fuzz_*; do
  case "$(basename "$target")" in fuzz_seeds_*) continue ;; esac
  targets+=("$target")
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A target's folder may hold <target>.max_len (the longest input to try,
# for readers whose faults need large inputs), <target>.limits (libFuzzer's
# -timeout and -rss_limit_mb of its own) and regressions/<target>/,
# the inputs that once broke it, which every run reads again.
run_one() {
  local target="$1" name options=() folder limits
  name="$(basename "$target")"
  name="${name#fuzz_}"
  mkdir -p "$corpus/$name"
  for folder in "$root"/lib/*/fuzz; do
    [ -f "$folder/$name.max_len" ] && options+=("-max_len=$(cat "$folder/$name.max_len")")
    # <target>.limits: stricter limits of the target's own, which override
    # the run's (a reader that must answer every input within a second).
    if [ -f "$folder/$name.limits" ]; then
      read -r -a limits <"$folder/$name.limits"
      options+=("${limits[@]}")
    fi
    [ -d "$folder/regressions/$name" ] && options+=("$folder/regressions/$name")
  done
  if "$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "$corpus/$name" "${options[@]}" >"$build/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/$name.log" | tail -1 || true) no finding"
  else
    echo "fuzz: $name: FINDING (see $build/$name.log)" >&2
    tail -40 "$build/$name.log" >&2
    return 1
  fi
}
# One target per core; while the process CORVANO_FUZZ_BESIDE runs (the
# test script runs the window tests beside fuzzing), one core fewer: on two
# cores, a target on each beside the two halves of the window tests starved
# a reader with a time limit of its own past it.
slots() {
  local n
  n="$(nproc)"
  if beside_runs; then n=$((n - 1)); fi
  echo $((n < 1 ? 1 : n))
}
# A target with a time limit of its own (<target>.limits: a reader that must
# answer every input within a second) runs once the process beside is done:
# at the lowest priority beside the window tests, a second of the clock may
# hold far less of a core, and its limit would fail a run on a slow input
# that is no fault. The others go first and fill the time beside.
limited() { # target
  local name folder
  name="$(basename "$1")"
  name="${name#fuzz_}"
  for folder in "$root"/lib/*/fuzz; do [ -f "$folder/$name.limits" ] && return 0; done
  return 1
}
ordered=()
for target in "${targets[@]}"; do
  if ! limited "$target"; then ordered+=("$target"); fi
done
for target in "${targets[@]}"; do
  if limited "$target"; then ordered+=("$target"); fi
done
beside_runs() { [ -n "${CORVANO_FUZZ_BESIDE:-}" ] && kill -0 "$CORVANO_FUZZ_BESIDE" 2>/dev/null; }
status=0
running=0
for target in "${ordered[@]}"; do
  if limited "$target"; then
    while beside_runs; do sleep 1; done
  fi
  while ((running >= $(slots))); do
    wait -n || status=1
    running=$((running - 1))
  done
  run_one "$target" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
exit "$status"
