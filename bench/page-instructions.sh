#!/usr/bin/env bash
# The instructions it takes to build a list page's cards, counted by
# callgrind: a figure that the machine's load does not move, for comparing
# two trees where bench_page_frame's times vary by a third from one round to
# the next.
#
# For each page, bench_page_frame runs under valgrind twice, with RUNS=1 and
# RUNS=2, collecting only inside the page's building (the row model's
# batches, which create the cards: their bindings, texts and layouts) and the
# window's frames (polish, synchronisation, drawing). The second count less
# the first is one run on a page whose documents are already loaded: the
# cards' own cost. Under valgrind the program runs some fifty times slower,
# so the page's time budget a frame would cut the cards into other batches
# than on the machine, and from one run to the next: the page builds every
# card in one batch here (BENCH_BUDGET_MS). Prints, per page, the
# instructions a card for the building alone and with the frames. (The
# dashboard's frames vary by a sixth from run to run: it draws a few frames
# more or fewer; its building does not.)
#
# Usage: bench/page-instructions.sh [build-dir]
#   default build-dir: build-bench/ (configured and built in Release here)
#   PAGES="payments refunds"   the pages (default every list page)
#   SIZE=20                    the records of a page
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/bench/startup/lib.sh"
bench_session "${1:-}" bench_page_frame
bench="$BENCH_BUILD/bench/bench_page_frame"
pages="${PAGES:-reservations payments requests refunds payouts dashboard}"
size="${SIZE:-20}"
command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null || {
  echo "page-instructions: needs valgrind (callgrind and callgrind_annotate)" >&2
  exit 1
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# count PAGE RUNS: one valgrind run, its counts in $work/PAGE.RUNS.out
count() {
  RUNS="$2" BENCH_BUDGET_MS=600000 QT_QPA_PLATFORM=offscreen valgrind -q --tool=callgrind \
    --toggle-collect='brivel::KeyedRowModel::update*' --toggle-collect='QQuickWindowPrivate::polishItems*' \
    --toggle-collect='QQuickWindowPrivate::syncSceneGraph*' --toggle-collect='QQuickWindowPrivate::renderSceneGraph*' \
    --callgrind-out-file="$work/$1.$2.out" "$bench" "$size" --page "$1" >/dev/null 2>"$work/$1.$2.log" || {
    echo "page-instructions: $1 failed:" >&2
    cat "$work/$1.$2.log" >&2
    return 1
  }
}

# counted FILE: "<building> <all>", the building's inclusive count and all
# that was collected
counted() {
  callgrind_annotate --inclusive=yes "$1" 2>/dev/null | awk '
    /PROGRAM TOTALS/ && a == "" { a = $1 }
    /brivel::KeyedRowModel::update\(/ && b == "" { b = $1 }
    END { gsub(",", "", a); gsub(",", "", b); print (b == "" ? 0 : b), (a == "" ? 0 : a) }'
}

pids=()
for page in $pages; do
  count "$page" 1 & pids+=($!)
  count "$page" 2 & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

echo "instructions a card, one warm run of $size records (callgrind)"
printf '%-13s %14s %14s\n' page building "with frames"
for page in $pages; do
  read -r b1 a1 <<<"$(counted "$work/$page.1.out")"
  read -r b2 a2 <<<"$(counted "$work/$page.2.out")"
  printf '%-13s %14d %14d\n' "$page" $(((b2 - b1) / size)) $(((a2 - a1) / size))
done
