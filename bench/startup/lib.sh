# Shared by the start-up benchmarks (bench/startup/*.sh). Source it, then:
#
#   bench_session BUILD_DIR_OR_EMPTY TARGET...
#       outside a benchmark session: builds TARGET... in the given build tree
#       (or configures and builds a Release tree in build-bench/), then runs
#       the calling script again, with that tree, inside
#       scripts/with-test-session.sh (a throw-away keychain) and does not
#       return; inside it: sets BENCH_BUILD to the tree and returns
#   bench_standin                the picture helpers of scripts/shots/lib.sh on
#                                BENCH_BUILD, under Xvfb, with the stand-in
#                                program started (SHOTS_API, the demo accounts)
#                                and a work folder BENCH_WORK, all cleaned up
#                                when the script exits
#   median                       the median of the numbers on stdin, one a line
#   pair_ratio A B               the median of the ratios of file A's numbers to
#                                file B's, line by line (alternated pairs)
#   bench_watched SECONDS OPTION... -- PROGRAM...
#                                the ms from PROGRAM's launch to its window
#                                drawn, watched from outside under Xvfb by
#                                bench_window_watch (OPTIONs are its own) for
#                                at most SECONDS; stops the script when the
#                                window was not seen drawn

BENCH_REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

bench_session() {
  local given="$1" build configure=()
  shift
  if [ -z "${BRIVEL_BENCH_SESSION:-}" ]; then
    export BRIVEL_BENCH_SESSION=1
    build="${given:-$BENCH_REPO/build-bench}"
    [ -n "$given" ] || configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
    "$BENCH_REPO/scripts/build.sh" "$build" "${configure[@]}" -- "$@" >/dev/null
    exec "$BENCH_REPO/scripts/with-test-session.sh" "$0" "$(cd "$build" && pwd)"
  fi
  BENCH_BUILD="$given"
}

bench_standin() {
  export SHOTS_BUILD="$BENCH_BUILD"
  . "$BENCH_REPO/scripts/shots/lib.sh"
  BENCH_WORK="$(mktemp -d)"
  shots_begin "$BENCH_WORK/shots"
  trap 'shots_cleanup; rm -rf "$BENCH_WORK"' EXIT
  shots_standin
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

pair_ratio() {
  paste -d' ' "$1" "$2" | awk '{ print $1 / $2 }' | median
}

bench_watched() {
  local seconds="$1" err ms
  shift
  err="$(mktemp)"
  ms="$(env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb timeout "$seconds" "$BENCH_BUILD/bench/bench_window_watch" "$@" \
        2>"$err" | sed -n 's/^drawn: \([0-9]*\) ms$/\1/p')"
  if [ -z "$ms" ]; then
    echo "$(basename "$0"): ${*: -1} was not seen drawn:" >&2
    cat "$err" >&2
    rm -f "$err"
    exit 1
  fi
  rm -f "$err"
  echo "$ms"
}
