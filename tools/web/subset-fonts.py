#!/usr/bin/python3
"""The page's fonts cut down to what the game draws: every character of the message terms, Latin-1,
and the 2,350 Hangul syllables of KS X 1001 with its letters (so Korean names still draw). The full fonts stay
beside the page, fetched only when a name needs a character outside these.

usage: subset-fonts.py LANG_DIR OUT_DIR FONT.ttf...
"""
import json
import os
import sys

from fontTools import subset


def message_characters(lang_dir):
    chars = set()

    def walk(value):
        if isinstance(value, str):
            chars.update(value)
        elif isinstance(value, dict):
            for k, v in value.items():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)

    for name in sorted(os.listdir(lang_dir)):
        if name.endswith('.json'):
            with open(os.path.join(lang_dir, name), encoding='utf-8') as f:
                walk(json.load(f))
    return chars


def ks_x_1001_row(lead):
    out = set()
    for trail in range(0xA1, 0xFF):
        try:
            out.add(bytes([lead, trail]).decode('euc_kr'))
        except UnicodeDecodeError:
            pass
    return out


def ks_x_1001_hangul():
    # rows 0xB0 to 0xC8 of EUC-KR hold the 2,350 syllables in order
    out = set()
    for lead in range(0xB0, 0xC9):
        out |= ks_x_1001_row(lead)
    return out


def main():
    lang_dir, out_dir, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    hangul = ks_x_1001_hangul()
    assert len(hangul) == 2350, len(hangul)
    # and the letters of row 4 (ㄱ, ㅏ, ...), which an input method shows while it composes a syllable
    jamo = ks_x_1001_row(0xA4)
    chars = message_characters(lang_dir) | hangul | jamo | {chr(c) for c in range(0x20, 0x100)} | {'\ufffd', '…'}
    codes = sorted(ord(c) for c in chars if c.isprintable() or c == ' ')
    os.makedirs(out_dir, exist_ok=True)
    for font in fonts:
        options = subset.Options()
        options.layout_features = ['*']
        options.name_IDs = ['*']
        options.notdef_outline = True
        options.hinting = False  # the game draws at many sizes with the light hinter
        f = subset.load_font(font, options)
        s = subset.Subsetter(options)
        s.populate(unicodes=codes)
        s.subset(f)
        subset.save_font(f, os.path.join(out_dir, os.path.basename(font)), options)
    print(f'web: fonts cut to {len(codes)} characters', file=sys.stderr)


if __name__ == '__main__':
    main()
