#!/usr/bin/env bash
# Pictures of the shared controls, grabbed offscreen: gallery-controls.png,
# and gallery-controls-dialog.png with a confirmation open.
# Usage: scripts/shots/gallery-controls.sh [build-dir] [out-dir]
exec "$(dirname "${BASH_SOURCE[0]}")/grab.sh" gallery-controls.qml "$@"
