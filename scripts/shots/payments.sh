#!/usr/bin/env bash
# Pictures of the payments section, its proof cards and the payment
# confirmation dialog, grabbed offscreen against the stand-in's demo venue.
# Usage: scripts/shots/payments.sh [build-dir] [out-dir]
exec "$(dirname "${BASH_SOURCE[0]}")/grab.sh" payments-grab.qml "$@"
