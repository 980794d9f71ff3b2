#!/usr/bin/env bash
# Pictures of the signed-in shell: owner and staff, wide and narrow (drawer),
# with the update banner, and with a business name too long for the sidebar.
# They are grabbed offscreen against the stand-in's demo venue, and one more
# is taken of the real program under Xvfb against the stand-in program.
# docs/console.png (the README picture) is refreshed from the owner's wide
# shot.
# Usage: scripts/shots/shell.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
out="${2:-$repo/shots}"
mkdir -p "$out" "$repo/docs"
"$repo/scripts/build.sh" "$build" -- brivel brivel-standin >/dev/null
build="$(cd "$build" && pwd)"
out="$(cd "$out" && pwd)"

# Offscreen grabs, inside a private keychain session.
"$here/grab.sh" shell-grab.qml "$build" "$out"
cp "$out/console.png" "$repo/docs/console.png"

# The real program, signed in as the owner, under Xvfb, through the shared
# picture helpers, in a throw-away keychain.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
    "$repo/scripts/with-test-session.sh" bash -c '
        set -euo pipefail
        SHOTS_BUILD="$1"
        . "$2/lib.sh"
        shots_begin "$3"
        shots_standin
        shots_console "$SHOTS_API"
        sleep 1
        # The sign-in screen puts the keyboard in the e-mail field.
        shots_type "$SHOTS_OWNER"
        shots_key Tab
        shots_type "$SHOTS_PASSWORD"
        shots_key Return
        sleep 3
        shots_snap shell-owner-xvfb' _ "$build" "$here" "$out" \
        || echo "shell.sh: the real program's picture could not be taken (see $out/tmp/)" >&2
fi
echo "shell pictures in $out; README picture docs/console.png"
