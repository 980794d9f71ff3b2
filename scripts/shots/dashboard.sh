#!/usr/bin/env bash
# Pictures of the dashboard, grabbed offscreen against the
# stand-in's demo venue: owner and staff at 1280x820 and at the minimum
# window, the checklist closed and open, a new venue, a slow and a failing
# network, a long name.
# Usage: scripts/shots/dashboard.sh [build-dir] [out-dir]
exec "$(dirname "${BASH_SOURCE[0]}")/grab.sh" dashboard-grab.qml "$@"
