#!/usr/bin/env bash
# Pictures of the signed-out and blocking screens of the real console under
# Xvfb, at 1280 x 820 and at the minimum 1024 x 680, driven with the keyboard
# as a new user would: the sign-in form, a wrong password, refused accounts,
# the forced password change, the starting screen, the unreachable screen
# with its technical details, and the update-required screen (with an https
# and with a plain-http download address).
# Usage: scripts/shots/signed-out.sh [build-dir] [out-dir]   (defaults build/, shots/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"

# A throw-away keychain for the console's sessions.
if [ -z "${BRIVEL_SHOTS_SESSION:-}" ]; then
    export BRIVEL_SHOTS_SESSION=1
    exec "$repo/scripts/with-test-session.sh" "$0" "$@"
fi

export SHOTS_BUILD="$(cd "${1:-$repo/build}" && pwd)"
out="${2:-$repo/shots}"
"$repo/scripts/build.sh" "$SHOTS_BUILD" -- brivel brivel-standin >/dev/null
. "$here/lib.sh"
shots_begin "$out" 1280x820
: >"$SHOTS_LOGS/brivel.log"
shots_standin

stub=""
stop_stub() { if [ -n "$stub" ]; then kill "$stub" 2>/dev/null || true; wait "$stub" 2>/dev/null || true; fi; stub=""; }
trap 'stop_stub; shots_cleanup' EXIT

# Types into the field that has the keyboard: everything it held goes first.
retype() { shots_key ctrl+a; shots_key BackSpace; shots_type "$1"; }

sign_in() {   # e-mail, password: Enter moves on, Enter in the password signs in
    retype "$1"; shots_key Return
    retype "$2"; shots_key Return
    sleep 1.2
}

# ---- sign-in ---------------------------------------------------------------
shots_console "$SHOTS_API"
sleep 0.5
shots_snap signin-1280
shots_resize 1024 680
shots_snap signin-1024
shots_resize 1280 820

sign_in "$SHOTS_OWNER" "not-my-password"
shots_snap signin-wrong-password

shots_key shift+Tab   # back to the e-mail field
sign_in "$SHOTS_CUSTOMER" "$SHOTS_PASSWORD"
shots_snap signin-refused-customer

shots_key shift+Tab
sign_in "$SHOTS_UNASSIGNED" "$SHOTS_PASSWORD"
shots_resize 1024 680
shots_snap signin-refused-unassigned-1024
shots_resize 1280 820

shots_key shift+Tab
sign_in "$SHOTS_SUSPENDED" "$SHOTS_PASSWORD"
shots_snap signin-suspended

# ---- forced password change ------------------------------------------------
shots_key shift+Tab
sign_in "$SHOTS_NEWSTAFF" "$SHOTS_PASSWORD"
shots_snap change-password-1280
shots_type "$SHOTS_PASSWORD"; shots_key Return
shots_type "brand new pass"; shots_key Return
shots_type "brand new Pass"; shots_key Return
shots_snap change-password-mismatch
shots_resize 1024 680
shots_snap change-password-mismatch-1024
shots_resize 1280 820
shots_key ctrl+a; shots_key BackSpace; shots_type "brand new pass"; shots_key Return
sleep 1.5
shots_snap signed-in-after-change
shots_console_stop

# ---- starting, then unreachable (the session is kept in the keychain) ------
dead="http://127.0.0.1:9/api/v1"   # nothing listens there: no answer
shots_console "$dead"
shots_snap starting-1280
sleep 5
shots_snap unreachable-1280
# The details link sits under the two buttons, centred in the card.
shots_click 640 560
shots_snap unreachable-details-1280
shots_resize 1024 680
shots_snap unreachable-details-1024
shots_console_stop

# ---- update required ----------------------------------------------------------
stub_log="$SHOTS_LOGS/release-stub.log"
"$here/release-stub.py" 0 0.4.0 "https://downloads.velmora.ph/brivel/linux/brivel-0.4.0.tar.gz" \
    "Faster booking lists and a clearer refund form." >"$stub_log" 2>&1 &
stub=$!
for _ in $(seq 50); do grep -q 'listening on' "$stub_log" && break; sleep 0.1; done
stub_api="$(sed -n 's/^release-stub: listening on //p' "$stub_log")"
shots_console "$stub_api"
sleep 5.5   # the first update check goes out 4 seconds after start-up
shots_snap update-required-1280
shots_resize 1024 680
shots_snap update-required-1024
shots_console_stop
stop_stub

# The same with a plain-http download address, which the console will not
# open: no download button, the sentence of whom to ask instead.
: >"$stub_log"
"$here/release-stub.py" 0 0.4.0 "http://downloads.velmora.ph/brivel/linux/brivel-0.4.0.tar.gz" \
    "Faster booking lists and a clearer refund form." >"$stub_log" 2>&1 &
stub=$!
for _ in $(seq 50); do grep -q 'listening on' "$stub_log" && break; sleep 0.1; done
stub_api="$(sed -n 's/^release-stub: listening on //p' "$stub_log")"
shots_console "$stub_api"
sleep 5.5
shots_snap update-required-http-download
shots_console_stop
stop_stub

echo "signed-out pictures in $SHOTS_OUT"
