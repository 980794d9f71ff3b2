#!/usr/bin/env bash
# Pictures of the signed-in shell: owner and staff, wide and narrow (drawer),
# with the update banner. They are grabbed offscreen against the stand-in's
# demo venue, and one more is taken of the real program under Xvfb against the
# stand-in program. docs/console.png (the README picture) is refreshed from
# the owner's wide shot.
# Usage: scripts/shots/shell.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
out="${2:-$repo/shots}"
mkdir -p "$out" "$repo/docs"
cmake --build "$build" --target tst_quick brivel brivel-standin >/dev/null
build="$(cd "$build" && pwd)"
out="$(cd "$out" && pwd)"

# Offscreen grabs, inside a private keychain session.
(cd "$out" && "$repo/scripts/with-test-session.sh" "$build/tests/tst_quick" -input "$here/shell-grab.qml" \
    | grep -E '^(QDEBUG.*shot:|Totals)' || true)
cp "$out/console.png" "$repo/docs/console.png"

# The real program, signed in as the owner, under Xvfb.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
    if [ -f "$here/lib.sh" ]; then
        # Shared helpers of the screen pictures, when present.
        . "$here/lib.sh"
    fi
    display=":$((90 + RANDOM % 9))"
    Xvfb "$display" -screen 0 1280x820x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    "$build/standin/brivel-standin" --port 0 >"$out/standin.log" 2>&1 &
    standin=$!
    app=""
    cleanup() {
        [ -n "$app" ] && kill "$app" 2>/dev/null || true
        kill "$standin" "$xvfb" 2>/dev/null || true
    }
    trap cleanup EXIT
    for _ in $(seq 50); do grep -q 'listening on' "$out/standin.log" && break; sleep 0.1; done
    api="$(sed -n 's/^standin: listening on //p' "$out/standin.log")"
    owner="$(sed -n 's/^  \([^ ]*\)  owner.*/\1/p' "$out/standin.log")"
    password="$(sed -n 's/.*(password \(.*\)):$/\1/p' "$out/standin.log")"
    "$repo/scripts/with-test-session.sh" env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb DISPLAY="$display" \
        BRIVEL_API_URL="$api" "$build/brivel" >"$out/brivel.log" 2>&1 &
    app=$!
    wid=""
    for _ in $(seq 100); do
        wid="$(DISPLAY=$display xdotool search --name 'Brivel' 2>/dev/null | head -1 || true)"
        [ -n "$wid" ] && break
        sleep 0.1
    done
    if [ -n "$wid" ]; then
        sleep 2
        # The sign-in screen puts the keyboard in the e-mail field.
        DISPLAY=$display xdotool windowfocus --sync "$wid" 2>/dev/null || true
        DISPLAY=$display xdotool type --delay 5 "$owner"
        DISPLAY=$display xdotool key Tab
        DISPLAY=$display xdotool type --delay 5 "$password"
        DISPLAY=$display xdotool key Return
        sleep 3
        DISPLAY=$display import -window root "$out/shell-owner-xvfb.png"
        echo "shot: $out/shell-owner-xvfb.png"
    else
        echo "shell.sh: the console window did not appear under Xvfb (see $out/brivel.log)" >&2
    fi
fi
echo "shell pictures in $out; README picture docs/console.png"
