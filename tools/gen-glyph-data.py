#!/usr/bin/env python3
"""Writes src/text/glyph_data.cpp: the built-in 8x8 and 8x16 fonts in code
page 437 order and the byte-to-code-point table they are indexed by; and
tests/text/glyph_sources.cpp: where each glyph came from, for the tests.

The shapes come from the VGA-shaped console fonts of Debian's
console-setup-linux package (PSF1 with Unicode tables), looked up by Unicode
value. Uni2-VGA8 and Uni2-VGA16 are the primary fonts, but they draw several
code points with one stand-in glyph (the double-line box characters with the
single-line ones, the triangles with the arrows), and their 8-row Greek
letters are copies or fragments of other glyphs. So a font's glyph is taken
only if no other code page 437 character of that font has the same bitmap;
else the next font is asked. The few shapes no font of the package has right
are drawn by hand below, and a few more are drawn from other glyphs so that
they fit together (INVERSE_OF, draw_mixed_box). The script prints where each glyph came from
when that is not the primary font, and stops when a box-drawing glyph's arms
would not join those of its neighbours.

Needs console-setup-linux installed (apt-get install console-setup-linux).
Run from the repository's top folder:

    python3 tools/gen-glyph-data.py [CONSOLEFONTS-DIR]
"""
import gzip
import os
import struct
import sys
import unicodedata
from collections import namedtuple

FONT_DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts"
OUT_DATA = "src/text/glyph_data.cpp"
OUT_SOURCES = "tests/text/glyph_sources.cpp"

# The fonts asked, in order, for each size.
FONTS = {
    8: ["Uni2-VGA8", "FullCyrSlav-VGA8"],
    16: ["Uni2-VGA16", "FullCyrSlav-VGA16"],
}

# Code page 437's pictures for the control range 0x01..0x1F, and 0x7F.
CONTROL_PICTURES = [
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB,
    0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195,
    0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC,
]

# The fonts have the pointers of 0x10 and 0x11 only under the code points of
# the black triangles.
LOOKUP_AS = {0x25BA: 0x25B6, 0x25C4: 0x25C0}

# Shapes no font of the package has right, drawn by hand in the classic PC
# style, top row first, bit 7 = leftmost pixel. Byte 0x00 is blank by
# definition. The 8-row fonts lack the peseta sign, the reversed not sign,
# infinity, intersection and identical-to, and every one of them carries
# wrong bitmaps for the Greek letters: copies of other glyphs (alpha of sharp
# s, Gamma of a box corner, phi of the division sign) or fragments of box
# characters.
HAND_DRAWN = {
    8: {
        0x00: "0000000000000000",
        0x9E: "F8CCCCFAC6CFC6C7",  # peseta sign
        0xA9: "000000FCC0C00000",  # reversed not sign
        0xE0: "000076DCC8DC7600",  # alpha
        0xE2: "00FCCCC0C0C0C000",  # Gamma
        0xE3: "00FE6C6C6C6C6C00",  # pi
        0xE4: "FCCC603060CCFC00",  # Sigma
        0xE5: "00007ED8D8D87000",  # sigma
        0xE7: "0076DC1818181800",  # tau
        0xE8: "FC3078CCCC7830FC",  # Phi
        0xE9: "386CC6FEC66C3800",  # Theta
        0xEA: "386CC6C66C6CEE00",  # Omega
        0xEB: "1C30187CCCCC7800",  # delta
        0xEC: "00007EDBDB7E0000",  # infinity
        0xED: "060C7EDBDB7E60C0",  # phi
        0xEE: "3860C0F8C0603800",  # epsilon
        0xEF: "78CCCCCCCCCCCC00",  # intersection
        0xF0: "00FC00FC00FC0000",  # identical to
    },
    16: {
        0x00: "00000000000000000000000000000000",
        # The fonts draw white circle as a tall oval touching the cell's
        # sides, and the triangles in rows 5-11 (up) and 2-8 (down), so a
        # row of them does not line up: a ring around the bullet 0x07, and
        # both triangles in rows 4-10.
        0x09: "00000000003C664242663C0000000000",  # white circle
        0x1E: "000000001038387C7CFEFE0000000000",  # black up-pointing triangle
        0x1F: "00000000FEFE7C7C3838100000000000",  # black down-pointing triangle
    },
}

# Glyphs drawn from another glyph of the same font, as its inverse within the
# cell, so that each pair fills the cell together whatever the fonts do: the
# inverse bullet and circle, and the half blocks (the fonts' 8x16 upper half
# has 7 rows, leaving a blank row between it and a lower half).
INVERSE_OF = {0x08: 0x07, 0x0A: 0x09, 0xDF: 0xDC, 0xDE: 0xDD}

# The kinds of a box-drawing character's arms, and the straight lines whose
# strokes each kind must have where it meets a cell edge.
NONE, SINGLE, DOUBLE = 0, 1, 2
KIND_NAMES = {NONE: "no", SINGLE: "a single", DOUBLE: "a double"}
SIDES = ("top", "bottom", "left", "right")
STRAIGHT = {("vertical", SINGLE): 0xB3, ("vertical", DOUBLE): 0xBA,
            ("horizontal", SINGLE): 0xC4, ("horizontal", DOUBLE): 0xCD}

# One glyph as the output has it: its rows, and the console font, code point
# and glyph index it came from (font None, index -1 when drawn here; how then
# says how).
Glyph = namedtuple("Glyph", "bitmap font code_point index how")

# Code points that are drawn alike in code page 437 itself.
BLANKS = {0x0000, 0x0020, 0x00A0}


def cp437_code_points():
    table = [0]
    table += CONTROL_PICTURES
    table += list(range(0x20, 0x7F))
    table.append(0x2302)
    table += [ord(bytes([b]).decode("cp437")) for b in range(0x80, 0x100)]
    assert len(table) == 256 and len(set(table)) == 256
    return table


def read_psf1(path):
    """Returns (rows, glyph bitmaps, {code point: glyph index})."""
    with gzip.open(path, "rb") as f:
        data = f.read()
    if data[0:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, rows = data[2], data[3]
    count = 512 if mode & 1 else 256
    if not mode & 2:
        sys.exit(f"{path}: no Unicode table")
    glyphs = [data[4 + i * rows: 4 + (i + 1) * rows] for i in range(count)]
    table = {}
    pos = 4 + count * rows
    index = 0
    in_sequence = False
    while index < count and pos + 2 <= len(data):
        (value,) = struct.unpack_from("<H", data, pos)
        pos += 2
        if value == 0xFFFF:
            index += 1
            in_sequence = False
        elif value == 0xFFFE:
            in_sequence = True
        elif not in_sequence:
            table.setdefault(value, index)
    return rows, glyphs, table


class Font:
    def __init__(self, name, code_points):
        self.name = name
        self.rows, self.glyphs, self.table = read_psf1(
            os.path.join(FONT_DIR, name + ".psf.gz"))
        self.code_points = code_points

    def lookup(self, cp):
        """Returns (code point looked up, glyph index), or None."""
        key = LOOKUP_AS.get(cp, cp)
        if key not in self.table:
            return None
        return key, self.table[key]

    def stand_in_for(self, cp):
        """The other code page 437 characters drawn with cp's bitmap."""
        bitmap = self.glyphs[self.lookup(cp)[1]]
        return [other for other in self.code_points
                if other != cp and not {cp, other} <= BLANKS
                and self.lookup(other)
                and self.glyphs[self.lookup(other)[1]] == bitmap]


def from_fonts(fonts, cp):
    """Returns the first right glyph of cp as a Glyph, or None; and why the
    fonts before it were passed."""
    notes = []
    for font in fonts:
        found = font.lookup(cp)
        if not found:
            notes.append(f"not in {font.name}")
            continue
        shared = font.stand_in_for(cp)
        if shared:
            names = ", ".join(f"U+{c:04X}" for c in shared)
            notes.append(f"{font.name} draws it like {names}")
            continue
        return Glyph(font.glyphs[found[1]], font.name, found[0], found[1], None), notes
    return None, notes


def box_arms(cp):
    """{side: kind} of the arms of a box-drawing character, read from its
    Unicode name: "LIGHT VERTICAL AND LEFT" gives one kind for every arm,
    "DOWN SINGLE AND RIGHT DOUBLE" a kind after each. None for other
    characters."""
    if not 0x2500 <= cp <= 0x256C:
        return None
    directions = {"UP": ["top"], "DOWN": ["bottom"], "LEFT": ["left"], "RIGHT": ["right"],
                  "VERTICAL": ["top", "bottom"], "HORIZONTAL": ["left", "right"]}
    kinds = {"LIGHT": SINGLE, "SINGLE": SINGLE, "DOUBLE": DOUBLE}
    name = unicodedata.name(chr(cp)).removeprefix("BOX DRAWINGS ")
    overall = kinds.get(name.split()[0])
    if overall:
        name = name.split(maxsplit=1)[1]
    arms = dict.fromkeys(SIDES, NONE)
    for part in name.split(" AND "):
        direction, *kind = part.split()
        if direction not in directions or len(kind) > 1 or not (kind or overall):
            sys.exit(f"U+{cp:04X}: cannot read the arms of {unicodedata.name(chr(cp))}")
        for side in directions[direction]:
            arms[side] = kinds[kind[0]] if kind else overall
    return arms


def ink_in_row(bitmap, row):
    return [column for column in range(8) if bitmap[row] & 0x80 >> column]


def ink_in_column(bitmap, column):
    return [row for row in range(len(bitmap)) if bitmap[row] & 0x80 >> column]


def edge_ink(bitmap, side):
    """The columns (top, bottom) or rows (left, right) with ink at one edge."""
    if side == "top":
        return ink_in_row(bitmap, 0)
    if side == "bottom":
        return ink_in_row(bitmap, len(bitmap) - 1)
    return ink_in_column(bitmap, 0 if side == "left" else 7)


def straight_ink(bitmaps, side, kind):
    """Where the straight line of that kind crosses the edge on that side."""
    if kind == NONE:
        return []
    if side in ("top", "bottom"):
        return ink_in_row(bitmaps[STRAIGHT["vertical", kind]], 0)
    return ink_in_column(bitmaps[STRAIGHT["horizontal", kind]], 0)


def strokes(positions):
    """The runs of adjacent positions: a line's strokes, in order."""
    runs = []
    for position in positions:
        if runs and runs[-1][-1] == position - 1:
            runs[-1].append(position)
        else:
            runs.append([position])
    return runs


def reach(first_arm, last_arm, crossing, crossing_through, length):
    """The positions along a line with arms at its first and last edge that
    it covers: an arm runs from its edge into the nearest stroke of a crossing
    line that goes on past it (a T), or through the farthest one of a
    crossing line that turns (a corner)."""
    if first_arm and last_arm:
        return range(length)
    if first_arm:
        return range((crossing[0] if crossing_through else crossing[-1])[-1] + 1)
    if last_arm:
        return range((crossing[-1] if crossing_through else crossing[0])[0], length)
    return range(0)


def draw_mixed_box(arms, bitmaps):
    """A box glyph whose vertical arms are of one kind and horizontal ones of
    the other, drawn with the straight lines' strokes. The 8-row fonts give
    these 1 px stems where the straight lines have 2 px, so every join
    showed a notch."""
    rows = len(bitmaps[0])
    columns = strokes(straight_ink(bitmaps, "top", max(arms["top"], arms["bottom"])))
    lines = strokes(straight_ink(bitmaps, "left", max(arms["left"], arms["right"])))
    down = reach(arms["top"], arms["bottom"], lines, arms["left"] and arms["right"], rows)
    across = reach(arms["left"], arms["right"], columns, arms["top"] and arms["bottom"], 8)
    bitmap = bytearray(rows)
    for row in down:
        for stroke in columns:
            for column in stroke:
                bitmap[row] |= 0x80 >> column
    for column in across:
        for stroke in lines:
            for row in stroke:
                bitmap[row] |= 0x80 >> column
    return bytes(bitmap)


def is_mixed_box(arms):
    vertical = {arms["top"], arms["bottom"]} - {NONE}
    horizontal = {arms["left"], arms["right"]} - {NONE}
    return len(vertical) == 1 and len(horizontal) == 1 and vertical != horizontal


def derive(rows, chosen, code_points):
    """Replaces the glyphs drawn from others (INVERSE_OF, the mixed box
    glyphs) where the chosen ones differ; returns a note on each replaced,
    by byte."""
    notes = {}
    for byte, cp in enumerate(code_points):
        bitmaps = [glyph.bitmap for glyph in chosen]
        arms = box_arms(cp)
        if byte in INVERSE_OF:
            bitmap = bytes(0xFF ^ b for b in bitmaps[INVERSE_OF[byte]])
            how = f"drawn as the inverse of 0x{INVERSE_OF[byte]:02X}"
        elif arms and is_mixed_box(arms):
            bitmap = draw_mixed_box(arms, bitmaps)
            how = "drawn from the straight lines"
        else:
            continue
        if bitmap != chosen[byte].bitmap:
            notes[byte] = f"{chosen[byte].font or 'the hand-drawn'}'s glyph differs"
            chosen[byte] = Glyph(bitmap, None, 0, -1, how)
    return notes


def positions(numbers):
    return ", ".join(map(str, numbers)) or "none"


def check_joins(rows, chosen, code_points):
    """Stops unless every box glyph's arms cross the cell edges where the
    straight line of their kind does, so that neighbours join seamlessly."""
    bitmaps = [glyph.bitmap for glyph in chosen]
    for byte, cp in enumerate(code_points):
        arms = box_arms(cp)
        if not arms:
            continue
        for side, kind in arms.items():
            want = straight_ink(bitmaps, side, kind)
            got = edge_ink(bitmaps[byte], side)
            if got != want:
                what = "columns" if side in ("top", "bottom") else "rows"
                sys.exit(f"{rows} rows: 0x{byte:02X} U+{cp:04X} {unicodedata.name(chr(cp))} "
                         f"does not join its neighbours: ink at its {side} edge in {what} "
                         f"{positions(got)}, where {KIND_NAMES[kind]} line has "
                         f"{positions(want)}")


def pick_glyphs(rows, fonts, code_points):
    """Returns a Glyph for each byte."""
    chosen = []
    notes = []
    for byte, cp in enumerate(code_points):
        found, passed = from_fonts(fonts, cp)
        if byte in HAND_DRAWN[rows]:
            if found:
                passed.append(f"{found.font}'s glyph is wrong")
            found = Glyph(bytes.fromhex(HAND_DRAWN[rows][byte]), None, 0, -1, "drawn by hand")
        elif not found:
            sys.exit(f"no font has U+{cp:04X} (byte 0x{byte:02X}) at {rows} rows: "
                     + "; ".join(passed))
        chosen.append(found)
        notes.append(passed)
    for byte, note in derive(rows, chosen, code_points).items():
        notes[byte].append(note)
    primary = fonts[0].name
    counts = {}
    for byte, glyph in enumerate(chosen):
        source = f"from {glyph.font}" if glyph.font else "drawn here"
        counts[source] = counts.get(source, 0) + 1
        if glyph.font != primary:
            print(f"  0x{byte:02X} U+{code_points[byte]:04X} {glyph.font or glyph.how}: "
                  + "; ".join(notes[byte]), file=sys.stderr)
    sources = [f"from {font.name}" for font in fonts] + ["drawn here"]
    print("  " + ", ".join(f"{counts.get(source, 0)} {source}" for source in sources),
          file=sys.stderr)
    check_joins(rows, chosen, code_points)
    check_distinct(rows, chosen, code_points)
    return chosen


def check_distinct(rows, chosen, code_points):
    seen = {}
    for byte, glyph in enumerate(chosen):
        if code_points[byte] in BLANKS:
            continue
        if glyph.bitmap in seen:
            sys.exit(f"{rows} rows: bytes 0x{seen[glyph.bitmap]:02X} and 0x{byte:02X} look alike")
        seen[glyph.bitmap] = byte


def load(rows, code_points):
    fonts = [Font(name, code_points) for name in FONTS[rows]]
    for font in fonts:
        if font.rows != rows:
            sys.exit(f"{font.name}: {font.rows} rows, expected {rows}")
    return fonts


def emit_bytes(name, chosen, rows):
    out = [f"const unsigned char {name}[256 * {rows}] = {{"]
    for byte, glyph in enumerate(chosen):
        hexes = ", ".join(f"0x{b:02X}" for b in glyph.bitmap)
        out.append(f"    {hexes},  // 0x{byte:02X}")
    out.append("};")
    return "\n".join(out)


def emit_sources(name, chosen):
    out = [f"const GlyphSource {name}[256] = {{"]
    for byte, glyph in enumerate(chosen):
        if glyph.font:
            out.append(f'    {{"{glyph.font}", 0x{glyph.code_point:04X}, {glyph.index}}},'
                       f"  // 0x{byte:02X}")
        else:
            out.append(f"    {{nullptr, 0, -1}},  // 0x{byte:02X} {glyph.how}")
    out.append("};")
    return "\n".join(out)


def write_data(path, code_points, chosen8, chosen16):
    fonts8 = " and ".join(FONTS[8])
    fonts16 = " and ".join(FONTS[16])
    with open(path, "w") as out:
        out.write(
            "// Generated by tools/gen-glyph-data.py from Debian's console-setup-linux\n"
            f"// fonts {fonts8} (8x8) and {fonts16}\n"
            "// (8x16), with the shapes none of them has right drawn in the script,\n"
            "// by hand or from other glyphs; tests/text/glyph_sources.cpp says where\n"
            "// each glyph came from.\n"
            "// Do not edit; run the script again. The fonts' licence:\n"
            "// src/text/GLYPH_DATA_LICENSE.\n"
            "\n"
            '#include "text/glyph_data.h"\n'
            "\n"
            "namespace quillmoss {\n"
            "\n"
            "const char32_t cp437CodePoints[256] = {\n")
        for start in range(0, 256, 8):
            row = ", ".join(f"0x{cp:04X}" for cp in code_points[start:start + 8])
            out.write(f"    {row},\n")
        out.write("};\n\n")
        out.write(emit_bytes("glyphData8x8", chosen8, 8) + "\n\n")
        out.write(emit_bytes("glyphData8x16", chosen16, 16) + "\n\n")
        out.write("}  // namespace quillmoss\n")


def write_sources(path, chosen8, chosen16):
    with open(path, "w") as out:
        out.write(
            "// Generated by tools/gen-glyph-data.py with src/text/glyph_data.cpp.\n"
            "// Do not edit; run the script again.\n"
            "\n"
            '#include "text/glyph_sources.h"\n'
            "\n"
            "namespace quillmoss {\n"
            "\n")
        out.write(emit_sources("glyphSources8x8", chosen8) + "\n\n")
        out.write(emit_sources("glyphSources8x16", chosen16) + "\n\n")
        out.write("}  // namespace quillmoss\n")


def main():
    code_points = cp437_code_points()
    print("8x8:", file=sys.stderr)
    chosen8 = pick_glyphs(8, load(8, code_points), code_points)
    print("8x16:", file=sys.stderr)
    chosen16 = pick_glyphs(16, load(16, code_points), code_points)
    write_data(OUT_DATA, code_points, chosen8, chosen16)
    write_sources(OUT_SOURCES, chosen8, chosen16)


main()
