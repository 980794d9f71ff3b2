#!/usr/bin/env bash
# What a signed-in user waits for at start-up: from the launch to the
# dashboard drawn with its figures, the session restored from the keychain,
# watched from outside under Xvfb (bench_window_watch: the first reading of
# the picture the window then keeps), against the bare Quick Controls window
# (bench/startup/bare.cpp, the same scene graph) watched the same way. The
# console signs in once as the owner of the stand-in program's demo venue
# with the keyboard, so that a session is stored; every run after it
# restores that session. Runs alternate bare, console; prints the medians
# and the median of the pair ratios.
#
# Usage: bench/startup/signed-in.sh [build-dir]   (default build-bench/, Release)
#   RUNS=9
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${RUNS:-9}"

. "$here/bench/startup/lib.sh"
bench_session "${1:-}" brivel brivel-standin bench_startup_bare bench_window_watch
bench_standin
work="$BENCH_WORK"

stored() { [ -n "$(secret-tool lookup user "refresh_token/127.0.0.1" 2>/dev/null)" ]; }
secret-tool clear user "refresh_token/127.0.0.1" 2>/dev/null || true
shots_console "$SHOTS_API"
shots_type "$SHOTS_OWNER"; shots_key Tab; shots_type "$SHOTS_PASSWORD"; shots_key Return
shots_wait_title "Casa Alon Resort · Brivel" 15
sleep 1
shots_console_stop
stored || { echo "signed-in.sh: no session was stored" >&2; exit 1; }

export BRIVEL_API_URL="$SHOTS_API"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
: >"$work/bare"; : >"$work/console"
for _ in $(seq 1 "$runs"); do
  bench_watched 40 --settle 1000 --timeout 30000 -- "$SHOTS_BUILD/bench/bench_startup_bare" >>"$work/bare"
  bench_watched 40 --settle 1000 --timeout 30000 -- "$SHOTS_BUILD/brivel" >>"$work/console"
  # A session that could not be restored is cleared: the run showed the sign-in screen.
  stored || { echo "signed-in.sh: the stored session was not restored" >&2; exit 1; }
done
[ -z "${BENCH_RAW:-}" ] || { echo "bare:" $(cat "$work/bare"); echo "console:" $(cat "$work/console"); } >&2
printf 'Xvfb (xcb) watched from outside, %d pairs, launch to the window settled   pair ratio\n' "$runs"
printf '  bare window                       %7.0f ms\n' "$(median <"$work/bare")"
printf '  dashboard, stored session         %7.0f ms                 %6.2f\n' "$(median <"$work/console")" \
  "$(pair_ratio "$work/console" "$work/bare")"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
