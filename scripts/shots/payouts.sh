#!/usr/bin/env bash
# Pictures of the payouts section, grabbed offscreen against the stand-in's
# demo venue: the table and the cards, the pager, the first load, a failed
# load with and without rows, an empty history, odd records, staff, and the
# keyboard's focus on the pager.
# Usage: scripts/shots/payouts.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
out="${2:-$repo/shots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake --build "$build" --target tst_quick >/dev/null
(cd "$out" && "$repo/scripts/with-test-session.sh" "$build/tests/tst_quick" -input "$here/payouts-grab.qml" \
    | grep -E '^(QDEBUG.*shot:|FAIL|Totals)' || true)
