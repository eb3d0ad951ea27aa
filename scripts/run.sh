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

service="$root/build/release/lib/office/web_service_fake"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ -n "${CORVANO_SERVER:-}" ]; then
    exec "$program" "$@"
  fi
  # No web service named: the window talks to the loopback stand-in of the
  # service, started here for as long as the window is open. Its accounts and
  # online shows live in its memory only; the shows of the library stay.
  coproc STAND_IN { exec "$service"; }
  if ! read -r first <&"${STAND_IN[0]}"; then
    echo "run: the local stand-in of the web service ($service) did not start" >&2
    exit 1
  fi
  CORVANO_SERVER="$(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["base"])' "$first")"
  export CORVANO_SERVER
  echo "run: the web service is a local stand-in at $CORVANO_SERVER while the window is open: create an account in the window to start"
  status=0
  "$program" "$@" || status=$?
  # Closing its input ends the stand-in.
  exec {STAND_IN[1]}>&-
  wait "$STAND_IN_PID" 2>/dev/null || true
  exit "$status"
fi

shot="$root/build/corvano-window.png"
echo "run: no display here; starting Corvano under Xvfb for a screenshot"
if ! CORVANO_BIN="$program" CORVANO_WEB_SERVICE="$service" timeout --kill-after=10 180 "$root/e2e/with_display.sh" \
  "$root/app/tests/with_keyring.sh" node "$root/e2e/screenshot.mjs" "$shot" >/dev/null; then
  echo "run: Corvano did not show its window under Xvfb (see above)" >&2
  exit 1
fi
echo "run: the window (with a fresh, empty data folder, signed in to a local stand-in of the web service) is saved in $shot"
echo "run: on a desktop, run ./scripts/run.sh (or $program) to open the window itself"
