#!/usr/bin/env bash
# Sets everything up, builds the program (its page included) and starts
# Corvano. Without a display it starts the window under Xvfb, saves a
# screenshot of it and says where.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" release
# ccache keeps its cache in its default folder, outside the clone; paths are
# taken relative to the clone so a fresh clone on this machine hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug objects would otherwise hash the build folder, so another clone never hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake --build "$root/build/release" -j "$(nproc)"
program="$root/build/release/app/corvano"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

shot="$root/build/corvano-window.png"
echo "run: no display here; starting Corvano under Xvfb for a screenshot"
if ! CORVANO_BIN="$program" timeout --kill-after=10 180 "$root/e2e/with_display.sh" \
  "$root/app/tests/with_keyring.sh" node "$root/e2e/screenshot.mjs" "$shot" >/dev/null; then
  echo "run: Corvano did not show its window under Xvfb (see above)" >&2
  exit 1
fi
echo "run: the window (with a fresh, empty data folder) is saved in $shot"
echo "run: on a desktop, run ./scripts/run.sh (or $program) to open the window itself"
