#!/usr/bin/env bash
# Renders the shared controls offscreen to gallery-controls.png and
# gallery-controls-dialog.png in the given folder (default: the build folder).
# Usage: scripts/shots/gallery-controls.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../../build}"
out="${2:-$build}"
mkdir -p "$out"
cmake --build "$build" --target tst_quick >/dev/null
build="$(cd "$build" && pwd)"
(cd "$out" && QT_QPA_PLATFORM=offscreen "$build/tests/tst_quick" -input "$here/gallery-controls.qml")
echo "gallery: $out/gallery-controls.png $out/gallery-controls-dialog.png"
