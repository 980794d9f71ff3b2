#!/usr/bin/env bash
# Pictures of the reservations section, grabbed offscreen against the
# stand-in's demo venue: each view wide, the minimum window with a group
# open, narrow cards, the release confirmation, an action's outcome and a
# failed load.
# Usage: scripts/shots/reservations.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
out="${2:-$repo/shots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake --build "$build" --target tst_quick >/dev/null
(cd "$out" && "$repo/scripts/with-test-session.sh" "$build/tests/tst_quick" -input "$here/reservations-grab.qml" \
    | grep -E '^(QDEBUG.*shot:|QWARN|FAIL|Totals)' || true)
