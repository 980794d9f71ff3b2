#!/usr/bin/env bash
# Pictures of the requests section and its respond dialog, grabbed offscreen
# against the stand-in's demo venue.
# Usage: scripts/shots/requests.sh [build-dir] [out-dir]
exec "$(dirname "${BASH_SOURCE[0]}")/grab.sh" requests-grab.qml "$@"
