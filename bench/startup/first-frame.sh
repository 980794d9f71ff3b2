#!/usr/bin/env bash
# Time to the first frame of the sign-in screen under Xvfb, against the first
# frame of the bare Quick Controls window. Both programs, started with
# BRIVEL_EXIT_ON_FIRST_FRAME set, print "first-frame: N ms" (milliseconds
# since main began) at the first frame swapped and quit; the console counts
# only a frame prepared once the session has settled on the sign-in screen.
# The console runs in a throw-away keychain with nothing stored, so it goes
# straight to sign-in. Prints the medians of RUNS runs (default 7) of that
# figure and of the wall time from launch to exit, with the ratios.
# Usage: bench/startup/first-frame.sh [console-binary] [bare-binary]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BRIVEL_BENCH_BUILD:-$here/build-bench}"
runs="${RUNS:-7}"

if [ -z "${BRIVEL_BENCH_SESSION:-}" ]; then
  export BRIVEL_BENCH_SESSION=1
  if [ $# -eq 0 ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target brivel bench_startup_bare >/dev/null
  fi
  exec "$here/scripts/with-test-session.sh" "$0" "$@"
fi
console="${1:-$build/brivel}"
bare="${2:-$build/bench/bench_startup_bare}"

display=""
for n in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x820x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

export DISPLAY="$display" QT_QPA_PLATFORM=xcb BRIVEL_EXIT_ON_FIRST_FRAME=1
# Nothing listens there: the console never leaves the machine.
export BRIVEL_API_URL=http://127.0.0.1:9/api/v1

one() { # prints "<first-frame ms> <launch-to-exit ms>"
  local t0 t1 ms
  t0="$(date +%s%N)"
  ms="$(timeout 20 "$@" 2>&1 | sed -n 's/^first-frame: \([0-9]*\) ms$/\1/p' | head -n1 || true)"
  t1="$(date +%s%N)"
  [ -n "$ms" ] || { echo "first-frame.sh: no first-frame line from $1 (is the hook built in?)" >&2; exit 1; }
  echo "$ms $(( (t1 - t0) / 1000000 ))"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

c="$(mktemp)"; b="$(mktemp)"
for _ in $(seq 1 "$runs"); do
  one "$console" >>"$c"
  one "$bare" >>"$b"
done
cf="$(cut -d' ' -f1 "$c" | median)"; cw="$(cut -d' ' -f2 "$c" | median)"
bf="$(cut -d' ' -f1 "$b" | median)"; bw="$(cut -d' ' -f2 "$b" | median)"
rm -f "$c" "$b"
awk -v cf="$cf" -v cw="$cw" -v bf="$bf" -v bw="$bw" -v runs="$runs" 'BEGIN {
  printf "first frame under Xvfb (median of %d)   first frame   launch to exit\n", runs
  printf "  brivel, sign-in screen                %7d ms     %7d ms\n", cf, cw
  printf "  bare Quick Controls window            %7d ms     %7d ms\n", bf, bw
  printf "  ratio console / bare                  %7.2f        %7.2f\n", cf / bf, cw / bw
}'
