#!/usr/bin/env bash
# Pictures of the refunds section and its settle dialog, grabbed offscreen
# against the stand-in's demo venue.
# Usage: scripts/shots/refunds.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
out="${2:-$repo/shots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake --build "$build" --target tst_quick >/dev/null
(cd "$out" && "$repo/scripts/with-test-session.sh" "$build/tests/tst_quick" -input "$here/refunds-grab.qml" \
    | grep -E '^(QDEBUG.*shot:|FAIL|Totals)' || true)
