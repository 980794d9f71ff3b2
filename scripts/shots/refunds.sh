#!/usr/bin/env bash
# Pictures of the refunds section and its settle dialog, grabbed offscreen
# against the stand-in's demo venue.
# Usage: scripts/shots/refunds.sh [build-dir] [out-dir]
exec "$(dirname "${BASH_SOURCE[0]}")/grab.sh" refunds-grab.qml "$@"
