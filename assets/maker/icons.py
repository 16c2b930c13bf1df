# SPDX-License-Identifier: GPL-3.0-or-later
"""The window icon (icon.bmp) and the desktop icons of the game and of
cistomat (icons/<size>/)."""

import math

from PIL import Image

from .draw import CHALK, Pen, WOOD, dk, lt, mix, out_path, read_bmp_info, shade, write_bmp_indexed
from .grades import INK, draw_grade


# window icon: 32 x 32, 16 colours, 4 bits per pixel

def make_icon():
    pen = Pen(32, 32, 8)
    pen.rect(0, 0, 32, 32, fill=WOOD)
    pen.rect(2, 2, 30, 30, fill=(52, 112, 78))
    draw_grade(pen, 1, 16, 16.4, 0.86, -8, (252, 246, 214), INK, line_w=3.8)
    return pen.reduce().convert('RGB')


def build_icon(sheet):
    im = make_icon()
    q = im.quantize(colors=16, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    raw = q.getpalette()[:48]
    pal = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
    data = list(q.getdata())
    assert max(data) < 16
    rows = [data[y * 32:(y + 1) * 32] for y in range(32)]
    path = out_path('icon.bmp')
    write_bmp_indexed(path, 32, 32, rows, pal, 4)
    assert read_bmp_info(path) == (32, 32, 4, 16)
    sheet.append(('Ikona', 'icon.bmp', path))


# ---------------------------------------------------------------------------
# desktop icons: the window icon's grade slip on the board for the game, a
# board eraser wiping the top list for cistomat; drawn anew at every size
# (not scaled up), square RGBA PNGs in icons/<size>/

ICON_SIZES = [16, 32, 48, 64, 128, 256]


def icon_board(pen, k):
    """Wooden frame and green board on a transparent square, 32 units wide."""
    pen.rect(0, 0, 32 * k, 32 * k, fill=WOOD, radius=3.5 * k)
    pen.rect(2 * k, 2 * k, 30 * k, 30 * k, fill=(52, 112, 78), radius=1.2 * k)
    if k >= 2:
        # a lighter bevel along the top and left of the frame
        pen.line([(1.2 * k, 29 * k), (1.2 * k, 3 * k), (3 * k, 1.2 * k), (29 * k, 1.2 * k)],
                 lt(WOOD, 0.3), 0.6 * k, caps=False)


def make_desktop_icon(size):
    k = size / 32.0
    pen = Pen(size, size, 8 if size <= 64 else 4)
    icon_board(pen, k)
    draw_grade(pen, 1, 16 * k, 16.4 * k, 0.86 * k, -8, (252, 246, 214), INK, line_w=3.8)
    return pen.reduce()


def make_cistomat_icon(size):
    k = size / 32.0
    pen = Pen(size, size, 8 if size <= 64 else 4)
    icon_board(pen, k)
    board = (52, 112, 78)
    chalk = mix(board, CHALK, 0.85)
    # the top list: a title and three rows of names and points, the lower
    # rows half wiped away
    pen.line([(6 * k, 7 * k), (20 * k, 7 * k)], chalk, 1.6 * k)
    for i, fade in enumerate((0.85, 0.45, 0.2)):
        y = (12.5 + 5 * i) * k
        c = mix(board, CHALK, fade)
        pen.line([(6 * k, y), (17 * k, y)], c, 1.2 * k)
        pen.line([(21 * k, y), (26 * k, y)], c, 1.2 * k)
    # the wiped streak the eraser leaves
    pen.poly([(4 * k, 29 * k), (4 * k, 22 * k), (28 * k, 14 * k), (28 * k, 21 * k)],
             mix(board, (140, 180, 150), 0.25))
    # the eraser: grey felt under a wooden back, tilted along the streak
    a = math.radians(-18)
    ca, sa = math.cos(a), math.sin(a)

    def rot(x, y):
        return ((19 + x * ca - y * sa) * k, (20.5 + x * sa + y * ca) * k)

    felt = [rot(x, y) for x, y in ((-9, 1.5), (9, 1.5), (9, 5), (-9, 5))]
    back = [rot(x, y) for x, y in ((-9.5, -4.5), (9.5, -4.5), (9.5, 1.8), (-9.5, 1.8))]
    pen.poly(felt, (120, 124, 132), (60, 60, 66), 0.5 * k)
    pen.poly(back, (214, 150, 88), dk((214, 150, 88)), 0.5 * k)
    if k >= 2:
        for x in (-6, -2, 2, 6):
            pen.line([rot(x, -3.2), rot(x, 0.5)], shade((214, 150, 88), 0.82), 0.5 * k, caps=False)
    return pen.reduce()


def build_desktop_icons():
    for size in ICON_SIZES:
        for name, make in (('brelovka', make_desktop_icon), ('cistomat', make_cistomat_icon)):
            im = make(size)
            assert im.mode == 'RGBA' and im.size == (size, size)
            im.save(out_path('icons', str(size), name + '.png'), optimize=True)
