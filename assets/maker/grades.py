# SPDX-License-Identifier: GPL-3.0-or-later
"""Grades 1 to 5 on paper slips (znamka/), the six blast frames and the
rocket (sestrel/)."""

import math
import random

from .draw import (
    BLACK, Pen, WHITE, bezier, check_key, dk, harden, lt, mix, out_path, shade, star_pts, write_keyed)


# grades 1..5 as a teacher writes them: red ink on a little paper slip

GRADE_PAPER = [(226, 246, 214), (226, 238, 252), (252, 246, 214), (252, 232, 212), (250, 222, 226)]
GRADE_TILT = [-6, 5, -4, 6, -5]
INK = (205, 25, 40)


def digit_strokes(n):
    B = bezier
    if n == 1:
        return [[(0.08, 0.38), (0.64, 0.0), (0.56, 1.0)]]
    if n == 2:
        return [B((0.06, 0.3), (0.1, -0.06), (0.94, -0.1), (0.88, 0.3)) +
                B((0.88, 0.3), (0.82, 0.56), (0.3, 0.76), (0.04, 0.99))[1:] + [(0.97, 0.96)]]
    if n == 3:
        return [B((0.08, 0.16), (0.35, -0.08), (0.98, -0.02), (0.82, 0.26)) +
                B((0.82, 0.26), (0.72, 0.44), (0.5, 0.47), (0.36, 0.48))[1:] +
                B((0.36, 0.48), (1.0, 0.44), (1.04, 0.86), (0.6, 0.97))[1:] +
                B((0.6, 0.97), (0.35, 1.04), (0.12, 0.96), (0.03, 0.84))[1:]]
    if n == 4:
        return [[(0.62, 0.0), (0.04, 0.66), (1.0, 0.66)], [(0.76, 0.3), (0.72, 1.0)]]
    if n == 5:
        return [[(0.94, 0.02), (0.26, 0.02), (0.16, 0.46)] +
                B((0.16, 0.46), (0.52, 0.3), (1.02, 0.4), (0.94, 0.7))[1:] +
                B((0.94, 0.7), (0.88, 1.03), (0.3, 1.06), (0.04, 0.88))[1:]]
    raise ValueError(n)


def draw_grade(pen, n, cx, cy, scale=1.0, tilt=0.0, paper=(252, 246, 214), ink=INK, line_w=3.3,
               slip=True):
    """Grade n on a slip centred at (cx, cy); 1.0 scale = the 25 x 35 sprite."""
    a = math.radians(tilt)
    ca, sa = math.cos(a), math.sin(a)

    def rot(x, y):
        x, y = x * scale, y * scale
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)

    if slip:
        hw, hh = 10.4, 15.3
        fold = 4.0
        corners = [(-hw, -hh), (hw - fold, -hh), (hw, -hh + fold), (hw, hh), (-hw, hh)]
        pen.poly([rot(x, y) for x, y in corners], paper, (150, 140, 120), 0.55 * scale)
        # two faint ruled lines and a folded corner
        for yy in (-9.5, 11.0):
            pen.line([rot(-hw + 1.2, yy), rot(hw - 1.2, yy)], mix(paper, (120, 160, 220), 0.35), 0.45 * scale,
                     caps=False)
        pen.poly([rot(hw - fold, -hh), rot(hw - fold, -hh + fold), rot(hw, -hh + fold)], shade(paper, 0.85),
                 (150, 140, 120), 0.4 * scale)
    dw, dh, slant = 12.5, 21.0, 0.2
    for stroke in digit_strokes(n):
        pts = []
        for x, y in stroke:
            px = -dw / 2 + x * dw + (0.5 - y) * slant * dh * 0.5
            py = -dh / 2 + y * dh + 0.6
            pts.append(rot(px, py))
        pen.line(pts, ink, line_w * scale)


def make_grade(i):
    pen = Pen(25, 35, 8)
    draw_grade(pen, i + 1, 12.5, 17.5, 1.0, GRADE_TILT[i], GRADE_PAPER[i])
    return pen.reduce()


def build_grades(sheet):
    for i in range(5):
        im = harden(make_grade(i), WHITE)
        assert im.size == (25, 35)
        assert check_key(im, WHITE) == 0, i
        path = out_path('znamka', '%d.bmp' % i)
        write_keyed(path, im, WHITE, 8)
        sheet.append(('Známky (znamka/)', '%d' % i, path))


# ---------------------------------------------------------------------------
# blast (6 frames) and the rocket

BLAST_SIZES = [(46, 46), (47, 47), (49, 47), (51, 48), (55, 48), (55, 48)]


def fire_color(t):
    stops = [(0.0, (140, 30, 22)), (0.28, (215, 55, 25)), (0.52, (250, 135, 30)), (0.74, (255, 210, 70)),
             (1.0, (255, 250, 215))]
    t = max(0.0, min(1.0, t))
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def make_blast(f):
    w, h = BLAST_SIZES[f]
    pen = Pen(w, h, 4)
    cx, cy = w / 2.0, h / 2.0
    rmax = min(w, h) / 2.0 - 1.0
    grow = [0.4, 0.62, 0.8, 0.93, 1.0, 1.0][f]
    heat = [1.0, 0.95, 0.8, 0.55, 0.32, 0.12][f]
    rnd = random.Random(2024)
    puffs = []
    for k in range(26):
        ang = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(0.0, 1.0) ** 0.7
        rad = rnd.uniform(0.22, 0.36)
        jit = rnd.uniform(-1, 1)
        drop = rnd.random()
        puffs.append((ang, dist, rad, jit, drop))
    # the cloud gets wider than tall as it spreads
    sx = 1.0 + 0.12 * f / 5.0 * (w / float(h))
    items = []
    for ang, dist, rad, jit, drop in puffs:
        r = rad * rmax * (0.75 + 0.35 * grow) * (1.0 + 0.25 * max(0, f - 3))
        d = dist * (rmax * grow - r * 0.9)
        d = max(0.0, d)
        x = cx + math.cos(ang) * d * sx
        y = cy + math.sin(ang) * d - (f * 0.6 if dist > 0.4 else 0)
        T = heat * (1.08 - 0.75 * dist) + 0.08 * jit
        if f >= 4 and drop < 0.12 * (f - 3):
            continue      # the cloud starts to fall apart
        if f == 4 and T >= 0.16:
            r *= 0.72     # the fire dies down inside the smoke
        if f == 5:
            T = min(T, 0.1)
            r *= 0.82
        items.append((T, x, y, r, jit))
    items.sort(key=lambda it: it[0])
    for T, x, y, r, jit in items:
        if T < 0.16:
            base = mix((105, 98, 95), (165, 158, 150), 0.5 + 0.5 * jit)
            if f == 5:
                base = mix(base, (190, 185, 180), 0.3)
            pen.circle(x, y, r, shade(base, 0.78))
            pen.circle(x - r * 0.12, y - r * 0.14, r * 0.8, base)
            pen.circle(x - r * 0.3, y - r * 0.32, r * 0.38, lt(base, 0.18))
        else:
            c = fire_color(T)
            pen.circle(x, y, r, fire_color(T - 0.18))
            pen.circle(x - r * 0.1, y - r * 0.12, r * 0.78, c)
            pen.circle(x - r * 0.28, y - r * 0.3, r * 0.4, fire_color(T + 0.15))
    srnd = random.Random(99 + f)
    if f == 0:
        pen.poly(star_pts(cx, cy, rmax * 0.95, rmax * 0.45, 8, -90), (255, 200, 60))
        pen.poly(star_pts(cx, cy, rmax * 0.7, rmax * 0.32, 8, -67.5), (255, 240, 150))
        pen.circle(cx, cy, rmax * 0.33, (255, 252, 225))
    if 1 <= f <= 3:
        nsp = 9 + 2 * f
        for k in range(nsp):
            a = 2 * math.pi * (k + srnd.uniform(0.1, 0.9)) / nsp
            r0 = rmax * grow * srnd.uniform(0.75, 0.9)
            r1 = min(rmax, r0 + srnd.uniform(3, 6))
            pen.line([(cx + math.cos(a) * r0, cy + math.sin(a) * r0), (cx + math.cos(a) * r1, cy + math.sin(a) * r1)],
                     (255, 225, 110), 0.9)
    if f >= 4:
        for k in range(10):
            a = srnd.uniform(0, 2 * math.pi)
            r0 = rmax * srnd.uniform(0.5, 0.95)
            pen.circle(cx + math.cos(a) * r0, cy + math.sin(a) * r0, 0.8, (255, 150, 40) if k % 2 else (255, 210, 80))
    return pen.reduce()


def make_rocket(pen=None, ox=0.0, oy=0.0, k=1.0):
    own = pen is None
    if own:
        pen = Pen(12, 26, 8)

    def T(pts):
        return [(ox + x * k, oy + y * k) for x, y in pts]

    ol = (85, 90, 110)
    ow = 0.45 * k
    # flame
    pen.poly(T(bezier((3.6, 19.0), (3.0, 22.0), (5.2, 24.5), (6.0, 25.9)) +
               bezier((6.0, 25.9), (6.8, 24.5), (9.0, 22.0), (8.4, 19.0))[1:]), (255, 130, 30))
    pen.poly(T(bezier((4.4, 19.0), (4.2, 21.5), (5.4, 23.0), (6.0, 24.2)) +
               bezier((6.0, 24.2), (6.6, 23.0), (7.8, 21.5), (7.6, 19.0))[1:]), (255, 220, 80))
    pen.poly(T(bezier((5.1, 19.0), (5.0, 20.5), (5.6, 21.5), (6.0, 22.2)) +
               bezier((6.0, 22.2), (6.4, 21.5), (7.0, 20.5), (6.9, 19.0))[1:]), (255, 250, 215))
    # nozzle
    pen.poly(T([(4.2, 17.2), (7.8, 17.2), (8.6, 19.4), (3.4, 19.4)]), (140, 142, 155), ol, ow)
    # fins
    red = (220, 40, 45)
    pen.poly(T([(3.6, 11.5), (0.7, 16.5), (0.7, 19.3), (3.6, 17.2)]), red, dk(red), ow)
    pen.poly(T([(8.4, 11.5), (11.3, 16.5), (11.3, 19.3), (8.4, 17.2)]), red, dk(red), ow)
    # body with the nose cone
    body = bezier((3.5, 17.8), (3.3, 11.0), (3.2, 6.0), (6.0, 0.4)) + \
        bezier((6.0, 0.4), (8.8, 6.0), (8.7, 11.0), (8.5, 17.8))[1:]
    pen.poly(T(body), (228, 230, 238), ol, ow)
    lay = pen.layer()
    lay.poly(T(body), (255, 255, 255))
    clip = lay.alpha()
    nose = pen.layer()
    nose.rect(ox, oy, ox + 12 * k, oy + 5.2 * k, fill=red)
    nose.rect(ox, oy + 14.2 * k, ox + 12 * k, oy + 15.4 * k, fill=red)
    nose.rect(ox + 3.3 * k, oy, ox + 4.6 * k, oy + 18 * k, fill=(190, 195, 210))
    pen.merge(nose, clip=clip)
    pen.circle(ox + 6.0 * k, oy + 9.0 * k, 1.45 * k, (90, 170, 235), ol, ow)
    pen.circle(ox + 5.6 * k, oy + 8.6 * k, 0.45 * k, (220, 240, 255))
    if own:
        return pen.reduce()


def build_blast(sheet):
    for f in range(6):
        im = harden(make_blast(f), BLACK)
        assert im.size == BLAST_SIZES[f]
        assert check_key(im, BLACK) == 0, f
        path = out_path('sestrel', '%d.bmp' % f)
        write_keyed(path, im, BLACK, 8)
        sheet.append(('Výbuch a raketa (sestrel/)', '%d' % f, path))
    im = harden(make_rocket(), BLACK)
    assert im.size == (12, 26)
    assert check_key(im, BLACK) == 0
    path = out_path('sestrel', '6.bmp')
    write_keyed(path, im, BLACK, 8)
    sheet.append(('Výbuch a raketa (sestrel/)', '6', path))
