#!/usr/bin/env bash
# Builds the benchmarks in a release configuration and runs them all.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" bench
# ccache keeps its cache in its default folder, outside the clone; paths are
# taken relative to the clone so a fresh clone on this machine hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug objects would otherwise hash the build folder, so another clone never hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake --build "$root/build/bench" -j "$(nproc)"
for bench in "$root"/build/bench/lib/*/*_bench "$root"/build/bench/app/app_bench; do
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
