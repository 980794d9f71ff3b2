#!/usr/bin/env bash
# What a user waits for at start-up: the first frame of the starting screen
# and of the sign-in screen, against the first frame of the bare Quick
# Controls window (bench/startup/bare.cpp), under Xvfb and offscreen.
#
# Every program started with BRIVEL_EXIT_ON_FIRST_FRAME prints
# "first-frame: N ms" (milliseconds since main began, taken when the frame
# was swapped to the screen) and quits; the console also prints how long its
# keychain took to say that no session is stored. Runs alternate bare,
# starting screen, bare, sign-in screen, ..., and each console run is paired
# with the bare run just before it, so that a change in the machine's load
# falls on both halves of a pair. Prints, per platform, the medians, the
# median of the pair ratios and the median peak memory.
#
# The console runs in a throw-away keychain with nothing stored and an API
# address where nothing listens, so it goes straight to the sign-in screen
# and never leaves the machine.
#
# Usage: bench/startup/first-frame.sh [build-dir]
#   default build-dir: build-bench/ (configured and built in Release here)
#   RUNS=9                  pairs of each kind per platform
#   PLATFORMS="xcb offscreen"
#   BENCH_RAW=1             also print every run's figure
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${RUNS:-9}"
platforms="${PLATFORMS:-xcb offscreen}"

if [ -z "${BRIVEL_BENCH_SESSION:-}" ]; then
  export BRIVEL_BENCH_SESSION=1
  build="${1:-$here/build-bench}"
  configure=()
  [ $# -eq 0 ] && configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
  "$here/scripts/build.sh" "$build" "${configure[@]}" -- brivel bench_startup_bare >/dev/null
  exec "$here/scripts/with-test-session.sh" "$0" "$(cd "$build" && pwd)"
fi
build="$1"
console="$build/brivel"
bare="$build/bench/bench_startup_bare"

. "$here/scripts/shots/lib.sh"
work="$(mktemp -d)"
trap 'shots_cleanup; rm -rf "$work"' EXIT
shots_display

export BRIVEL_API_URL=http://127.0.0.1:9/api/v1

# one PLATFORM MODE PROGRAM: prints "<first-frame ms> <keychain ms or -> <peak KiB>"
one() {
  local platform="$1" mode="$2"; shift 2
  local out="$work/out" mem="$work/mem" ms keychain
  QT_QPA_PLATFORM="$platform" BRIVEL_EXIT_ON_FIRST_FRAME="$mode" \
    timeout 20 /usr/bin/time -f '%M' -o "$mem" "$@" >/dev/null 2>"$out" || true
  ms="$(sed -n 's/^first-frame: \([0-9]*\) ms.*/\1/p' "$out" | head -n1)"
  [ -n "$ms" ] || { echo "first-frame.sh: no first-frame line from $1 on $platform:" >&2; cat "$out" >&2; exit 1; }
  keychain="$(sed -n 's/^first-frame: .* keychain=\([0-9-]*\) ms$/\1/p' "$out" | head -n1)"
  echo "$ms ${keychain:--} $(grep -E '^[0-9]+$' "$mem" | tail -n1)"
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { awk -v c="$1" '$c != "-" { print $c }' "$2" | median; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for platform in $platforms; do
  : >"$work/bare1"; : >"$work/bare2"; : >"$work/starting"; : >"$work/signin"
  for _ in $(seq 1 "$runs"); do
    one "$platform" 1 "$bare" >>"$work/bare1"
    one "$platform" starting "$console" >>"$work/starting"
    one "$platform" 1 "$bare" >>"$work/bare2"
    one "$platform" signin "$console" >>"$work/signin"
  done
  # Pair ratios: the console run against the bare run just before it; for
  # the sign-in screen also without the keychain's round trip.
  paste -d' ' "$work/starting" "$work/bare1" | awk '{ print $1 / $4 }' >"$work/r-starting"
  paste -d' ' "$work/signin" "$work/bare2" | awk '{ print $1 / $4 }' >"$work/r-signin"
  paste -d' ' "$work/signin" "$work/bare2" | awk '$2 != "-" { print ($1 - $2) / $4 }' >"$work/r-signin-own"
  paste -d' ' "$work/signin" "$work/bare2" | awk '{ print $3 / $6 }' >"$work/r-mem"
  if [ -n "${BENCH_RAW:-}" ]; then   # every run: first frame, keychain, peak KiB
    for f in bare1 starting bare2 signin; do echo "$platform $f:" $(cut -d' ' -f1 "$work/$f") >&2; done
  fi
  cat "$work/bare1" "$work/bare2" >"$work/bare"
  name="$platform"; [ "$platform" = xcb ] && name="Xvfb (xcb)"
  printf '%s, %d pairs of each kind          first frame   pair ratio   peak memory\n' "$name" "$runs"
  printf '  bare Quick Controls window        %7.0f ms                  %6.1f MiB\n' \
    "$(col 1 "$work/bare")" "$(echo "$(col 3 "$work/bare")" | awk '{ print $1 / 1024 }')"
  printf '  starting screen                   %7.0f ms     %6.2f\n' \
    "$(col 1 "$work/starting")" "$(median <"$work/r-starting")"
  printf '  sign-in screen                    %7.0f ms     %6.2f       %6.1f MiB (ratio %.2f)\n' \
    "$(col 1 "$work/signin")" "$(median <"$work/r-signin")" \
    "$(echo "$(col 3 "$work/signin")" | awk '{ print $1 / 1024 }')" "$(median <"$work/r-mem")"
  printf '    of which the keychain           %7.0f ms\n' "$(col 2 "$work/signin")"
  printf '  sign-in less the keychain                        %6.2f\n' "$(median <"$work/r-signin-own")"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
