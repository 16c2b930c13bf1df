# SPDX-License-Identifier: GPL-3.0-or-later
"""The six menu pictures, 640 x 480 screens and the cursor bar and check
mark (images/); the game writes no menu text, every label is drawn here.

The words are Czech, the game's own; for every translation po/LANG.po the
four screens are drawn again with its words into images/LANG/ (the bar and
the check mark have none).  The same catalogue gives the game its texts, so
a new language is its .po file and this script run once more."""

import glob
import gettext
import math
import os
import random
import subprocess
import tempfile

from PIL import Image, ImageDraw, ImageFilter

from .draw import (
    BLACK, BOARD, CHALK, Pen, WHITE, WOOD, arc, bezier, check_key, dk, font, harden, lt, mix, out_path,
    read_bmp_info, shade, star_pts, write_bmp24)
from .people import STUDENTS, STUDENT_HEIGHTS, render_person, student_geometry
from .teachers import TEACHER_SIZES, make_teacher
from .grades import GRADE_PAPER, draw_grade, make_rocket


# the words of the pictures: Czech, or those of one catalogue

PO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'po')
_words = [gettext.NullTranslations()]


def _(s):
    return _words[0].gettext(s)


def N_(s):
    return s


def use_language(po):
    """The words of po (a .po file), or the Czech ones for None; msgfmt
    compiles the catalogue as the build does."""
    if po is None:
        _words[0] = gettext.NullTranslations()
        return
    with tempfile.TemporaryDirectory() as d:
        mo = os.path.join(d, 'words.mo')
        subprocess.run(['msgfmt', '--check', '-o', mo, po], check=True)
        with open(mo, 'rb') as f:
            _words[0] = gettext.GNUTranslations(f)


def fit(s, size, width, kind='bold'):
    """s in the language in use, checked to be at most width pixels wide."""
    t = _(s)
    assert font(kind, size).getlength(t) <= width, (t, font(kind, size).getlength(t), width)
    return t


# menu pictures (640 x 480); the game writes no menu text, every label is here

MENU_ROWS = [68, 100, 132, 164, 196, 228, 260]
MENU_LABELS = [N_('Nová hra'), N_('Nahrát hru'), N_('Uložit hru'), N_('Nastavení'), N_('Autor'),
               N_('Pokračovat'), N_('Konec')]
NEW_ROWS = [332, 364]
NEW_LABELS = [N_('Hrát'), N_('Zpět')]
OPT_ROWS = [145, 181, 217, 253]
OPT_LABELS = [N_('Zvuk'), N_('Celá obrazovka'), N_('Rychlost'), N_('Zpět')]
BAR_X = 120                 # the game draws line.bmp with its left edge here
BAR_W, BAR_H = 300, 28
LABEL_X = 140               # labels start right of the bar's arrow
LABEL_SIZE = 17
LABEL_BASE = 20             # baseline below the row's top
STUDENT_SLOTS = [(40, 250), (170, 200), (285, 190), (400, 200), (550, 250)]


_seed = [1000]


def next_rng():
    _seed[0] += 1
    return random.Random(_seed[0])


def check_labels(rows, labels):
    f = font('bold', LABEL_SIZE)
    for y, s in zip(rows, labels):
        s = _(s)
        x0, t, x1, b = f.getbbox(s, anchor='ls')
        assert y + LABEL_BASE + t >= y + 3 and y + LABEL_BASE + b <= y + 25, (s, t, b)
        assert LABEL_X + x1 <= BAR_X + BAR_W - 8, s


def gradient(pen, x0, y0, x1, y1, c0, c1):
    for y in range(int(y0), int(y1)):
        t = (y - y0) / float(max(1, y1 - y0 - 1))
        pen.rect(x0, y, x1, y + 1, fill=mix(c0, c1, t))


def chalk_grain(size, rnd, lo=110, cut=70, blur=0.7):
    w, h = size
    noise = Image.frombytes('L', (w, h), rnd.randbytes(w * h))
    noise = noise.point(lambda v: 255 if v > cut else lo)
    return noise.filter(ImageFilter.GaussianBlur(blur))


def chalk_text(pen, xy, s, size, color=CHALK, anchor='la', kind='bold'):
    lay = pen.layer()
    lay.text(xy, s, size, color, kind, anchor)
    mask = chalk_grain(lay.img.size, next_rng())
    pen.merge(lay, clip=mask)


def chalk_line(pen, pts, color=CHALK, width=2.0, opacity=0.85):
    lay = pen.layer()
    lay.line(pts, color, width)
    pen.merge(lay, opacity, clip=chalk_grain(lay.img.size, next_rng(), lo=60, cut=90))


def chalkboard(pen, x0, y0, x1, y1, frame=8, tray=None):
    fw = frame
    pen.rect(x0 + 4, y0 + 5, x1 + 4, y1 + 5, fill=(120, 100, 70))        # shadow on the wall
    sh = pen.layer()
    sh.rect(x0 + 3, y0 + 4, x1 + 5, y1 + 6, fill=(60, 40, 20))
    sh.img = sh.img.filter(ImageFilter.GaussianBlur(3 * pen.ss))
    pen.merge(sh, 0.45)
    wood_rect(pen, x0, y0, x1, y1, WOOD)
    pen.rect(x0 + fw - 1, y0 + fw - 1, x1 - fw + 1, y1 - fw + 1, fill=dk(WOOD, 0.55))
    gradient(pen, x0 + fw, y0 + fw, x1 - fw, y1 - fw, mix(BOARD, (70, 120, 92), 0.4), shade(BOARD, 0.92))
    # old chalk smudges
    rnd = next_rng()
    lay = pen.layer()
    for _ in range(int((x1 - x0) * (y1 - y0) / 9000) + 3):
        cx = rnd.uniform(x0 + fw + 20, x1 - fw - 20)
        cy = rnd.uniform(y0 + fw + 10, y1 - fw - 10)
        lay.ellipse(cx, cy, rnd.uniform(25, 70), rnd.uniform(8, 20), (220, 235, 225))
    lay.img = lay.img.filter(ImageFilter.GaussianBlur(10 * pen.ss))
    clip = Image.new('L', lay.img.size, 0)
    ImageDraw.Draw(clip).rectangle([(x0 + fw) * pen.ss, (y0 + fw) * pen.ss, (x1 - fw) * pen.ss - 1,
                                    (y1 - fw) * pen.ss - 1], fill=255)
    pen.merge(lay, 0.16, clip=clip)
    if tray:
        tx0, tx1 = tray
        pen.rect(tx0, y1 - 2, tx1, y1 + 6, fill=shade(WOOD, 0.85), outline=dk(WOOD, 0.6), width=1)
        pen.rect(tx0 + 20, y1 - 5, tx0 + 44, y1 - 1, fill=(250, 250, 245), outline=(200, 200, 195), width=0.5, radius=1.5)
        pen.rect(tx0 + 52, y1 - 5, tx0 + 68, y1 - 1, fill=(250, 220, 120), outline=(210, 180, 90), width=0.5, radius=1.5)
        pen.rect(tx1 - 60, y1 - 9, tx1 - 26, y1 - 1, fill=(120, 90, 170), outline=(80, 60, 120), width=1, radius=2)
        pen.rect(tx1 - 60, y1 - 5, tx1 - 26, y1 - 1, fill=(200, 200, 190), radius=1.5)


def wood_rect(pen, x0, y0, x1, y1, c, vertical=False, seed=None):
    pen.rect(x0, y0, x1, y1, fill=c)
    rnd = next_rng() if seed is None else random.Random(seed)
    lay = pen.layer()
    if not vertical:
        y = y0 + 1.5
        while y < y1:
            lay.line([(x0, y), (x1, y + rnd.uniform(-0.6, 0.6))], shade(c, 0.8), rnd.uniform(0.5, 1.0), caps=False)
            y += rnd.uniform(2.5, 5)
    else:
        x = x0 + 1.5
        while x < x1:
            lay.line([(x, y0), (x + rnd.uniform(-0.6, 0.6), y1)], shade(c, 0.8), rnd.uniform(0.5, 1.0), caps=False)
            x += rnd.uniform(2.5, 5)
    clip = Image.new('L', lay.img.size, 0)
    ImageDraw.Draw(clip).rectangle([x0 * pen.ss, y0 * pen.ss, x1 * pen.ss - 1, y1 * pen.ss - 1], fill=255)
    pen.merge(lay, 0.5, clip=clip)


def floor(pen, y0, y1, c=(196, 138, 84)):
    pen.rect(0, y0, 640, y1, fill=c)
    rnd = next_rng()
    plank = 18
    y = y0
    row = 0
    while y < y1:
        pen.rect(0, y, 640, y + 1, fill=shade(c, 0.72))
        x = rnd.uniform(-80, 0) + (row % 2) * 60
        while x < 640:
            pen.rect(x, y, x + 1, y + plank, fill=shade(c, 0.78))
            x += rnd.uniform(110, 170)
        lay = pen.layer()
        for _ in range(3):
            yy = y + rnd.uniform(3, plank - 3)
            lay.line([(0, yy), (640, yy + rnd.uniform(-2, 2))], shade(c, 0.88), 0.8, caps=False)
        pen.merge(lay, 0.6)
        y += plank
        row += 1


def drop_shadow(pen, box, radius=0, off=(4, 5), blur=4, opacity=0.35):
    x0, y0, x1, y1 = box
    lay = pen.layer()
    lay.rect(x0 + off[0], y0 + off[1], x1 + off[0], y1 + off[1], fill=(40, 30, 20), radius=radius)
    lay.img = lay.img.filter(ImageFilter.GaussianBlur(blur * pen.ss))
    pen.merge(lay, opacity)


def tape(pen, cx, cy, angle, w=34, h=12):
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    pts = [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in
           ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2))]
    lay = pen.layer()
    lay.poly(pts, (250, 240, 180))
    pen.merge(lay, 0.7)


def pin(pen, x, y, c=(220, 50, 50)):
    pen.circle(x + 1.5, y + 2, 5, (120, 100, 80))
    pen.circle(x, y, 5, c, dk(c, 0.6), 0.8)
    pen.circle(x - 1.5, y - 1.5, 1.6, lt(c, 0.6))


def paste(pen, im, x, y):
    """Paste an RGBA picture that is already at the pen's scale."""
    pen.img.alpha_composite(im, (int(round(x * pen.ss)), int(round(y * pen.ss))))


def big_student(i, k, ss=2):
    h = STUDENT_HEIGHTS[i]
    g = student_geometry(STUDENTS[i], h)
    g = {key: v * k * ss for key, v in g.items()}
    P = dict(STUDENTS[i])
    P.setdefault('ow', g['R'] * 0.05)
    return render_person(P, int(round(74 * k * ss)), int(round(h * k * ss)), 2, **g)


def big_teacher(i, k, ss=2):
    tw, th, _ = TEACHER_SIZES[i]
    return make_teacher(i, int(round(tw * k * ss)), int(round(th * k * ss)))


def big_grade(n, k, tilt, ss=2):
    pen = Pen(25 * k * ss, 35 * k * ss, 2)
    draw_grade(pen, n, 12.5 * k * ss, 17.5 * k * ss, k * ss, tilt, GRADE_PAPER[n - 1])
    return pen.reduce()


def big_rocket(k, angle=0, ss=2):
    pen = Pen(12 * k * ss, 26 * k * ss, 2)
    make_rocket(pen, 0, 0, k * ss)
    im = pen.reduce()
    if angle:
        im = im.rotate(angle, Image.BICUBIC, expand=True)
    return im


def title_text(pen, cx, base, size, parts, stroke=3):
    f = font('bold', size)
    total = sum(f.getlength(s) for s, _ in parts)
    x = cx - total / 2.0
    sh = pen.layer()
    xx = x
    for s, c in parts:
        sh.text((xx + 3, base + 3), s, size, (90, 60, 30), 'bold', 'ls', stroke, (90, 60, 30))
        xx += f.getlength(s)
    sh.img = sh.img.filter(ImageFilter.GaussianBlur(1.5 * pen.ss))
    pen.merge(sh, 0.45)
    for s, c in parts:
        pen.text((x, base), s, size, c, 'bold', 'ls', stroke, (255, 252, 240))
        x += f.getlength(s)


def wall(pen, c0, c1, stripe=True):
    gradient(pen, 0, 0, 640, 480, c0, c1)
    if stripe:
        lay = pen.layer()
        for x in range(0, 640, 28):
            lay.rect(x, 0, x + 12, 480, fill=lt(c0, 0.5))
        pen.merge(lay, 0.25)


def clock(pen, cx, cy, r):
    pen.circle(cx + 2, cy + 3, r + 3, (150, 130, 100))
    pen.circle(cx, cy, r + 3, (70, 80, 100), (50, 55, 70), 0.8)
    pen.circle(cx, cy, r, (252, 250, 244))
    for i in range(12):
        a = math.radians(i * 30)
        r0 = r * (0.78 if i % 3 else 0.68)
        pen.line([(cx + math.cos(a) * r0, cy + math.sin(a) * r0), (cx + math.cos(a) * r * 0.9, cy + math.sin(a) * r * 0.9)],
                 (60, 60, 70), 1.4 if i % 3 else 2.2)
    # ten past eight, the first lesson has just begun
    pen.line([(cx, cy), (cx + math.cos(math.radians(-30)) * r * 0.72, cy + math.sin(math.radians(-30)) * r * 0.72)],
             (50, 50, 60), 2.0)
    pen.line([(cx, cy), (cx + math.cos(math.radians(-90 + 245)) * r * 0.5,
                         cy + math.sin(math.radians(-90 + 245)) * r * 0.5)], (50, 50, 60), 3.0)
    pen.line([(cx, cy), (cx + math.cos(math.radians(130)) * r * 0.8, cy + math.sin(math.radians(130)) * r * 0.8)],
             (210, 40, 40), 0.9)
    pen.circle(cx, cy, 2.2, (210, 40, 40))


def bunting(pen, y, sag, colors):
    pts = [(x, y + sag * math.sin(math.pi * ((x % 214) / 214.0))) for x in range(-10, 651, 4)]
    pen.line(pts, (150, 120, 90), 1.2)
    i = 0
    for x in range(10, 640, 30):
        yy = y + sag * math.sin(math.pi * ((x % 214) / 214.0))
        yy2 = y + sag * math.sin(math.pi * (((x + 20) % 214) / 214.0))
        c = colors[i % len(colors)]
        pen.poly([(x, yy), (x + 20, yy2), (x + 10, (yy + yy2) / 2 + 22)], c, dk(c, 0.7), 0.6)
        i += 1


def make_menu():
    pen = Pen(640, 480, 2)
    wall(pen, (250, 238, 204), (238, 220, 178))
    pen.rect(0, 436, 640, 446, fill=(150, 98, 60))
    floor(pen, 446, 480)
    title_text(pen, 320, 47, 40, [('Brelovka', (226, 60, 45)), (' vs ', (95, 80, 70)), ('K7.B', (40, 95, 205))])
    chalkboard(pen, 100, 56, 462, 296, 8, tray=(290, 462))
    for y, s in zip(MENU_ROWS, MENU_LABELS):
        chalk_text(pen, (LABEL_X, y + LABEL_BASE), _(s), LABEL_SIZE, CHALK, 'ls')
    # chalk doodles in the board's right margin
    chalk_line(pen, [(432, 84), (444, 72), (444, 100)], (250, 220, 120), 2.2)
    chalk_line(pen, arc(440, 140, 9, 9, 0, 360, 20), (150, 210, 250), 1.6)
    chalk_text(pen, (440, 141), '5', 12, (150, 210, 250), 'mm')
    for k, (x, y) in enumerate([(436, 196), (446, 226), (434, 256)]):
        chalk_line(pen, star_pts(x, y, 6, 2.6) + [star_pts(x, y, 6, 2.6)[0]], (250, 250, 240), 1.0, 0.7)
    # left wall: clock and the class sign
    clock(pen, 50, 96, 30)
    pen.rect(14, 150, 88, 186, fill=(40, 90, 170), outline=(30, 60, 120), width=1.2, radius=5)
    pen.text((51, 169), 'K7.B', 19, (250, 250, 250), 'bold', 'mm')
    # the note for the game's own texts (hint at 40,300 and "saved" at 40,400)
    drop_shadow(pen, (24, 288, 264, 438))
    pen.rect(24, 288, 264, 438, fill=(253, 251, 243), outline=(215, 205, 180), width=1)
    for y in (324, 348, 372, 428):
        pen.rect(26, y, 262, y + 1, fill=(200, 218, 240))
    pen.rect(34, 290, 35, 436, fill=(240, 180, 180))
    tape(pen, 40, 290, -8)
    tape(pen, 248, 290, 10)
    # the headmaster behind his desk throws grades, a student fires back
    paste(pen, big_teacher(7, 2.3), 486, 56)
    desk = (214, 150, 90)
    drop_shadow(pen, (470, 186, 640, 232), off=(0, 4), blur=3)
    wood_rect(pen, 470, 194, 640, 232, shade(desk, 0.9), vertical=True)
    pen.rect(466, 186, 640, 196, fill=desk, outline=dk(desk, 0.6), width=1, radius=2)
    pen.rect(500, 170, 548, 186, fill=(60, 110, 190), outline=(40, 70, 130), width=1, radius=1)
    pen.rect(502, 164, 546, 172, fill=(230, 80, 70), outline=(150, 50, 40), width=1, radius=1)
    for n, x, y, t in ((1, 560, 236, 14), (3, 490, 250, -10), (5, 478, 318, 8)):
        paste(pen, big_grade(n, 1.25, t), x, y)
    for k in range(5):
        pen.circle(536 + k * 5.5, 388 - k * 9, 3.0 + k * 0.9, (225, 222, 215), (190, 185, 178), 0.6)
    paste(pen, big_rocket(1.5, 28), 506, 344)
    paste(pen, big_student(2, 1.45), 528, 480 - 98 * 1.45)
    return pen.reduce(Image.LANCZOS).convert('RGB')


def window(pen, x0, y0, x1, y1, seed):
    rnd = random.Random(seed)
    drop_shadow(pen, (x0, y0, x1, y1), off=(3, 4), blur=3, opacity=0.3)
    pen.rect(x0, y0, x1, y1, fill=(248, 248, 244), outline=(170, 170, 165), width=1)
    ix0, iy0, ix1, iy1 = x0 + 7, y0 + 7, x1 - 7, y1 - 7
    gradient(pen, ix0, iy0, ix1, iy1, (120, 190, 245), (200, 232, 250))
    lay = pen.layer()
    for _ in range(3):
        cx, cy = rnd.uniform(ix0 + 20, ix1 - 20), rnd.uniform(iy0 + 12, iy0 + 50)
        for k in range(4):
            lay.ellipse(cx + (k - 1.5) * 11, cy - (6 if k in (1, 2) else 0), 12, 9, (255, 255, 255))
    pen.merge(lay, 0.9)
    lay = pen.layer()
    lay.ellipse((ix0 + ix1) / 2 + rnd.uniform(-30, 30), iy1 + 30, 110, 55, (110, 190, 90))
    lay.ellipse(ix0 + 25, iy1 + 10, 60, 35, (90, 170, 80))
    tx = rnd.choice((ix0 + 40, ix1 - 40))
    lay.rect(tx - 3, iy1 - 40, tx + 3, iy1, fill=(130, 90, 60))
    lay.circle(tx, iy1 - 48, 20, (70, 150, 70))
    lay.circle(tx - 12, iy1 - 38, 13, (80, 165, 75))
    lay.circle(tx + 12, iy1 - 40, 14, (60, 140, 65))
    clip = Image.new('L', lay.img.size, 0)
    ImageDraw.Draw(clip).rectangle([ix0 * pen.ss, iy0 * pen.ss, ix1 * pen.ss - 1, iy1 * pen.ss - 1], fill=255)
    pen.merge(lay, clip=clip)
    mx = (x0 + x1) / 2.0
    pen.rect(mx - 3, y0, mx + 3, y1, fill=(248, 248, 244), outline=(190, 190, 185), width=0.6)
    pen.rect(x0, (y0 + y1) / 2.0 - 3, x1, (y0 + y1) / 2.0 + 3, fill=(248, 248, 244), outline=(190, 190, 185),
             width=0.6)
    pen.rect(x0 - 6, y1 - 2, x1 + 6, y1 + 6, fill=(236, 236, 230), outline=(170, 170, 165), width=1)
    cur = (240, 150, 110)
    for side in (-1, 1):
        xa = x0 - 8 if side < 0 else x1 + 8
        xb = x0 + 16 if side < 0 else x1 - 16
        pts = [(xa, y0 - 8), (xb, y0 - 8), (xb - side * 6, y0 + 60), (xa + side * 2, y1 + 4), (xa, y1 + 4)]
        pen.poly(pts, cur, dk(cur, 0.65), 0.8)
        for k in range(1, 3):
            xx = xa + (xb - xa) * k / 3.0
            pen.line([(xx, y0 - 6), (xx - side * 3, y1)], shade(cur, 0.85), 1.0)
    pen.rect(x0 - 14, y0 - 12, x1 + 14, y0 - 7, fill=(150, 110, 70), radius=2)


def make_new():
    """Student choice: the game draws five portraits at STUDENT_SLOTS."""
    pen = Pen(640, 480, 2)
    wall(pen, (214, 236, 228), (196, 224, 212))
    floor(pen, 300, 480, (200, 146, 92))
    pen.rect(0, 292, 640, 300, fill=(120, 150, 140))
    chalkboard(pen, 150, 10, 490, 96, 7)
    chalk_text(pen, (320, 64), fit('Vyber si žáka', 34, 320), 34, CHALK, 'ms')
    chalk_line(pen, [(214, 74), (426, 72)], (250, 220, 120), 2.0)
    clock(pen, 60, 52, 30)
    # the class timetable pinned on the right
    drop_shadow(pen, (528, 16, 612, 96), off=(3, 4), blur=2)
    pen.rect(528, 16, 612, 96, fill=(252, 250, 240), outline=(205, 195, 170), width=1)
    pen.text((570, 30), fit('ROZVRH K7.B', 8.5, 80), 8.5, (40, 60, 130), 'bold', 'mm')
    cols = [(250, 190, 190), (190, 220, 250), (200, 240, 190), (250, 230, 170)]
    for r in range(4):
        for c in range(5):
            pen.rect(535 + c * 14.5, 40 + r * 13, 547 + c * 14.5, 50 + r * 13, fill=cols[(r + c * 3) % 4])
    pin(pen, 570, 18, (60, 140, 220))
    # two big windows behind the class
    window(pen, 96, 140, 262, 282, 1)
    window(pen, 378, 140, 544, 282, 2)
    bunting(pen, 104, 10, [(235, 70, 70), (250, 190, 50), (70, 170, 90), (60, 130, 220), (200, 90, 200)])
    # soft light where the portraits stand
    lay = pen.layer()
    for x, y in STUDENT_SLOTS:
        lay.ellipse(x + 37, y + 52, 50, 56, (255, 250, 222))
    lay.img = lay.img.filter(ImageFilter.GaussianBlur(14 * pen.ss))
    pen.merge(lay, 0.3)
    # the card with the two entries
    drop_shadow(pen, (116, 322, 430, 402), radius=10)
    pen.rect(116, 322, 430, 402, fill=(252, 248, 232), outline=(170, 130, 80), width=2, radius=10)
    for y, s in zip(NEW_ROWS, NEW_LABELS):
        pen.text((LABEL_X, y + LABEL_BASE), _(s), LABEL_SIZE, (45, 55, 110), 'bold', 'ls')
    # school bag by the card
    bag = (220, 70, 60)
    pen.rect(452, 344, 516, 404, fill=bag, outline=dk(bag, 0.55), width=1.5, radius=8)
    pen.rect(452, 344, 516, 366, fill=shade(bag, 0.85), outline=dk(bag, 0.55), width=1.5, radius=8)
    pen.ring(484, 342, 14, 10, dk(bag, 0.7), 3)
    pen.rect(478, 360, 490, 370, fill=(250, 210, 70), outline=(170, 130, 40), width=1, radius=2)
    pen.poly(star_pts(484, 386, 9, 4), (250, 230, 120), (180, 150, 60), 0.6)
    # hint for the keys
    drop_shadow(pen, (150, 424, 490, 462), radius=19, off=(2, 3), blur=2)
    pen.rect(150, 424, 490, 462, fill=(60, 80, 120), outline=(40, 55, 90), width=1.5, radius=19)
    pen.text((320, 449), fit('Šipkami ← → vyber žáka', 19, 320), 19, (255, 255, 250), 'bold', 'ms')
    return pen.reduce(Image.LANCZOS).convert('RGB')


def make_options():
    pen = Pen(640, 480, 2)
    wood_rect(pen, 0, 0, 640, 480, (150, 96, 58), seed=7)
    # the settings sheet looks like a school report
    drop_shadow(pen, (64, 16, 604, 464), off=(6, 7), blur=5, opacity=0.5)
    pen.rect(64, 16, 604, 464, fill=(253, 251, 242))
    pen.rect(76, 28, 592, 452, outline=(70, 120, 110), width=2.5)
    pen.rect(82, 34, 586, 446, outline=(140, 180, 170), width=1)
    pen.text((334, 84), fit('Nastavení', 38, 360), 38, (40, 70, 140), 'bold', 'ms')
    pen.text((580, 50), 'Brelovka vs K7.B', 10, (110, 120, 140), 'bold', 'rs')
    pen.rect(150, 98, 518, 100, fill=(70, 120, 110))
    pen.text((334, 124), fit('vysvědčení tvé hry', 12, 360, 'oblique'), 12, (110, 120, 140), 'oblique', 'ms')
    ink = (35, 45, 110)
    for y, s in zip(OPT_ROWS, OPT_LABELS):
        pen.text((LABEL_X, y + LABEL_BASE), _(s), LABEL_SIZE, ink, 'bold', 'ls')
    # value boxes: the game puts its tick at (550,145) / (550,181) and the speed at (550,220)
    box = (150, 160, 185)
    for x0, y0, x1, y1 in ((546, 142, 584, 178), (546, 179, 584, 215), (544, 216, 592, 250)):
        pen.rect(x0, y0, x1, y1, fill=(255, 254, 250), outline=box, width=1.2, radius=3)
    for y in OPT_ROWS[:3]:
        for x in range(430, 538, 6):
            pen.circle(x, y + 19, 0.9, (170, 175, 195))
    # stamp and signature
    lay = pen.layer()
    lay.ring(508, 380, 46, 46, (60, 90, 200), 3)
    lay.ring(508, 380, 38, 38, (60, 90, 200), 1.2)
    lay.text((508, 370), 'K7.B', 22, (60, 90, 200), 'bold', 'mm')
    lay.text((508, 396), fit('ZŠ Brelovka', 8, 68), 8, (60, 90, 200), 'bold', 'mm')
    lay.img = lay.img.rotate(12, Image.BICUBIC, center=(508 * pen.ss, 380 * pen.ss))
    pen.merge(lay, 0.75, clip=chalk_grain(lay.img.size, next_rng(), lo=140, cut=40))
    pen.rect(130, 404, 300, 405, fill=(150, 150, 160))
    sig = bezier((140, 398), (160, 370), (170, 410), (190, 388)) + bezier((190, 388), (200, 375), (215, 402), (232, 390))[1:] + \
        bezier((232, 390), (245, 382), (255, 396), (285, 384))[1:]
    pen.line(sig, (40, 60, 150), 1.3)
    pen.text((215, 420), fit('třídní učitel', 10, 170, 'oblique'), 10, (120, 125, 140), 'oblique', 'ms')
    # a pencil on the desk
    pts = [(18, 470), (200, 430)]
    pen.line(pts, (250, 200, 60), 9, caps=False)
    pen.line([(18, 470), (36, 466)], (240, 150, 150), 9, caps=False)
    pen.poly([(200, 426), (200, 434.5), (218, 426.5)], (240, 210, 160))
    return pen.reduce(Image.LANCZOS).convert('RGB')


def make_autor():
    pen = Pen(640, 480, 2)
    wood_rect(pen, 0, 0, 640, 480, WOOD, seed=3)
    pen.rect(13, 13, 627, 467, fill=dk(WOOD, 0.55))
    gradient(pen, 14, 14, 626, 466, mix(BOARD, (70, 120, 92), 0.4), shade(BOARD, 0.9))
    lay = pen.layer()
    rnd = next_rng()
    for _ in range(14):
        lay.ellipse(rnd.uniform(60, 580), rnd.uniform(40, 440), rnd.uniform(30, 80), rnd.uniform(8, 22), (220, 235, 225))
    lay.img = lay.img.filter(ImageFilter.GaussianBlur(12 * pen.ss))
    pen.merge(lay, 0.14)
    chalk_text(pen, (320, 78), 'Brelovka vs K7.B', 46, (252, 226, 120), 'ms')
    chalk_line(pen, [(150, 94), (490, 90)], (252, 226, 120), 2.5)
    chalk_text(pen, (320, 146), fit('Hru vytvořil tým Brelovky', 28, 520), 28, CHALK, 'ms')
    chalk_text(pen, (320, 186), fit('obrázky, zvuky i program: tým Brelovky', 16, 520, 'regular'), 16,
               (200, 225, 245), 'ms', 'regular')
    chalk_text(pen, (320, 232), fit('Chytej známky, nebo je sestřel raketou!', 18, 520), 18, (250, 200, 200), 'ms')
    # the chalk arrow before it ends at x 184
    chalk_text(pen, (320, 300), fit('Zpět klávesou Esc', 24, 2 * (320 - 192)), 24, CHALK, 'ms')
    chalk_line(pen, [(184, 292), (162, 292)], CHALK, 2.2)
    chalk_line(pen, [(170, 285), (162, 292), (170, 299)], CHALK, 2.2)
    # chalk grades and a rocket in the corners
    for n, x, y, c in ((1, 56, 60, (250, 250, 240)), (2, 588, 66, (200, 225, 245)), (5, 592, 250, (250, 200, 200)),
                       (3, 48, 238, (252, 226, 120))):
        chalk_text(pen, (x, y), str(n), 34, c, 'mm', 'boldoblique')
        chalk_line(pen, arc(x, y + 1, 22, 24, 0, 330, 24), c, 1.6, 0.7)
    # the class photo along the bottom
    pen.rect(14, 452, 626, 466, fill=shade(WOOD, 0.9))
    for k, i in enumerate((0, 3, 11, 4, 9, 6, 15, 19)):
        im = big_student(i, 1.0)
        x = 24 + k * 74
        paste(pen, im, x, 460 - STUDENT_HEIGHTS[i])
    return pen.reduce(Image.LANCZOS).convert('RGB')


def make_line():
    """Cursor bar: outline round the label plus an arrow, black is see-through."""
    pen = Pen(BAR_W, BAR_H, 4)
    edge, mid, inner = (196, 92, 12), (255, 186, 40), (255, 236, 160)
    pen.rect(0, 0, BAR_W, BAR_H, outline=edge, width=3.2, radius=9)
    pen.rect(0.7, 0.7, BAR_W - 0.7, BAR_H - 0.7, outline=mid, width=2.0, radius=8.3)
    pen.rect(2.3, 2.3, BAR_W - 2.3, BAR_H - 2.3, outline=inner, width=0.6, radius=6.8)
    pen.poly([(5.5, 7.5), (14.5, 14), (5.5, 20.5)], mid, edge, 0.9)
    return harden(pen.reduce(), BLACK)


def make_ok():
    pen = Pen(30, 30, 8)
    g = (46, 170, 70)
    pts = [(4.5, 16.5), (11.5, 24.0), (25.5, 5.5)]
    pen.line(pts, (25, 100, 40), 7.2)
    pen.line(pts, g, 5.2)
    pen.line([(5.6, 15.9), (11.4, 22.1), (24.8, 5.0)], (120, 215, 130), 1.2)
    return harden(pen.reduce(), WHITE)


def build_screens(sheet, folder):
    check_labels(MENU_ROWS, MENU_LABELS)
    check_labels(NEW_ROWS, NEW_LABELS)
    check_labels(OPT_ROWS, OPT_LABELS)
    for name, fn in (('menu', make_menu), ('new', make_new), ('options', make_options), ('autor', make_autor)):
        im = fn()
        assert im.size == (640, 480)
        path = out_path(folder, name + '.bmp')
        write_bmp24(path, im)
        assert read_bmp_info(path)[:3] == (640, 480, 24)
        sheet.append(('Menu (%s/)' % folder, name + '.bmp', path))


def build_menus(sheet):
    # Every language draws its chalk from the same seeds, so its screens
    # differ from the Czech ones in their words only.
    first_seed = _seed[0]
    use_language(None)
    build_screens(sheet, 'images')
    im = make_line()
    assert im.size == (BAR_W, BAR_H) and check_key(im, BLACK) == 0
    path = out_path('images', 'line.bmp')
    write_bmp24(path, im)
    assert read_bmp_info(path)[:3] == (BAR_W, BAR_H, 24)
    sheet.append(('Menu (images/)', 'line.bmp', path))
    im = make_ok()
    assert im.size == (30, 30) and check_key(im, WHITE) == 0
    path = out_path('images', 'ok.bmp')
    write_bmp24(path, im)
    assert read_bmp_info(path)[:3] == (30, 30, 24)
    sheet.append(('Menu (images/)', 'ok.bmp', path))
    for po in sorted(glob.glob(os.path.join(PO_DIR, '*.po'))):
        _seed[0] = first_seed
        use_language(po)
        build_screens(sheet, 'images/' + os.path.splitext(os.path.basename(po))[0])
    use_language(None)
