#!/usr/bin/env python3
"""The page's first face: the part of IPA P Gothic that the game's own texts
need, so that a first visit fetches a small file instead of the 6 MB face.

    make_face_subset.py FACE COPYRIGHT OUT_DIR TEXTS_OUT FILE...|@LIST

FILE: the game's sources (every string and character literal is read) and
its message catalogues (*.po: every msgid and msgstr). Kept besides: ASCII,
kana, the CJK marks and the full- and half-width forms, which a typed name
uses most. The subset is cut by fontTools' pyftsubset, keeping every glyph
as it is, and renamed as the face's licence asks of a modified face; OUT_DIR
gets it with the licence (from the face's Debian copyright file) and a note
on where it comes from. TEXTS_OUT gets the texts found, one a line, for the
test that draws them with both faces.
"""
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SUBSET_FILE = "muruka-gothic.ttf"
FAMILY = "Muruka Gothic"
POSTSCRIPT = "MurukaGothic"
LICENCE_FILE = "IPA_Font_License_Agreement_v1.0.txt"
NOTE_FILE = "README.txt"

# Kept whatever the texts say: ASCII, CJK marks (、。「」), kana, and the
# full- and half-width forms.
ALWAYS = [(0x20, 0x7E), (0x3000, 0x303F), (0x3040, 0x309F), (0x30A0, 0x30FF), (0x31F0, 0x31FF),
          (0xFF01, 0xFF9F), (0xFFFD, 0xFFFD)]

SOURCE_LITERAL = re.compile(
    r'//[^\n]*'                                        # a line comment
    r'|/\*.*?\*/'                                      # a block comment
    r'|(?:u8|[uUL])?R"([^()\\\s]{0,16})\((.*?)\)\1"'   # a raw string
    r'|(?:u8|[uUL])?"((?:[^"\\\n]|\\.)*)"'             # a string
    r"|(?:u8|[uUL])?'((?:[^'\\\n]|\\.)*)'",            # a character
    re.S)
ESCAPE = re.compile(r'\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)', re.S)
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v",
                  "0": "\0", "\\": "\\", "'": "'", '"': '"', "?": "?"}


def unescape_c(body):
    """A C++ literal's body as text: byte escapes gathered into UTF-8."""
    out = bytearray()
    pos = 0
    for m in ESCAPE.finditer(body):
        out += body[pos:m.start()].encode("utf-8")
        e = m.group(1)
        if e[0] == "x":
            out.append(int(e[1:], 16) & 0xFF)
        elif e[0] in "uU" and len(e) > 1:
            out += chr(int(e[1:], 16)).encode("utf-8")
        elif e[0] in "01234567":
            out.append(int(e, 8) & 0xFF)
        else:
            out += SIMPLE_ESCAPES.get(e, e).encode("utf-8")
        pos = m.end()
    out += body[pos:].encode("utf-8")
    return out.decode("utf-8", errors="replace")


def source_texts(text):
    texts = []
    for m in SOURCE_LITERAL.finditer(text):
        if m.group(2) is not None:
            texts.append(m.group(2))
        elif m.group(3) is not None:
            texts.append(unescape_c(m.group(3)))
        elif m.group(4) is not None:
            texts.append(unescape_c(m.group(4)))
    return texts


PO_STRING = re.compile(r'^\s*(?:msgid|msgid_plural|msgstr(?:\[\d+\])?|msgctxt)?\s*"((?:[^"\\]|\\.)*)"\s*$')


def catalogue_texts(text):
    """Every msgid and msgstr of a catalogue, continued lines joined."""
    texts, current = [], None
    for line in text.splitlines():
        if line.lstrip().startswith("#"):
            continue
        m = PO_STRING.match(line)
        if not m:
            if current is not None:
                texts.append(current)
            current = None
            continue
        body = unescape_c(m.group(1))
        if re.match(r'^\s*msg', line):
            if current is not None:
                texts.append(current)
            current = body
        else:
            current = (current or "") + body
    if current is not None:
        texts.append(current)
    return texts


def licence_text(copyright_path):
    """The IPA-1 licence's text from a Debian copyright file."""
    lines, inside = [], False
    with open(copyright_path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("License:"):
                inside = line.split(":", 1)[1].strip() == "IPA-1"
                continue
            if not inside:
                continue
            if not line.startswith(" "):
                inside = False
                continue
            lines.append("" if line.strip() == "." else line[1:])
    if not lines:
        sys.exit(f"{copyright_path}: no IPA-1 licence text")
    return "\n".join(lines).strip() + "\n"


def rename(font):
    """Names the face as a modified face must be named: none of the original's."""
    name = font["name"]
    for record in list(name.names):
        if record.nameID in (1, 4, 16, 18):
            record.string = FAMILY
        elif record.nameID == 3:
            record.string = POSTSCRIPT + " subset of IPAPGothic " + font["name"].getDebugName(5)
        elif record.nameID == 6:
            record.string = POSTSCRIPT
    name.setName("A subset of IPAPGothic (IPA Font License Agreement v1.0) for the page of ムルカ２: "
                 "the characters of the game's texts, ASCII and kana; the glyphs are the original's.",
                 10, 3, 1, 0x409)
    for record in name.names:
        text = record.toUnicode()
        if record.nameID in (1, 4, 6, 16, 18) and "IPA" in text:
            sys.exit(f"the subset is still named {text}")


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__.strip())
    face, copyright_path, out_dir, texts_out = sys.argv[1:5]
    paths = []
    for arg in sys.argv[5:]:
        if arg.startswith("@"):
            with open(arg[1:], encoding="utf-8") as f:
                paths += [line for line in f.read().splitlines() if line]
        else:
            paths.append(arg)
    texts = []
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            body = f.read()
        texts += catalogue_texts(body) if path.endswith(".po") else source_texts(body)
    wanted = {ord(c) for t in texts for c in t if ord(c) >= 0x20}
    for first, last in ALWAYS:
        wanted.update(range(first, last + 1))

    os.makedirs(out_dir, exist_ok=True)
    codes = os.path.join(os.path.dirname(os.path.abspath(texts_out)), "muruka-gothic-codes.txt")
    with open(codes, "w") as f:
        f.write(",".join(f"U+{c:04X}" for c in sorted(wanted)) + "\n")
    cut = os.path.join(out_dir, SUBSET_FILE + ".cut")
    # Glyphs kept as they are: outlines, advances and the face's metrics are
    # what the page's rasteriser reads. Hinting and layout tables go; the
    # page's rasteriser reads neither.
    subset.main([face, f"--unicodes-file={codes}", f"--output-file={cut}",
                 "--no-hinting", "--layout-features=", "--name-IDs=*", "--name-languages=*",
                 "--name-legacy", "--notdef-outline", "--recommended-glyphs", "--no-prune-unicode-ranges"])
    font = TTFont(cut)
    rename(font)
    font.save(os.path.join(out_dir, SUBSET_FILE))
    os.remove(cut)
    kept = sorted(c for c in font.getBestCmap())

    with open(os.path.join(out_dir, LICENCE_FILE), "w", encoding="utf-8") as f:
        f.write(licence_text(copyright_path))
    with open(os.path.join(out_dir, NOTE_FILE), "w", encoding="utf-8") as f:
        version = TTFont(face)["name"].getDebugName(5).replace("Version ", "")
        f.write(f"""The page's faces
================

ipagp.ttf is IPA P Gothic (IPAPGothic {version}), unmodified, from
Debian's fonts-ipafont-gothic; the page fetches it only when a text needs
a character that {SUBSET_FILE} lacks.

{SUBSET_FILE} ("{FAMILY}") is a Derived Program of IPA P Gothic under
the IPA Font License Agreement v1.0 ({LICENCE_FILE},
beside this file): the {len(kept)} characters of the game's texts, ASCII
and kana, cut from ipagp.ttf by fontTools' pyftsubset with the glyphs kept
as they are, and renamed. It was made by tools/page/make_face_subset.py of
ムルカ２.

To put the original in its place, use ipagp.ttf (beside this file, or from
IPAfont00303.zip of the IPA fonts) wherever {SUBSET_FILE} is used: it
holds every glyph of the subset, unchanged.
""")
    with open(texts_out, "w", encoding="utf-8") as f:
        for t in texts:
            for part in t.split("\n"):
                line = "".join(c for c in part if ord(c) >= 0x20)
                if line.strip():
                    f.write(line + "\n")


if __name__ == "__main__":
    main()
