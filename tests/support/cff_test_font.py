"""Writes cff_test_font.hpp: a small OpenType font with CFF outlines, whose contours end in curves as CFF contours do.

"o" is a ring of two circles, each of four cubic curves; "l" a bar of straight lines.
Run from this folder: /usr/bin/python3 cff_test_font.py (needs Debian's python3-fonttools).
"""
import io

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen

UNITS_PER_EM = 1000
KAPPA = 0.5523  # a quarter circle as one cubic


def circle(pen, cx, cy, r, clockwise):
    k = KAPPA * r
    quarters = [((cx + r, cy), (cx + r, cy + k), (cx + k, cy + r), (cx, cy + r)),
                ((cx, cy + r), (cx - k, cy + r), (cx - r, cy + k), (cx - r, cy)),
                ((cx - r, cy), (cx - r, cy - k), (cx - k, cy - r), (cx, cy - r)),
                ((cx, cy - r), (cx + k, cy - r), (cx + r, cy - k), (cx + r, cy))]
    if clockwise:
        quarters = [(end, c2, c1, start) for start, c1, c2, end in reversed(quarters)]
    pen.moveTo(quarters[0][0])
    for _, c1, c2, end in quarters:
        pen.curveTo(c1, c2, end)
    pen.closePath()


def ring():
    pen = T2CharStringPen(600, None)
    circle(pen, 300, 250, 250, clockwise=False)  # outer contours run anticlockwise in CFF
    circle(pen, 300, 250, 150, clockwise=True)
    return pen.getCharString()


def bar():
    pen = T2CharStringPen(300, None)
    pen.moveTo((100, 0))
    for point in [(200, 0), (200, 700), (100, 700)]:
        pen.lineTo(point)
    pen.closePath()
    return pen.getCharString()


def blank(advance):
    pen = T2CharStringPen(advance, None)
    return pen.getCharString()


font = FontBuilder(UNITS_PER_EM, isTTF=False)
glyphs = [".notdef", "space", "l", "o"]
font.setupGlyphOrder(glyphs)
font.setupCharacterMap({ord(" "): "space", ord("l"): "l", ord("o"): "o"})
font.setupCFF("RingsTest-Regular", {"FullName": "Rings Test"},
              {".notdef": blank(500), "space": blank(250), "l": bar(), "o": ring()}, {})
font.setupHorizontalMetrics({".notdef": (500, 0), "space": (250, 0), "l": (300, 100), "o": (600, 50)})
font.setupHorizontalHeader(ascent=800, descent=-200)
font.setupNameTable({"familyName": "Rings Test", "styleName": "Regular"})
font.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
font.setupPost()
file = io.BytesIO()
font.save(file)
data = file.getvalue()
rows = [", ".join(f"0x{byte:02x}" for byte in data[start:start + 19]) for start in range(0, len(data), 19)]
with open("cff_test_font.hpp", "w") as header:
    header.write("""#pragma once

#include <cstdint>
#include <string_view>

// Written by cff_test_font.py.

namespace corvane::test {

/// A font with CFF outlines: "o" is a ring whose two contours end in curves, as CFF contours do, and "l" a bar of
/// straight lines.
inline constexpr std::uint8_t cff_test_font[] = {
""" + "".join(f"    {row},\n" for row in rows) + """};
inline constexpr std::string_view cff_test_family = "Rings Test";

} // namespace corvane::test
""")
