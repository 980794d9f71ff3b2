#!/usr/bin/env bash
# Pictures of the booking dialog, grabbed offscreen against the
# stand-in's demo venue: a stay, a slot, a package session, a verified and an
# unverified payment, another currency, a long request, the minimum window,
# a slow network and failed parts.
# Usage: scripts/shots/detail.sh [build-dir] [out-dir]
exec "$(dirname "${BASH_SOURCE[0]}")/grab.sh" detail-grab.qml "$@"
