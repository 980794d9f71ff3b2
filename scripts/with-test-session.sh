#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked gnome-keyring
# (a real Secret Service for the keychain tests), a throw-away home and the
# offscreen Qt platform. The keyring daemon is started in the foreground of
# this script, so it is ended here with the session and never outlives it.
#
# Under the sanitizers, LeakSanitizer's own thread-stopping tracer now and then
# crashes at exit ("LeakSanitizer has encountered a fatal error") after every
# test function has passed: a fault of the tool, not of the program, so no
# leak check took place. Only then is the command run again, in a new session,
# at most twice; a failed test, a leak or any other sanitizer report ends the
# run as it stands.
set -euo pipefail
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
unset DBUS_SESSION_BUS_ADDRESS

log="$(mktemp)"
home=""
runtime=""
cleanup() { rm -rf "$log" "$home" "$runtime"; }
trap cleanup EXIT

run_once() {
  home="$(mktemp -d)"
  runtime="$(mktemp -d)"
  chmod 700 "$runtime"
  local rc=0
  HOME="$home" XDG_RUNTIME_DIR="$runtime" dbus-run-session -- bash -c '
    printf %s brivel-test | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    keyring=$!
    for _ in $(seq 200); do
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
      sleep 0.02
    done
    set +e
    "$@"
    rc=$?
    kill "$keyring" 2>/dev/null
    wait "$keyring" 2>/dev/null
    exit "$rc"' _ "$@" >"$log" 2>&1 || rc=$?
  grep -v "Failed to set fd limit" "$log" || true
  rm -rf "$home" "$runtime"
  home=""
  runtime=""
  return "$rc"
}

only_the_tracer_crashed() {
  grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
    ! grep -qE "^FAIL!|ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log"
}

for attempt in 1 2 3; do
  rc=0
  run_once "$@" || rc=$?
  if [ "$rc" -eq 0 ] || [ "$attempt" -eq 3 ] || ! only_the_tracer_crashed; then
    exit "$rc"
  fi
  echo "-- LeakSanitizer's tracer crashed before its check (attempt $attempt); running again"
done
