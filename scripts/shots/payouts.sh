#!/usr/bin/env bash
# Pictures of the payouts section, grabbed offscreen against the stand-in's
# demo venue: the table and the cards, the pager, the first load, a failed
# load with and without rows, an empty history, odd records, staff, and the
# keyboard's focus on the pager.
# Usage: scripts/shots/payouts.sh [build-dir] [out-dir]
exec "$(dirname "${BASH_SOURCE[0]}")/grab.sh" payouts-grab.qml "$@"
