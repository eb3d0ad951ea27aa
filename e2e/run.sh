#!/usr/bin/env bash
# Runs the end-to-end tests against the real Corvano window:
#   e2e/run.sh                      every e2e/tests/*.test.mjs
#   e2e/run.sh tests/library.test.mjs
# Always under an Xvfb of its own (no window pops up on a desktop), inside a
# D-Bus session with a gnome-keyring of its own; both end with the run.
# CORVANO_BIN names the program (default: the test build's),
# CORVANO_SCREENSHOTS the screenshot folder. The whole run is cut off after
# CORVANO_E2E_TIMEOUT seconds (default 1500), each test after 180 s.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
export CORVANO_BIN="${CORVANO_BIN:-$root/build/test/app/corvano}"
export CORVANO_SCREENSHOTS="${CORVANO_SCREENSHOTS:-$root/build/e2e-screenshots}"
if [ ! -x "$CORVANO_BIN" ]; then
  echo "e2e: $CORVANO_BIN is not built" >&2
  exit 1
fi
for tool in Xvfb WebKitWebDriver dbus-run-session gnome-keyring-daemon node; do
  if ! command -v "$tool" >/dev/null; then
    echo "e2e: $tool is missing (./scripts/setup.sh installs it)" >&2
    exit 1
  fi
done
# GTK and WebKit keep memory until the process ends: no leak report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Pictures of failures are of this run only.
mkdir -p "$CORVANO_SCREENSHOTS"
rm -f "$CORVANO_SCREENSHOTS"/*-failed-*.png

cd "$here"
if (($#)); then files=("$@"); else files=(tests/*.test.mjs); fi
status=0
timeout --kill-after=20 "${CORVANO_E2E_TIMEOUT:-1500}" \
  "$here/with_display.sh" "$root/app/tests/with_keyring.sh" \
  node --test --test-concurrency=1 --test-timeout=180000 "${files[@]}" || status=$?
if [ "$status" -eq 124 ]; then echo "e2e: the run took longer than ${CORVANO_E2E_TIMEOUT:-1500} s" >&2; fi
if [ "$status" -ne 0 ]; then echo "e2e: failed; screenshots and diagnostics in $CORVANO_SCREENSHOTS" >&2; fi
exit "$status"
