#!/usr/bin/env bash
# with_keyring.sh COMMAND...: runs COMMAND inside a D-Bus session of its own,
# with a gnome-keyring daemon whose login keyring lives in a temporary home
# and is unlocked with a password of its own. Used by the credential-store
# test and the end-to-end tests. The daemon and the bus end with the command,
# and the command's exit status is the script's.
set -euo pipefail
if [ -z "${CORVANO_IN_KEYRING:-}" ]; then
  home="$(mktemp -d "${TMPDIR:-/tmp}/corvano-keyring.XXXXXX")"
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/run"
  status=0
  HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" \
    CORVANO_IN_KEYRING=1 dbus-run-session -- "$0" "$@" || status=$?
  exit "$status"
fi

# In the foreground the daemon stays our child, so it is ours to stop.
printf 'corvano-test' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$HOME/keyring.log" 2>&1 &
daemon=$!
stop_daemon() {
  kill "$daemon" 2>/dev/null || true
  wait "$daemon" 2>/dev/null || true
}
trap stop_daemon EXIT

owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do
  owned && break
  if ! kill -0 "$daemon" 2>/dev/null; then
    echo "with_keyring: gnome-keyring-daemon ended at start:" >&2
    cat "$HOME/keyring.log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! owned; then
  echo "with_keyring: gnome-keyring-daemon did not take the Secret Service name within 10 s:" >&2
  cat "$HOME/keyring.log" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
