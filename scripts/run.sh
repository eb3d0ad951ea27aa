#!/usr/bin/env bash
# Sets everything up, builds the program and runs its main job.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" release
# ccache keeps its cache in its default folder, outside the clone; paths are
# taken relative to the clone so a fresh clone on this machine hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug objects would otherwise hash the build folder, so another clone never hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake --build "$root/build/release" -j "$(nproc)"
echo "Corvano: the libraries are built; the desktop program is not built yet."
