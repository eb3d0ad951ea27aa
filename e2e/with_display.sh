#!/usr/bin/env bash
# with_display.sh COMMAND...: runs COMMAND with DISPLAY set to an Xvfb server
# of its own. Xvfb picks a free display number itself (-displayfd), so runs
# side by side never collide; the server ends with the command, and the
# command's exit status is the script's.
set -euo pipefail
work="$(mktemp -d "${TMPDIR:-/tmp}/corvano-display.XXXXXX")"
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_server EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
display=""
# The number arrives once the server accepts clients.
if ! read -r -t 20 display <"$work/display" || [ -z "$display" ]; then
  echo "with_display: Xvfb did not start within 20 s:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

status=0
"$@" || status=$?
exit "$status"
