#!/usr/bin/env bash
# Pictures of the payments section, its proof cards and the payment
# confirmation dialog, grabbed offscreen against the stand-in's demo venue.
# Usage: scripts/shots/payments.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
out="${2:-$repo/shots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake --build "$build" --target tst_quick >/dev/null
(cd "$out" && "$repo/scripts/with-test-session.sh" "$build/tests/tst_quick" -input "$here/payments-grab.qml" \
    | grep -E '^(QDEBUG.*shot:|FAIL|Totals|QWARN)' || true)
