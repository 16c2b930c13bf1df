#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# -*- coding: utf-8 -*-
"""Brelovka vs K7.B -- makes every picture and sound of the game.

Run with Debian's python (it has PIL), espeak-ng and sox:

    /usr/bin/python3 assets/make_assets.py [--out DIR]

All files are written next to this script (lidi/, profesor/, znamka/,
sestrel/, images/, sounds/, icon.bmp, icons/, contact_sheet.png), or into DIR.
The work is done by the modules of maker/, one a subject (people, teachers,
grades and blasts, menus, icons, sounds, the contact sheet) over the shared
drawing helpers of maker/draw.py.  Pictures are drawn with PIL primitives
(supersampled, then downsampled with hard alpha so the colour key stays
clean), effects are synthesised, voices come from espeak-ng and are shaped
with sox.  Every random choice uses a fixed seed, so running the script
again gives the same files, byte for byte (the test "assets" checks it).

Colour keys used by the game (it blits on a 16-bit RGB565 surface):
  * black key  (students, blast, cursor bar): no figure pixel may become
    RGB565 0x0000, i.e. never r < 8 and g < 4 and b < 8;
  * white key  (teachers, grades, tick): no figure pixel may become 0xFFFF,
    i.e. never r >= 248 and g >= 252 and b >= 248.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from maker import draw  # noqa: E402
from maker.contact_sheet import build_contact_sheet  # noqa: E402
from maker.grades import build_blast, build_grades  # noqa: E402
from maker.icons import build_desktop_icons, build_icon  # noqa: E402
from maker.menus import build_menus  # noqa: E402
from maker.people import build_students  # noqa: E402
from maker.sounds import build_sounds  # noqa: E402
from maker.teachers import build_teachers  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description='Makes every picture and sound of the game.')
    parser.add_argument('--out', help='the folder to write into (default: next to this script)')
    args = parser.parse_args()
    if args.out:
        draw.set_out_dir(args.out)
    # The order matters: the menus' chalk draws from one running seed.
    sheet = []
    build_students(sheet)
    build_teachers(sheet)
    build_grades(sheet)
    build_blast(sheet)
    build_icon(sheet)
    build_menus(sheet)
    build_desktop_icons()
    sounds = build_sounds()
    build_contact_sheet(sheet)
    print('pictures: %d, sounds: %d' % (len(sheet), len(sounds)))
    for path, rate, n, extra in sounds:
        msg = '  %-12s %5d Hz %6d samples' % (os.path.basename(path), rate, n)
        if extra:
            msg += '  "%s"%s' % (extra[0], '' if extra[1] == 1.0 else ' (tempo %.2f)' % extra[1])
        print(msg)


if __name__ == '__main__':
    main()
