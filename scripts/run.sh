#!/usr/bin/env bash
# Sets everything up, builds the program and runs its main job.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" release
export CCACHE_DIR="${CCACHE_DIR:-$root/.ccache}"
cmake --build "$root/build/release" -j "$(nproc)"
echo "Corvano: the libraries are built; the desktop program is not built yet."
