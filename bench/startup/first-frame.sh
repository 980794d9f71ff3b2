#!/usr/bin/env bash
# What a user waits for at start-up: the first frame of the starting screen
# and of the sign-in screen, against the first frame of the bare Quick
# Controls window (bench/startup/bare.cpp), under Xvfb and offscreen.
#
# Every program started with BRIVEL_EXIT_ON_FIRST_FRAME prints
# "first-frame: N ms ... renderer=R" (milliseconds since main began, taken
# when the frame was swapped to the screen, and the scene graph it drew with)
# and quits; the console also prints how long its keychain took to say that
# no session is stored, and how much of that came after the window's first
# frame: the keychain is asked while the window's documents load, and the
# sign-in screen is built once both the starting screen's frame and the
# keychain's answer are in, so that part is all the sign-in screen waited
# for the keychain. The bare window runs twice per console run: with the
# scene graph the console chooses on this machine (the same choice, compiled
# in) and with Qt's own default (BRIVEL_BARE_RENDERER=default). Runs
# alternate bare, starting screen, bare by default, bare, sign-in screen, bare
# by default, ...; each console run is paired with the same-renderer bare run
# just before it and the default one just after, so that a change in the
# machine's load falls on both halves of a pair. Prints, per platform, the
# medians, the median of the pair ratios against both bare windows and the
# median peak memory; a same-renderer bare run that drew with another scene
# graph than the console stops the script.
#
# Under Xvfb the same screens are then watched from outside as well
# (bench_window_watch): from the launch to the window drawn, the starting
# screen against the bare window's first picture and the sign-in screen
# against the picture the bare window settles on, in alternating pairs again,
# both programs with the same scene graph and neither asked to measure itself.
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

. "$here/bench/startup/lib.sh"
bench_session "${1:-}" brivel bench_startup_bare bench_window_watch
build="$BENCH_BUILD"
console="$build/brivel"
bare="$build/bench/bench_startup_bare"
watch="$build/bench/bench_window_watch"

. "$here/scripts/shots/lib.sh"
work="$(mktemp -d)"
trap 'shots_cleanup; rm -rf "$work"' EXIT
shots_display

export BRIVEL_API_URL=http://127.0.0.1:9/api/v1

# one PLATFORM MODE PROGRAM...: prints
# "<first-frame ms> <keychain's wait ms or -> <peak KiB> <renderer> <keychain ms or ->"
one() {
  local platform="$1" mode="$2"; shift 2
  local out="$work/out" mem="$work/mem" ms keychain waited renderer
  QT_QPA_PLATFORM="$platform" BRIVEL_EXIT_ON_FIRST_FRAME="$mode" \
    timeout 20 /usr/bin/time -f '%M' -o "$mem" "$@" >/dev/null 2>"$out" || true
  ms="$(sed -n 's/^first-frame: \([0-9]*\) ms.*/\1/p' "$out" | head -n1)"
  [ -n "$ms" ] || { echo "first-frame.sh: no first-frame line from $1 on $platform:" >&2; cat "$out" >&2; exit 1; }
  keychain="$(sed -n 's/^first-frame: .* keychain=\([0-9-]*\) ms.*/\1/p' "$out" | head -n1)"
  waited="$(sed -n 's/^first-frame: .* waited=\([0-9-]*\) ms$/\1/p' "$out" | head -n1)"
  renderer="$(sed -n 's/^first-frame: .* renderer=\([a-z0-9]*\).*/\1/p' "$out" | head -n1)"
  echo "$ms ${waited:--} $(grep -E '^[0-9]+$' "$mem" | tail -n1) ${renderer:-unknown} ${keychain:--}"
}
col() { awk -v c="$1" '$c != "-" { print $c }' "$2" | median; }
# ratios CONSOLE BARE: the pair ratios of first frames, one a line
ratios() { paste -d' ' "$1" "$2" | awk '{ print $1 / $6 }'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for platform in $platforms; do
  for f in bare1 default1 starting bare2 default2 signin; do : >"$work/$f"; done
  for _ in $(seq 1 "$runs"); do
    one "$platform" 1 "$bare" >>"$work/bare1"
    one "$platform" starting "$console" >>"$work/starting"
    BRIVEL_BARE_RENDERER=default one "$platform" 1 "$bare" >>"$work/default1"
    one "$platform" 1 "$bare" >>"$work/bare2"
    one "$platform" signin "$console" >>"$work/signin"
    BRIVEL_BARE_RENDERER=default one "$platform" 1 "$bare" >>"$work/default2"
  done
  renderer="$(cut -d' ' -f4 "$work/signin" | sort -u | tr '\n' ' ')"
  if [ "$(cat "$work/starting" "$work/signin" "$work/bare1" "$work/bare2" | cut -d' ' -f4 | sort -u | wc -l)" -ne 1 ]; then
    echo "first-frame.sh: the bare window and the console drew with different scene graphs on $platform:" >&2
    for f in bare1 starting bare2 signin; do echo "  $f: $(cut -d' ' -f4 "$work/$f" | sort -u | tr '\n' ' ')" >&2; done
    exit 1
  fi
  default="$(cut -d' ' -f4 "$work/default1" | sort -u | tr '\n' ' ')"
  # Pair ratios: the console run against the bare runs beside it; for the
  # sign-in screen also without what it waited for the keychain.
  ratios "$work/starting" "$work/bare1" >"$work/r-starting"
  ratios "$work/starting" "$work/default1" >"$work/d-starting"
  ratios "$work/signin" "$work/bare2" >"$work/r-signin"
  ratios "$work/signin" "$work/default2" >"$work/d-signin"
  paste -d' ' "$work/signin" "$work/bare2" | awk '$2 != "-" { print ($1 - $2) / $6 }' >"$work/r-signin-own"
  paste -d' ' "$work/signin" "$work/default2" | awk '$2 != "-" { print ($1 - $2) / $6 }' >"$work/d-signin-own"
  paste -d' ' "$work/signin" "$work/bare2" | awk '{ print $3 / $8 }' >"$work/r-mem"
  paste -d' ' "$work/signin" "$work/default2" | awk '{ print $3 / $8 }' >"$work/d-mem"
  if [ -n "${BENCH_RAW:-}" ]; then   # every run: first frame
    for f in bare1 starting default1 bare2 signin default2; do echo "$platform $f:" $(cut -d' ' -f1 "$work/$f") >&2; done
  fi
  cat "$work/bare1" "$work/bare2" >"$work/bare"
  cat "$work/default1" "$work/default2" >"$work/default"
  mib() { awk '{ print $1 / 1024 }'; }
  name="$platform"; [ "$platform" = xcb ] && name="Xvfb (xcb)"
  printf '%s, %d pairs of each kind; the console draws with: %s\n' "$name" "$runs" "$renderer"
  printf '                                    first frame   peak memory   pair ratio: same renderer   bare default\n'
  printf '  bare window, same renderer        %7.0f ms    %6.1f MiB\n' \
    "$(col 1 "$work/bare")" "$(col 3 "$work/bare" | mib)"
  printf '  bare window, its default (%s)%*s%7.0f ms    %6.1f MiB\n' "${default% }" $((7 - ${#default})) '' \
    "$(col 1 "$work/default")" "$(col 3 "$work/default" | mib)"
  printf '  starting screen                   %7.0f ms                               %6.2f         %6.2f\n' \
    "$(col 1 "$work/starting")" "$(median <"$work/r-starting")" "$(median <"$work/d-starting")"
  printf '  sign-in screen                    %7.0f ms    %6.1f MiB               %6.2f         %6.2f\n' \
    "$(col 1 "$work/signin")" "$(col 3 "$work/signin" | mib)" "$(median <"$work/r-signin")" "$(median <"$work/d-signin")"
  printf '    the keychain'"'"'s answer             %7.0f ms from the session'"'"'s start\n' "$(col 5 "$work/signin")"
  printf '    of which after the first frame  %7.0f ms\n' "$(col 2 "$work/signin")"
  printf '  sign-in less that wait                                                   %6.2f         %6.2f\n' \
    "$(median <"$work/r-signin-own")" "$(median <"$work/d-signin-own")"
  printf '  sign-in screen, peak memory                                              %6.2f         %6.2f\n' \
    "$(median <"$work/r-mem")" "$(median <"$work/d-mem")"
done
case " $platforms " in *" xcb "*)
  for f in o-bare1 o-starting o-bare2 o-signin; do : >"$work/$f"; done
  for _ in $(seq 1 "$runs"); do
    bench_watched 30 --first --timeout 20000 -- "$bare" >>"$work/o-bare1"
    bench_watched 30 --first --timeout 20000 -- "$console" >>"$work/o-starting"
    bench_watched 30 --settle 800 --timeout 20000 -- "$bare" >>"$work/o-bare2"
    bench_watched 30 --settle 800 --timeout 20000 -- "$console" >>"$work/o-signin"
  done
  printf 'Xvfb (xcb) watched from outside, %d pairs of each kind, launch to the window drawn   pair ratio\n' "$runs"
  printf '  bare window, first picture        %7.0f ms\n' "$(median <"$work/o-bare1")"
  printf '  starting screen                   %7.0f ms                               %6.2f\n' \
    "$(median <"$work/o-starting")" "$(pair_ratio "$work/o-starting" "$work/o-bare1")"
  printf '  bare window, settled              %7.0f ms\n' "$(median <"$work/o-bare2")"
  printf '  sign-in screen, settled           %7.0f ms                               %6.2f\n' \
    "$(median <"$work/o-signin")" "$(pair_ratio "$work/o-signin" "$work/o-bare2")"
  ;;
esac
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
