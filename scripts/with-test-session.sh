#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked gnome-keyring
# (a real Secret Service for the keychain tests), a throw-away home and the
# offscreen Qt platform. Both daemons end with the session.
set -euo pipefail
export HOME="$(mktemp -d)"
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
unset DBUS_SESSION_BUS_ADDRESS
cleanup() { rm -rf "$HOME" "$XDG_RUNTIME_DIR"; }
trap cleanup EXIT
dbus-run-session -- bash -c '
  echo -n brivel-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  "$@"' _ "$@" 2> >(grep -v "Failed to set fd limit" >&2)
