#!/usr/bin/env bash
# Makes the three VelmPeso fonts in fonts/: the peso sign (U+20B1) alone,
# taken from DejaVu Sans (Regular and Bold; SemiBold is interpolated between
# the two outlines, which have the same points) and renamed, as DejaVu's
# licence asks of modified copies. The generated files are committed; this
# needs Debian's python3-fonttools and fonts-dejavu-core only when they are
# made again:  apt-get install -y --no-install-recommends python3-fonttools
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$here/fonts"
dejavu=/usr/share/fonts/truetype/dejavu
py=/usr/bin/python3   # Debian's python, which has fontTools (a pyenv one may not)
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

for weight in Regular Bold; do
  src="$dejavu/DejaVuSans.ttf"
  [ "$weight" = Bold ] && src="$dejavu/DejaVuSans-Bold.ttf"
  "$py" -m fontTools.subset "$src" --unicodes=U+20B1 --layout-features='' --no-hinting \
    --desubroutinize --notdef-outline --name-IDs='*' --output-file="$tmp/$weight.ttf"
done

"$py" - "$tmp" "$out" <<'PY'
import sys
from fontTools.ttLib import TTFont

tmp, out = sys.argv[1], sys.argv[2]
FAMILY = "VelmPeso"
NOTICE = ("Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. "
          "DejaVu changes are in public domain. Peso sign of DejaVu Sans, renamed.")

def contours(glyph):
    """The glyph's contours as lists of (x, y, on-curve) points."""
    points, start = [], 0
    for end in glyph.endPtsOfContours:
        points.append([(*glyph.coordinates[i], glyph.flags[i] & 1) for i in range(start, end + 1)])
        start = end + 1
    return points

def match(a, b):
    """The rotation of contour b that best lines up with contour a, and its cost.
    The weights store their contours in different orders and starting points."""
    best = None
    if len(a) != len(b):
        return None
    for shift in range(len(b)):
        r = b[shift:] + b[:shift]
        if any(p[2] != q[2] for p, q in zip(a, r)):
            continue
        cost = sum((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 for p, q in zip(a, r))
        if best is None or cost < best[1]:
            best = (r, cost)
    return best

def interpolate(regular, bold, t):
    """A font whose outlines lie t of the way from regular to bold."""
    font = TTFont(regular)
    other = TTFont(bold)
    for name in font.getGlyphOrder():
        a, b = font['glyf'][name], other['glyf'][name]
        if a.numberOfContours <= 0 or a.numberOfContours != b.numberOfContours:
            continue
        mine, theirs = contours(a), contours(b)
        coords = []
        for contour in mine:
            options = [m for m in (match(contour, c) for c in theirs) if m]
            if not options:
                sys.exit(f"make-peso-font: {name} differs in shape between the weights")
            partner = min(options, key=lambda m: m[1])[0]
            theirs = [c for c in theirs if sorted(c) != sorted(partner)]
            coords += [(round(p[0] + (q[0] - p[0]) * t), round(p[1] + (q[1] - p[1]) * t))
                       for p, q in zip(contour, partner)]
        a.coordinates = a.coordinates.__class__(coords)
        wa, la = font['hmtx'][name]
        wb, lb = other['hmtx'][name]
        font['hmtx'][name] = (round(wa + (wb - wa) * t), round(la + (lb - la) * t))
    return font

def finish(font, style, weight_class):
    name = font['name']
    name.names = []
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    for nid, value in {0: NOTICE, 1: FAMILY, 2: style, 3: f"{FAMILY}-{style};1.000",
                       4: full, 5: "Version 1.000", 6: f"{FAMILY}-{style}",
                       13: "Bitstream Vera licence: see DejaVu-LICENSE.txt",
                       16: FAMILY, 17: style}.items():
        name.setName(value, nid, 3, 1, 0x409)
        name.setName(value, nid, 1, 0, 0)
    os2 = font['OS/2']
    os2.usWeightClass = weight_class
    bold = style == "Bold"
    os2.fsSelection = (os2.fsSelection & ~0b1100001) | (0b100000 if bold else 0b1000000)
    font['head'].macStyle = 1 if bold else 0
    font.save(f"{out}/{FAMILY}-{style}.ttf")

finish(TTFont(f"{tmp}/Regular.ttf"), "Regular", 400)
# SemiBold (600) is two thirds of the way from Regular (400) to Bold (700).
finish(interpolate(f"{tmp}/Regular.ttf", f"{tmp}/Bold.ttf", 2 / 3), "SemiBold", 600)
finish(TTFont(f"{tmp}/Bold.ttf"), "Bold", 700)
PY

sed -n '/^License: bitstream-vera/,/^Files: debian/p' /usr/share/doc/fonts-dejavu-core/copyright \
  | sed -e '1d' -e '$d' -e 's/^ //' -e 's/^\.$//' > "$tmp/licence"
{ echo "VelmPeso-*.ttf are the peso sign of DejaVu Sans (https://dejavu-fonts.github.io/),"
  echo "renamed. DejaVu Sans is derived from Bitstream Vera under this licence:"
  echo
  echo "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is"
  echo "a trademark of Bitstream, Inc. DejaVu changes are in public domain."
  echo
  cat "$tmp/licence"; } > "$out/DejaVu-LICENSE.txt"
ls -l "$out"/VelmPeso-*.ttf
