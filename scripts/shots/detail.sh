#!/usr/bin/env bash
# Pictures of the booking dialog, grabbed offscreen against the
# stand-in's demo venue: a stay, a slot, a package session, a verified and an
# unverified payment, another currency, a long request, the minimum window,
# a slow network and failed parts.
# Usage: scripts/shots/detail.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
out="${2:-$repo/shots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake --build "$build" --target tst_quick >/dev/null
(cd "$out" && "$repo/scripts/with-test-session.sh" "$build/tests/tst_quick" -input "$here/detail-grab.qml" \
    | grep -E '^(QDEBUG.*shot:|QWARN|FAIL|Totals)' || true)
