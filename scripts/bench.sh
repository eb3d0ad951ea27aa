#!/usr/bin/env bash
# Builds the benchmarks in a release configuration and runs them all.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" bench
export CCACHE_DIR="${CCACHE_DIR:-$root/.ccache}"
cmake --build "$root/build/bench" -j "$(nproc)"
for bench in "$root"/build/bench/lib/*/*_bench; do
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
