#!/usr/bin/env bash
# Pictures of the reservations section, grabbed offscreen against the
# stand-in's demo venue: each view wide, the minimum window with a group
# open, narrow cards, the release confirmation, an action's outcome and a
# failed load.
# Usage: scripts/shots/reservations.sh [build-dir] [out-dir]
exec "$(dirname "${BASH_SOURCE[0]}")/grab.sh" reservations-grab.qml "$@"
