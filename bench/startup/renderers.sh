#!/usr/bin/env bash
# Pictures of every screen under Qt Quick's software renderer and under its
# OpenGL renderer (on Mesa's llvmpipe where there is no GPU), compared pixel
# by pixel. Both sets are taken under Xvfb: the real program's signed-out
# and blocking screens (scripts/shots/signed-out.sh), and the shell, the
# requests page with its dialog and the shared controls through the QML
# test runner's grabs (scripts/shots/*-grab.qml, gallery-controls.qml).
#
# Each pair goes through bench_picture_diff (bench/startup/picture-diff.cpp),
# which tells the edge noise of two kinds of anti-aliasing from a real
# difference; a picture of each real difference goes to OUT/diff/. What a
# run itself changes also counts as real: the text cursor's blink, the
# spinner's turn, durations written into the technical details.
#
# Usage: bench/startup/renderers.sh [build-dir] [out-dir]
#   defaults: build/ and shots/renderers/
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
"$repo/scripts/build.sh" "${1:-$repo/build}" -- brivel brivel-standin tst_quick bench_picture_diff >/dev/null
build="$(cd "${1:-$repo/build}" && pwd)"
out="${2:-$repo/shots/renderers}"
mkdir -p "$out/opengl" "$out/software" "$out/diff"
out="$(cd "$out" && pwd)"
diff_tool="$build/bench/bench_picture_diff"

. "$repo/scripts/shots/lib.sh"
trap shots_cleanup EXIT
shots_display

for renderer in opengl software; do
  echo "== $renderer"
  (
    unset QT_QUICK_BACKEND QSG_RHI_BACKEND
    if [ "$renderer" = opengl ]; then export QSG_RHI_BACKEND=opengl; else export QT_QUICK_BACKEND=software; fi
    "$repo/scripts/shots/signed-out.sh" "$build" "$out/$renderer" >/dev/null
    for grab in shell-grab.qml requests-grab.qml gallery-controls.qml; do
      QT_QPA_PLATFORM=xcb "$repo/scripts/shots/grab.sh" "$grab" "$build" "$out/$renderer" | grep -E '^(FAIL|Totals)' || true
    done
  )
done

echo "== differences: all pixels beyond 2 %; after the blur and the one-pixel tolerance"
different=0
for a in "$out/opengl"/*.png; do
  name="$(basename "$a")"
  b="$out/software/$name"
  [ -f "$b" ] || { echo "  $name: only under OpenGL"; continue; }
  printf '  %-36s ' "$name"
  QT_QPA_PLATFORM=offscreen "$diff_tool" "$a" "$b" "$out/diff/$name" 2>/dev/null || different=$((different + 1))
done
# The comparison must see a real change: a picture against itself moved by
# three pixels is different, against itself the same.
sample="$(ls "$out/software"/*.png | head -n1)"
/usr/bin/convert "$sample" -roll +3+0 "$out/diff/self-check-moved.png"
QT_QPA_PLATFORM=offscreen "$diff_tool" "$sample" "$sample" >/dev/null 2>&1 \
  && ! QT_QPA_PLATFORM=offscreen "$diff_tool" "$sample" "$out/diff/self-check-moved.png" >/dev/null 2>&1 \
  || { echo "renderers.sh: the comparison's self-check failed" >&2; exit 1; }
rm -f "$out/diff/self-check-moved.png"
echo "$different picture(s) differ beyond anti-aliasing; see $out/diff/"
