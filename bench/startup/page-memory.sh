#!/usr/bin/env bash
# Memory of the console on the requests page against the bare Quick Controls
# window (bench/startup/bare.cpp), under Xvfb. The console runs against the
# stand-in program's demo venue and is driven with the keyboard as staff
# would: sign in, then Ctrl+4 to the requests page. Its resident memory is
# read 3 seconds after the page was asked for; the bare window's at the same
# age as the console's reading. Runs alternate, console then bare; prints the
# medians and the median of the pair ratios, and with DETAIL=1 the resident
# memory of each mapping group (heap, Qt libraries, other libraries, fonts,
# the program) of the last pair.
#
# Usage: bench/startup/page-memory.sh [build-dir]   (default build-bench/, Release)
#   RUNS=5
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${RUNS:-5}"

if [ -z "${BRIVEL_BENCH_SESSION:-}" ]; then
  export BRIVEL_BENCH_SESSION=1
  build="${1:-$here/build-bench}"
  configure=()
  [ $# -eq 0 ] && configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
  "$here/scripts/build.sh" "$build" "${configure[@]}" -- brivel brivel-standin bench_startup_bare >/dev/null
  exec "$here/scripts/with-test-session.sh" "$0" "$(cd "$build" && pwd)"
fi
export SHOTS_BUILD="$1"
. "$here/scripts/shots/lib.sh"
work="$(mktemp -d)"
shots_begin "$work/shots"
trap 'shots_cleanup; rm -rf "$work"' EXIT
shots_standin

kib() { awk -v k="$2" '$1 == k ":" { print $2 }' "/proc/$1/status"; }
# Resident KiB per mapping group, from /proc/PID/smaps.
groups() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "") ? "[anonymous]" : $6; next }
    /^Rss:/ {
      g = name
      if (name ~ /libQt6/) g = "Qt libraries"
      else if (name ~ /\/qt6\/(plugins|qml)\//) g = "Qt plugins"
      else if (name ~ /\.so/) g = "other libraries"
      else if (name ~ /fonts|\.ttf|\.otf|fontconfig/) g = "font files"
      else if (name ~ /\/brivel$|bench_startup_bare$/) g = "the program"
      rss[g] += $2
    }
    END { for (g in rss) printf "%s\t%d\n", g, rss[g] }' "/proc/$1/smaps" | sort
}

: >"$work/console"; : >"$work/bare"
for _ in $(seq 1 "$runs"); do
  # Every run signs in afresh: no session kept from the run before.
  secret-tool clear user "refresh_token/127.0.0.1" 2>/dev/null || true
  shots_console "$SHOTS_API"
  started="$(date +%s%N)"
  # The sign-in screen puts the keyboard in the e-mail field.
  shots_type "$SHOTS_STAFF"; shots_key Tab; shots_type "$SHOTS_PASSWORD"; shots_key Return
  shots_wait_title "Casa Alon Resort · Brivel" 15
  shots_key ctrl+4
  sleep 3
  echo "$(kib "$SHOTS_APP" VmRSS) $(kib "$SHOTS_APP" VmHWM)" >>"$work/console"
  age_ms=$(( ($(date +%s%N) - started) / 1000000 ))
  [ -z "${DETAIL:-}" ] || groups "$SHOTS_APP" >"$work/groups-console"
  shots_console_stop

  env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb "$SHOTS_BUILD/bench/bench_startup_bare" >/dev/null 2>&1 &
  bare=$!
  sleep "$(awk -v ms="$age_ms" 'BEGIN { s = ms / 1000; if (s > 2.2) s = 2.2; print s }')"
  echo "$(kib "$bare" VmRSS) $(kib "$bare" VmHWM)" >>"$work/bare"
  [ -z "${DETAIL:-}" ] || groups "$bare" >"$work/groups-bare"
  kill "$bare" 2>/dev/null || true
  wait "$bare" 2>/dev/null || true
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
paste -d' ' "$work/console" "$work/bare" | awk '{ print $1 / $3 }' >"$work/ratio"
echo "requests page under Xvfb, $runs pairs      resident   peak"
printf '  console on the requests page   %7.1f MiB %7.1f MiB\n' \
  "$(cut -d' ' -f1 "$work/console" | median | awk '{ print $1 / 1024 }')" \
  "$(cut -d' ' -f2 "$work/console" | median | awk '{ print $1 / 1024 }')"
printf '  bare Quick Controls window     %7.1f MiB %7.1f MiB\n' \
  "$(cut -d' ' -f1 "$work/bare" | median | awk '{ print $1 / 1024 }')" \
  "$(cut -d' ' -f2 "$work/bare" | median | awk '{ print $1 / 1024 }')"
printf '  ratio console / bare           %7.2f\n' "$(median <"$work/ratio")"
if [ -n "${DETAIL:-}" ]; then
  echo "resident memory by mapping, last pair (MiB)   console    bare"
  join -t"$(printf '\t')" -a1 -a2 -e 0 -o 0,1.2,2.2 "$work/groups-console" "$work/groups-bare" |
    sort -t"$(printf '\t')" -k2,2nr | head -n 25 |
    awk -F'\t' '{ printf "  %-44s %7.1f %7.1f\n", $1, $2 / 1024, $3 / 1024 }'
fi
