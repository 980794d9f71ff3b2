#!/usr/bin/env bash
# Start-up cost of the console against a bare Qt Quick Controls window.
# Builds both (Release, build-bench/), runs each RUNS times (default 5)
# offscreen, alternating, under /usr/bin/time (peak memory), and prints the median time
# from process start to the event loop (wall time less the 2.5 s both wait
# in their loop) and the median peak memory, with the console/bare ratios.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BRIVEL_BENCH_BUILD:-$here/build-bench}"
runs="${RUNS:-5}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brivel bench_startup_bare >/dev/null

export QT_QPA_PLATFORM=offscreen
# The console's smoke run sends nothing, but keep it off the network anyway.
export BRIVEL_API_URL=http://127.0.0.1:9/api/v1

measure() { # prints "<seconds to event loop> <peak KiB>"
  local report="$build/bench-time.txt" t0 t1
  t0="$(date +%s%N)"
  # The exit code is not looked at: a smoke run with problems starts up all the same.
  /usr/bin/time -f '%M' -o "$report" "$@" >/dev/null 2>&1 || true
  t1="$(date +%s%N)"
  awk -v t0="$t0" -v t1="$t1" '/^[0-9]+$/ { rss = $1 } END { printf "%.3f %d\n", (t1 - t0) / 1e9 - 2.5, rss }' "$report"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$build/bench-console.txt"
: >"$build/bench-bare.txt"
for _ in $(seq 1 "$runs"); do
  measure "$build/brivel" --smoke >>"$build/bench-console.txt"
  measure "$build/bench/bench_startup_bare" >>"$build/bench-bare.txt"
done

ct="$(cut -d' ' -f1 "$build/bench-console.txt" | median)"
cm="$(cut -d' ' -f2 "$build/bench-console.txt" | median)"
bt="$(cut -d' ' -f1 "$build/bench-bare.txt" | median)"
bm="$(cut -d' ' -f2 "$build/bench-bare.txt" | median)"
awk -v ct="$ct" -v cm="$cm" -v bt="$bt" -v bm="$bm" -v runs="$runs" 'BEGIN {
  printf "start-up (median of %d, offscreen)   to event loop   peak memory\n", runs
  printf "  brivel --smoke                     %7.3f s      %7.1f MiB\n", ct, cm / 1024
  printf "  bare Quick Controls window         %7.3f s      %7.1f MiB\n", bt, bm / 1024
  printf "  ratio console / bare               %7.2f        %7.2f\n", (bt > 0 ? ct / bt : 0), (bm > 0 ? cm / bm : 0)
}'
