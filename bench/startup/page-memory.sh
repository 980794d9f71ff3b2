#!/usr/bin/env bash
# Memory of the console on each section page against the bare Quick Controls
# window (bench/startup/bare.cpp, drawing with the scene graph the console
# chooses on this machine), under Xvfb. The console runs against the
# stand-in program's demo venue and is driven with the keyboard as the owner
# would: sign in, then to the page (Ctrl+n, or Tab along the sidebar and
# Enter for the sections past the ninth). Every reading is of a fresh
# console: its resident memory 3 seconds after the page was asked for. The
# bare window is then started, kept open, and read at the same age as the
# console was. Runs alternate, console then bare; prints per page the
# medians and the median of the pair ratios, and with DETAIL=1 the resident
# memory of each mapping group (heap, Qt libraries, other libraries, fonts,
# the program) of the last pair.
#
# Usage: bench/startup/page-memory.sh [build-dir]   (default build-bench/, Release)
#   RUNS=3                  pairs per page
#   PAGES="dashboard ..."   the pages to read (default: every section page)
#   SNAP=DIR                also save a picture of each page read into DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${RUNS:-3}"

. "$here/bench/startup/lib.sh"
bench_session "${1:-}" brivel brivel-standin bench_startup_bare
bench_standin
work="$BENCH_WORK"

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

# page NAME: the keys that open the section page NAME from the dashboard, as
# the owner sees the sidebar (Ctrl+n opens the n-th of its entries).
page_keys() {
  case "$1" in
    dashboard) echo "" ;;
    reservations) echo "ctrl+4" ;;
    payments) echo "ctrl+5" ;;
    requests) echo "ctrl+6" ;;
    payment-setup) echo "ctrl+9" ;;
    refunds) echo "Tab:10 Return" ;;
    revenue) echo "Tab:11 Return" ;;
    payouts) echo "Tab:12 Return" ;;
    *) echo "page-memory.sh: no page $1" >&2; exit 2 ;;
  esac
}
press_keys() {
  local k
  for k in $1; do
    case "$k" in
      *:*) for _ in $(seq 1 "${k#*:}"); do shots_key "${k%%:*}"; done ;;   # KEY:N presses KEY N times
      *) shots_key "$k" ;;
    esac
  done
}
mib() { median | awk '{ printf "%.1f", $1 / 1024 }'; }

pages="${PAGES:-dashboard reservations payments requests refunds payment-setup revenue payouts}"
[ -z "${SNAP:-}" ] || mkdir -p "$SNAP"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
printf 'section pages under Xvfb, owner, %d pairs each   resident    peak   bare resident  at age   ratio\n' "$runs"
for page in $pages; do
  keys="$(page_keys "$page")"
  : >"$work/console"; : >"$work/bare"; : >"$work/age"
  for _ in $(seq 1 "$runs"); do
    # Every run signs in afresh: no session kept from the run before.
    secret-tool clear user "refresh_token/127.0.0.1" 2>/dev/null || true
    started="$(date +%s%N)"
    shots_console "$SHOTS_API"
    # The sign-in screen puts the keyboard in the e-mail field.
    shots_type "$SHOTS_OWNER"; shots_key Tab; shots_type "$SHOTS_PASSWORD"; shots_key Return
    shots_wait_title "Casa Alon Resort · Brivel" 15
    press_keys "$keys"
    sleep 3
    echo "$(kib "$SHOTS_APP" VmRSS) $(kib "$SHOTS_APP" VmHWM)" >>"$work/console"
    age_ms=$(( ($(date +%s%N) - started) / 1000000 ))
    echo "$age_ms" >>"$work/age"
    [ -z "${DETAIL:-}" ] || groups "$SHOTS_APP" >"$work/groups-console"
    [ -z "${SNAP:-}" ] || import -window "$SHOTS_WID" "$SNAP/$page.png"
    shots_console_stop

    # The bare window stays open past the console's age and is read at it.
    env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb BRIVEL_BARE_SECONDS=$(( age_ms / 1000 + 30 )) \
      "$SHOTS_BUILD/bench/bench_startup_bare" >/dev/null 2>&1 &
    bare=$!
    bare_started="$(date +%s%N)"
    sleep "$(awk -v ms="$age_ms" 'BEGIN { print ms / 1000 }')"
    kill -0 "$bare" 2>/dev/null || { echo "page-memory.sh: the bare window quit before $age_ms ms" >&2; exit 1; }
    echo "$(kib "$bare" VmRSS) $(kib "$bare" VmHWM) $(( ($(date +%s%N) - bare_started) / 1000000 ))" >>"$work/bare"
    [ -z "${DETAIL:-}" ] || groups "$bare" >"$work/groups-bare"
    kill "$bare" 2>/dev/null || true
    wait "$bare" 2>/dev/null || true
  done
  paste -d' ' "$work/console" "$work/bare" | awk '{ print $1 / $3 }' >"$work/ratio"
  printf '  %-16s %34s MiB %7s MiB %9s MiB %6.1f s %7.2f\n' "$page" \
    "$(cut -d' ' -f1 "$work/console" | mib)" "$(cut -d' ' -f2 "$work/console" | mib)" \
    "$(cut -d' ' -f1 "$work/bare" | mib)" "$(median <"$work/age" | awk '{ print $1 / 1000 }')" \
    "$(median <"$work/ratio")"
  if [ -n "${DETAIL:-}" ]; then
    echo "    resident memory by mapping, last pair (MiB)   console    bare"
    join -t"$(printf '\t')" -a1 -a2 -e 0 -o 0,1.2,2.2 "$work/groups-console" "$work/groups-bare" |
      sort -t"$(printf '\t')" -k2,2nr | head -n 12 |
      awk -F'\t' '{ printf "    %-44s %7.1f %7.1f\n", $1, $2 / 1024, $3 / 1024 }'
  fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
