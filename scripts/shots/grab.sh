#!/usr/bin/env bash
# Runs one picture document of this folder (a ShotCase: a Quick test that
# saves pictures of the console, offscreen unless QT_QPA_PLATFORM says
# otherwise, against the stand-in's demo venue) and prints the pictures it
# wrote. The section scripts call it with their document.
# Usage: scripts/shots/grab.sh DOCUMENT.qml [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
document="$here/$1"
"$repo/scripts/build.sh" "${2:-$repo/build}" -- tst_quick >/dev/null
build="$(cd "${2:-$repo/build}" && pwd)"
out="${3:-$repo/shots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
(cd "$out" && "$repo/scripts/with-test-session.sh" "$build/tests/tst_quick" -input "$document" \
    | grep -E '^(QDEBUG.*shot:|FAIL|Totals)' || true)
