#!/usr/bin/python3
"""Makes the phonetic print face QelPhonetic from a TrueType font with IPA glyphs.

Print files write pronunciations as single-byte codes in the face
"QelPhonetic" (ASCII letters stand for themselves, a few capitals, digits and
marks stand for IPA symbols). This script takes a font under the SIL Open
Font License, maps each code given with --map to the glyph of the IPA
character it stands for, renames the font to QelPhonetic (a Modified Version
may not carry the original's Reserved Font Names) and writes the licence
notice beside it.

  make-phonetic-font.py --source CharisSIL-Regular.ttf --out Qelktprn.ttf \
      --license-out OFL.txt --map 5:02C8 --map Z:025B ...

Needs fontTools (Debian: python3-fonttools). Nothing is downloaded.
"""
import argparse
import os
import re
import sys

from fontTools.ttLib import TTFont

FAMILY = "QelPhonetic"
# Names that identify the font; they are all rewritten. The copyright notice
# (0) and the licence (13, 14) are inherited unchanged, as the licence asks.
IDENTITY_NAMES = {1, 3, 4, 6, 16, 17, 18, 21, 22, 25}
DROPPED_NAMES = {7, 8, 10, 11, 12}  # trademark, maker, description, the maker's addresses
KEPT_NAMES = {0, 13, 14}
DEBIAN_COPYRIGHT = "/usr/share/doc/fonts-sil-charis/copyright"


def parse_map(items):
    table = {}
    for item in items:
        code, sep, ipa = item.rpartition(":")
        if not sep or len(code) != 1 or not (0x20 < ord(code) < 0x7F):
            raise SystemExit("bad --map %r: want <ASCII character>:<hex code point>" % item)
        table[ord(code)] = int(ipa, 16)
    return table


def remap(font, table):
    best = font.getBestCmap()
    missing = [cp for cp in table.values() if cp not in best]
    if missing:
        raise SystemExit("the source has no glyph for " + ", ".join("U+%04X" % cp for cp in missing))
    for sub in font["cmap"].tables:
        if not sub.isUnicode():
            continue
        for code, ipa in table.items():
            sub.cmap[code] = best[ipa]


def rename(font):
    name = font["name"]
    version = name.getDebugName(5) or "Version 1.0"
    original = [(n.nameID, n.toUnicode()) for n in name.names if n.nameID in KEPT_NAMES and n.platformID == 3]
    name.names = [n for n in name.names
                  if n.nameID not in IDENTITY_NAMES | DROPPED_NAMES | {2, 5}]
    for platform, encoding, lang in ((3, 1, 0x409), (1, 0, 0)):
        name.setName(FAMILY, 1, platform, encoding, lang)
        name.setName("Regular", 2, platform, encoding, lang)
        name.setName("%s Regular: %s" % (FAMILY, version), 3, platform, encoding, lang)
        name.setName(FAMILY, 4, platform, encoding, lang)
        name.setName(version, 5, platform, encoding, lang)
        name.setName(FAMILY, 6, platform, encoding, lang)
    font["OS/2"].achVendID = "NONE"
    # The maker's private table holds nothing a renderer needs.
    for tag in ("Silt", "Feat", "Glat", "Gloc", "Silf", "Sill"):
        if tag in font:
            del font[tag]
    return dict(original)


def licence_text():
    """The SIL Open Font License 1.1 as Debian ships it with the source font."""
    try:
        with open(DEBIAN_COPYRIGHT, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return None
    # The stand-alone licence paragraph: "License: OFL-1.1..." followed by
    # indented lines (" ." stands for an empty line).
    paragraphs = re.split(r"\n\s*\n", text)
    for p in reversed(paragraphs):
        lines = p.splitlines()
        if lines and lines[0].startswith("License: OFL") and len(lines) > 5:
            body = []
            for line in lines[1:]:
                body.append("" if line.strip() == "." else line[1:])
            return "\n".join(body).strip() + "\n"
    return None


def write_licence(path, kept, table):
    header = (
        "QelPhonetic (Qelktprn.ttf): the phonetic print face of the vocabulary trainer.\n\n"
        "It is a Modified Version of a font released under the SIL Open Font License,\n"
        "Version 1.1, and is released under the same licence. It was renamed because the\n"
        "licence reserves the original's font names; its glyphs are unchanged, only its\n"
        "character map (the print codes below), its names and its vendor field differ.\n\n"
        "Print codes and the symbols they show:\n")
    codes = "".join("  %s  U+%04X %s\n" % (chr(c), ipa, chr(ipa)) for c, ipa in sorted(table.items()))
    notice = "\nCopyright and licence of the original font:\n\n"
    for nid in (0, 13, 14):
        if kept.get(nid):
            notice += kept[nid].strip() + "\n"
    body = licence_text() or "The licence text: https://openfontlicense.org/open-font-license-official-text/\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(header + codes + notice + "\n" + body)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--license-out", required=True)
    ap.add_argument("--map", action="append", default=[])
    args = ap.parse_args()
    table = parse_map(args.map)
    if not table:
        raise SystemExit("no --map given")
    font = TTFont(args.source)
    remap(font, table)
    kept = rename(font)
    for path in (args.out, args.license_out):
        d = os.path.dirname(os.path.abspath(path))
        os.makedirs(d, exist_ok=True)
    # Written beside the target and renamed over it, so a crash leaves the old font.
    tmp = args.out + ".tmp"
    font.save(tmp)
    os.replace(tmp, args.out)
    tmp = args.license_out + ".tmp"
    write_licence(tmp, kept, table)
    os.replace(tmp, args.license_out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
