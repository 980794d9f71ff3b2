#!/usr/bin/env bash
# Pictures of the payment setup and revenue sections (channels, the channel
# form, the identity gate, the terms, failed loads; the revenue figures),
# grabbed offscreen against the stand-in's demo venue.
# Usage: scripts/shots/money.sh [build-dir] [out-dir]
exec "$(dirname "${BASH_SOURCE[0]}")/grab.sh" money-grab.qml "$@"
