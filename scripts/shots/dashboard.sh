#!/usr/bin/env bash
# Pictures of the dashboard, grabbed offscreen against the
# stand-in's demo venue: owner and staff at 1280x820 and at the minimum
# window, the checklist closed and open, a new venue, a slow and a failing
# network, a long name.
# Usage: scripts/shots/dashboard.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
out="${2:-$repo/shots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake --build "$build" --target tst_quick >/dev/null
(cd "$out" && "$repo/scripts/with-test-session.sh" "$build/tests/tst_quick" -input "$here/dashboard-grab.qml" \
    | grep -E '^(QDEBUG.*shot:|QWARN|FAIL|Totals)' || true)
