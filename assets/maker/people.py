# SPDX-License-Identifier: GPL-3.0-or-later
"""People: one parametric cartoon figure (Person), used for the class and
for the teachers, and the twenty students of K7.B (lidi/)."""

import math
import random

from .draw import (
    BLACK, Pen, arc, check_key, dk, harden, heart_pts, lt, mirror, mix, out_path, rgba, shade, star_pts,
    write_keyed)


# people: one parametric cartoon used for the class and for the teachers

LIP = (140, 50, 50)
MOUTH_INSIDE = (150, 40, 55)


class Person:
    """Draws one character.  Head-relative units: 1.0 = half head width."""

    def __init__(self, pen, P, cx, cy, R, sy, bw, bottom):
        self.pen, self.P = pen, P
        self.cx, self.cy, self.R = cx, cy, R
        self.sy, self.bw, self.bottom = sy, bw, bottom
        self.ow = P.get('ow', max(0.7, R * 0.055))
        self.white = P.get('white', (250, 250, 250))
        self.adult = P.get('adult', False)
        self.skin = P['skin']
        self.hair = P.get('hair', (120, 80, 40))

    def h(self, u, v):
        return (self.cx + u * self.R, self.cy + v * self.R)

    def N(self, pts):
        return [self.h(u, v) for u, v in pts]

    # -- basic shapes in head units --
    def npoly(self, pts, fill, outline='auto', ow=None):
        if outline == 'auto':
            outline = dk(fill)
        self.pen.poly(self.N(pts), fill, outline, self.ow if ow is None else ow)

    def nell(self, u, v, ru, rv, fill, outline='auto', ow=None):
        if outline == 'auto':
            outline = dk(fill)
        x, y = self.h(u, v)
        self.pen.ellipse(x, y, ru * self.R, rv * self.R, fill, outline,
                         self.ow if ow is None else ow)

    def nline(self, pts, color, width):
        self.pen.line(self.N(pts), color, width * self.R)

    def noline(self, pts, color, width):
        self.pen.oline(self.N(pts), color, width * self.R, dk(color), self.ow)

    def blobs(self, circles, fill):
        """Union of circles with one outline around the whole group."""
        o = dk(fill)
        for u, v, r in circles:
            self.nell(u, v, r, r, o, None)
            x, y = self.h(u, v)
            self.pen.ellipse(x, y, r * self.R + self.ow, r * self.R + self.ow, o)
        for u, v, r in circles:
            self.nell(u, v, r, r, fill, None)

    # -- whole figure --
    def draw(self):
        self.body()
        self.hair_back()
        self.neck()
        self.neckline()
        self.ears()
        self.face()
        self.hair_front()
        self.hat()
        self.glasses()
        self.props()

    # -- body ----------------------------------------------------------------
    def torso_pts(self):
        cx, sy, bw = self.cx, self.sy, self.bw
        sd = 0.62 * self.R
        pts = []
        for i in range(41):
            a = math.pi + math.pi * i / 40
            c, s = math.cos(a), math.sin(a)
            x = cx + bw * math.copysign(abs(c) ** 0.55, c)
            y = sy + sd + sd * math.copysign(abs(s) ** 0.55, s)
            pts.append((x, y))
        return [(cx - bw, self.bottom + 4)] + pts + [(cx + bw, self.bottom + 4)]

    def body(self):
        P, pen, R = self.P, self.pen, self.R
        cx, sy, bw, bot = self.cx, self.sy, self.bw, self.bottom
        top = P.get('top', 'tee')
        c = P['shirt']
        c2 = P.get('shirt2', self.white)
        if top == 'hoodie':
            # hood lying on the shoulders behind the neck
            pen.ellipse(cx, sy + 0.05 * R, 0.95 * R, 0.5 * R, shade(c, 0.82), dk(c), self.ow)
        pen.poly(self.torso_pts(), c, dk(c), self.ow)
        if top in ('stripes', 'stripes_sweater') or P.get('stripes'):
            lay = pen.layer()
            lay.poly(self.torso_pts(), c)
            clip = lay.alpha()
            st = pen.layer()
            step = 0.42 * R
            y = sy + 0.55 * R
            while y < bot + step:
                st.rect(cx - bw - 2, y, cx + bw + 2, y + step * 0.5, fill=c2)
                y += step
            pen.merge(st, clip=clip)
        # sleeves / arm seams
        if bot - sy > 0.9 * R and top not in ('labcoat',):
            aw = 0.3 * bw
            for sgn in (-1, 1):
                x0 = cx + sgn * (bw - aw)
                pen.line([(x0, sy + 0.75 * R), (x0 - sgn * 0.6, bot + 2)], dk(c, 0.6), self.ow * 0.9)
        if top == 'hoodie':
            for sgn in (-1, 1):
                x = cx + sgn * 0.28 * R
                pen.line([(x, sy + 0.35 * R), (x + sgn * 0.05 * R, sy + 1.05 * R)], lt(c, 0.55), 0.09 * R)
                pen.circle(x + sgn * 0.05 * R, sy + 1.1 * R, 0.08 * R, lt(c, 0.6), dk(c), self.ow * 0.6)
            if bot - sy > 2.3 * R:
                y0 = max(sy + 1.5 * R, bot - 0.95 * R)
                pen.poly([(cx - 0.75 * R, y0), (cx + 0.75 * R, y0), (cx + 0.95 * R, bot + 3), (cx - 0.95 * R, bot + 3)],
                         shade(c, 0.9), dk(c), self.ow * 0.8)
        if top in ('jacket', 'tracksuit', 'cardigan', 'suit', 'labcoat'):
            # inner shirt seen through the open front
            w0, w1 = 0.38 * R, 0.55 * R
            if top in ('suit', 'labcoat', 'cardigan'):
                depth = min(bot + 3, sy + (1.6 if top != 'cardigan' else 1.3) * R)
                inner = [(cx - w0, sy - 0.1 * R), (cx + w0, sy - 0.1 * R), (cx, depth)]
                pen.poly(inner, c2, dk(c2), self.ow * 0.8)
                if top in ('suit', 'labcoat'):
                    for sgn in (-1, 1):
                        lap = [(cx + sgn * w0, sy - 0.1 * R), (cx + sgn * (w0 + 0.35 * R), sy + 0.3 * R),
                               (cx + sgn * 0.35 * R, sy + 0.75 * R), (cx, depth)]
                        pen.poly(lap, shade(c, 0.88), dk(c), self.ow * 0.8)
                if top == 'cardigan':
                    y = depth + 0.35 * R
                    while y < bot - 0.2 * R:
                        pen.circle(cx + 0.15 * R, y, 0.08 * R, P.get('button', lt(c, 0.5)), dk(c), self.ow * 0.5)
                        y += 0.45 * R
            else:
                inner = [(cx - w0, sy - 0.1 * R), (cx + w0, sy - 0.1 * R), (cx + w1, bot + 3), (cx - w1, bot + 3)]
                pen.poly(inner, c2, dk(c2), self.ow * 0.8)
                for sgn in (-1, 1):
                    pen.line([(cx + sgn * w0, sy + 0.2 * R), (cx + sgn * w1, bot + 2)], lt(c, 0.35), 0.07 * R)
            if top == 'tracksuit':
                for sgn in (-1, 1):
                    x0 = cx + sgn * (bw - 0.3 * bw * 0.5)
                    pen.line([(cx + sgn * 0.7 * R, sy + 0.12 * R), (x0, sy + 0.55 * R), (x0, bot + 2)],
                             self.white, 0.12 * R)
        def bib_with_straps(top_y, top_w, bottom_w, strap_from, strap_to, strap_y, strap_w):
            # The bib of overalls or a pinafore, hanging from two shoulder straps.
            bc = P['bib']
            bib = [(cx - top_w * R, sy + top_y * R), (cx + top_w * R, sy + top_y * R),
                   (cx + bottom_w * R, bot + 3), (cx - bottom_w * R, bot + 3)]
            for sgn in (-1, 1):
                pen.oline([(cx + sgn * strap_from * R, sy + 0.05 * R), (cx + sgn * strap_to * R, sy + strap_y * R)],
                          bc, strap_w * R, dk(bc), self.ow * 0.8)
            pen.poly(bib, bc, dk(bc), self.ow)
            return bc

        if top == 'overalls':
            bc = bib_with_straps(0.85, 0.62, 0.75, 0.85, 0.5, 0.95, 0.22)
            for sgn in (-1, 1):
                pen.circle(cx + sgn * 0.45 * R, sy + 1.02 * R, 0.09 * R, (240, 200, 70), dk((240, 200, 70)), self.ow * 0.6)
            if bot - sy > 1.7 * R:
                pen.rect(cx - 0.3 * R, sy + 1.3 * R, cx + 0.3 * R, sy + 1.75 * R, outline=dk(bc, 0.6), width=self.ow * 0.8)
        if top == 'pinafore':
            bc = bib_with_straps(0.55, 0.7, 1.1, 0.95, 0.62, 0.65, 0.2)
            pen.line([(cx - 0.7 * R, sy + 0.75 * R), (cx + 0.7 * R, sy + 0.75 * R)], lt(bc, 0.45), 0.06 * R)
        if P.get('band') and bot - sy > 1.2 * R:
            # knitted pattern band across the chest
            bandc = P['band']
            lay = pen.layer()
            lay.poly(self.torso_pts(), c)
            clip = lay.alpha()
            st = pen.layer()
            y = sy + 1.05 * R
            st.rect(cx - bw - 2, y, cx + bw + 2, y + 0.36 * R, fill=bandc)
            for i in range(-6, 7):
                x = cx + i * 0.42 * R
                st.poly([(x - 0.13 * R, y + 0.18 * R), (x, y + 0.05 * R), (x + 0.13 * R, y + 0.18 * R),
                         (x, y + 0.31 * R)], c)
            pen.merge(st, clip=clip)
        # chest print
        pr = P.get('print')
        if pr and bot - sy > 1.3 * R:
            px, py = cx, min(sy + 1.45 * R, (sy + bot) / 2 + 0.2 * R)
            pc = P.get('print_color', (250, 220, 60))
            if pr == 'star':
                pen.poly(star_pts(px, py, 0.42 * R, 0.19 * R), pc, dk(pc), self.ow * 0.8)
            elif pr == 'heart':
                pen.poly(heart_pts(px, py, 0.4 * R), pc, dk(pc), self.ow * 0.8)
            elif pr == 'one':
                pen.circle(px, py, 0.42 * R, pc, dk(pc), self.ow * 0.8)
                pen.text((px, py + 0.02 * R), '1', 0.62 * R, dk(c, 0.75), 'bold', anchor='mm')
            elif pr == 'bolt':
                pen.poly([(px + 0.1 * R, py - 0.5 * R), (px - 0.3 * R, py + 0.05 * R), (px - 0.02 * R, py + 0.05 * R),
                          (px - 0.12 * R, py + 0.5 * R), (px + 0.3 * R, py - 0.08 * R), (px + 0.02 * R, py - 0.08 * R)],
                         pc, dk(pc), self.ow * 0.8)

    def neck(self):
        R, cx, cy, sy = self.R, self.cx, self.cy, self.sy
        nw = self.P.get('neck', 0.3) * R
        s = self.skin
        y0, y1 = cy + 0.6 * R, sy + 0.3 * R
        self.pen.poly([(cx - nw, y0), (cx + nw, y0), (cx + nw, y1), (cx - nw, y1)], s)
        for sgn in (-1, 1):
            self.pen.line([(cx + sgn * nw, y0), (cx + sgn * nw, sy + 0.1 * R)], dk(s), self.ow)
        self.pen.ellipse(cx, cy + 1.02 * R, nw, 0.2 * R, shade(s, 0.85))

    def neckline(self):
        P, pen, R = self.P, self.pen, self.R
        cx, sy = self.cx, self.sy
        top = P.get('top', 'tee')
        c = P['shirt']
        nw = P.get('neck', 0.3) * R
        s = self.skin
        if top in ('suit', 'labcoat', 'cardigan') or P.get('collar'):
            cc = P.get('collar_color', self.white if top != 'cardigan' else P.get('shirt2', self.white))
            if top in ('suit', 'labcoat', 'collar', 'vneck') or P.get('collar'):
                for sgn in (-1, 1):
                    flap = [(cx + sgn * 0.03 * R, sy + 0.42 * R), (cx + sgn * (nw + 0.05 * R), sy - 0.18 * R),
                            (cx + sgn * (nw + 0.42 * R), sy + 0.02 * R), (cx + sgn * 0.42 * R, sy + 0.55 * R)]
                    pen.poly(flap, cc, dk(cc), self.ow * 0.8)
        if top in ('tee', 'stripes', 'overalls', 'pinafore', 'dress', 'hoodie', 'jacket', 'sweater',
                   'stripes_sweater', 'tracksuit', 'blouse'):
            band = dk(c, 0.7) if top not in ('overalls', 'pinafore', 'jacket', 'tracksuit') else dk(P.get('shirt2', c), 0.75)
            inner = s
            if top in ('jacket', 'tracksuit'):
                band = dk(P.get('shirt2', c), 0.7)
            rx = nw + 0.16 * R
            ry = 0.42 * R
            thick = 0.1 * R if top not in ('sweater', 'stripes_sweater') else 0.17 * R
            if top == 'tracksuit':
                # zipped collar standing up
                pen.poly([(cx - nw - 0.15 * R, sy - 0.25 * R), (cx + nw + 0.15 * R, sy - 0.25 * R),
                          (cx + nw + 0.25 * R, sy + 0.25 * R), (cx - nw - 0.25 * R, sy + 0.25 * R)], c, dk(c), self.ow)
                pen.line([(cx, sy - 0.2 * R), (cx, self.bottom + 2)], dk(c, 0.6), 0.06 * R)
                return
            pen.d.chord(self._box(cx, sy, rx + thick, ry + thick), 0, 180, fill=rgba(dk(band, 0.8)))
            pen.d.chord(self._box(cx, sy, rx + thick * 0.6, ry + thick * 0.6), 0, 180, fill=rgba(band if top not in ('sweater', 'stripes_sweater') else shade(c, 0.85)))
            pen.d.chord(self._box(cx, sy, rx, ry), 0, 180, fill=rgba(inner))
            if top in ('sweater', 'stripes_sweater'):
                for i in range(-4, 5):
                    a = math.radians(90 + i * 18)
                    x0 = cx + (rx + thick * 0.1) * math.cos(a)
                    y0 = sy + (ry + thick * 0.1) * math.sin(a)
                    x1 = cx + (rx + thick * 0.85) * math.cos(a)
                    y1 = sy + (ry + thick * 0.85) * math.sin(a)
                    pen.line([(x0, y0), (x1, y1)], dk(c, 0.7), 0.035 * R, caps=False)
            if top == 'dress':
                for sgn in (-1, 1):
                    pen.d.pieslice(self._box(cx + sgn * 0.32 * R, sy + 0.12 * R, 0.42 * R, 0.3 * R),
                                   0, 180, fill=rgba(self.white), outline=rgba(dk(self.white, 0.6)),
                                   width=max(1, int(self.ow * 0.8 * pen.ss)))
            if top == 'blouse' and P.get('necklace'):
                nc = P['necklace']
                for i in range(-4, 5):
                    a = math.radians(90 + i * 17)
                    pen.circle(cx + (rx + 0.3 * R) * math.cos(a), sy - 0.1 * R + (ry + 0.3 * R) * math.sin(a),
                               0.07 * R, nc)
        if top == 'vneck':
            inner = P.get('shirt2', s)
            pen.poly([(cx - nw - 0.2 * R, sy - 0.1 * R), (cx + nw + 0.2 * R, sy - 0.1 * R), (cx, sy + 0.95 * R)],
                     dk(c, 0.8), None)
            pen.poly([(cx - nw - 0.05 * R, sy - 0.1 * R), (cx + nw + 0.05 * R, sy - 0.1 * R), (cx, sy + 0.78 * R)],
                     inner, None)
            if P.get('collar'):
                for sgn in (-1, 1):
                    flap = [(cx + sgn * 0.03 * R, sy + 0.32 * R), (cx + sgn * (nw + 0.02 * R), sy - 0.18 * R),
                            (cx + sgn * (nw + 0.3 * R), sy - 0.02 * R), (cx + sgn * 0.3 * R, sy + 0.42 * R)]
                    pen.poly(flap, self.white, dk(self.white, 0.6), self.ow * 0.8)
        if top == 'collar':
            cc = P.get('collar_color', self.white)
            pen.d.chord(self._box(cx, sy, nw + 0.1 * R, 0.36 * R), 0, 180, fill=rgba(s))
            for sgn in (-1, 1):
                flap = [(cx + sgn * 0.03 * R, sy + 0.4 * R), (cx + sgn * (nw + 0.05 * R), sy - 0.18 * R),
                        (cx + sgn * (nw + 0.45 * R), sy + 0.05 * R), (cx + sgn * 0.45 * R, sy + 0.55 * R)]
                pen.poly(flap, cc, dk(cc, 0.55), self.ow * 0.8)
            y = sy + 0.8 * R
            while y < self.bottom - 0.1 * R:
                pen.circle(cx, y, 0.07 * R, lt(c, 0.6), dk(c), self.ow * 0.5)
                y += 0.5 * R
        if top in ('suit', 'labcoat') or P.get('tie'):
            tc = P.get('tie', (200, 40, 50))
            if P.get('bowtie'):
                y = sy + 0.28 * R
                pen.poly([(cx, y), (cx - 0.42 * R, y - 0.2 * R), (cx - 0.42 * R, y + 0.2 * R)], tc, dk(tc), self.ow * 0.7)
                pen.poly([(cx, y), (cx + 0.42 * R, y - 0.2 * R), (cx + 0.42 * R, y + 0.2 * R)], tc, dk(tc), self.ow * 0.7)
                pen.circle(cx, y, 0.1 * R, shade(tc, 0.85), dk(tc), self.ow * 0.6)
            elif P.get('tie'):
                y = sy + 0.2 * R
                end = min(self.bottom + 3, y + 2.4 * R)
                pen.poly([(cx - 0.12 * R, y + 0.2 * R), (cx + 0.12 * R, y + 0.2 * R), (cx + 0.24 * R, end - 0.3 * R),
                          (cx, end), (cx - 0.24 * R, end - 0.3 * R)], tc, dk(tc), self.ow * 0.7)
                pen.poly([(cx - 0.16 * R, y - 0.02 * R), (cx + 0.16 * R, y - 0.02 * R), (cx + 0.1 * R, y + 0.26 * R),
                          (cx - 0.1 * R, y + 0.26 * R)], shade(tc, 0.85), dk(tc), self.ow * 0.7)
        if P.get('whistle'):
            wc = (200, 205, 215)
            pen.line([(cx - nw - 0.1 * R, sy - 0.05 * R), (cx - 0.1 * R, sy + 0.75 * R), (cx + 0.1 * R, sy + 0.75 * R),
                      (cx + nw + 0.1 * R, sy - 0.05 * R)], (230, 60, 60), 0.07 * R)
            pen.rect(cx - 0.05 * R, sy + 0.72 * R, cx + 0.4 * R, sy + 0.95 * R, fill=wc, outline=dk(wc, 0.5),
                     width=self.ow * 0.6, radius=0.08 * R)
        if P.get('neckphones'):
            hc = P['neckphones']
            pen.oline(arc(cx, sy - 0.25 * R, 0.95 * R, 0.55 * R, 20, 160, 16), dk(hc, 0.8), 0.12 * R, dk(hc), self.ow * 0.6)
            for sgn in (-1, 1):
                pen.ellipse(cx + sgn * 0.85 * R, sy + 0.12 * R, 0.28 * R, 0.33 * R, hc, dk(hc), self.ow)
                pen.ellipse(cx + sgn * 0.85 * R, sy + 0.12 * R, 0.14 * R, 0.18 * R, lt(hc, 0.4))

    def _box(self, x, y, rx, ry):
        s = self.pen.ss
        return [(x - rx) * s, (y - ry) * s, (x + rx) * s, (y + ry) * s]

    def ears(self):
        if self.P.get('hair_style') in ('long', 'bob', 'afro') and not self.P.get('show_ears'):
            return
        for sgn in (-1, 1):
            self.nell(sgn * 0.98, 0.12, 0.2, 0.27, self.skin)
            self.nline([(sgn * 0.97, 0.02), (sgn * 1.04, 0.12), (sgn * 0.98, 0.24)], shade(self.skin, 0.75), 0.05)
            if self.P.get('earrings'):
                ec = self.P['earrings']
                if self.P.get('hoops'):
                    x, y = self.h(sgn * 1.0, 0.55)
                    self.pen.ring(x, y, 0.16 * self.R, 0.2 * self.R, ec, 0.07 * self.R)
                else:
                    self.nell(sgn * 1.0, 0.42, 0.09, 0.09, ec)

    # -- face ------------------------------------------------------------------
    def face_pts(self):
        ry = 1.2 if self.adult else 1.12
        jaw = self.P.get('jaw', 0.1)
        pts = []
        for i in range(48):
            a = 2 * math.pi * i / 48
            c, s = math.cos(a), math.sin(a)
            u = c * (1 - jaw * max(0.0, s) ** 1.5)
            pts.append((u, ry * s))
        return pts

    def face(self):
        P = self.P
        s = self.skin
        self.npoly(self.face_pts(), s)
        if P.get('beard'):
            self.beard()
        if P.get('blush', not self.adult):
            lay = self.pen.layer()
            for sgn in (-1, 1):
                x, y = self.h(sgn * 0.58, 0.45)
                lay.ellipse(x, y, 0.17 * self.R, 0.1 * self.R, (255, 110, 110))
            self.pen.merge(lay, 0.35)
        if P.get('freckles'):
            fc = mix(s, (150, 80, 40), 0.45)
            for sgn in (-1, 1):
                for du, dv in ((0.45, 0.32), (0.58, 0.4), (0.7, 0.33), (0.52, 0.5), (0.66, 0.5)):
                    self.nell(sgn * du, dv, 0.035, 0.035, fc, None)
        if P.get('wrinkles'):
            for dv in (-0.55, -0.45):
                self.nline(arc(0, dv + 0.2, 0.35, 0.08, 200, 340, 8), shade(s, 0.8), 0.035)
        self.eyes()
        self.brows()
        self.nose()
        self.mouth()
        if P.get('mustache'):
            mc = P.get('beard_color', self.hair)
            self.npoly([(-0.5, 0.62), (-0.35, 0.44), (-0.1, 0.4), (0, 0.45), (0.1, 0.4), (0.35, 0.44), (0.5, 0.62),
                        (0.3, 0.56), (0, 0.56), (-0.3, 0.56)], mc)

    def beard(self):
        bc = self.P.get('beard_color', self.hair)
        pts = [(-1.0, -0.05), (-0.98, 0.55), (-0.7, 1.05), (-0.3, 1.38), (0, 1.45), (0.3, 1.38), (0.7, 1.05), (0.98, 0.55),
               (1.0, -0.05), (0.85, 0.0), (0.75, 0.45), (0.45, 0.52), (0.0, 0.46), (-0.45, 0.52), (-0.75, 0.45), (-0.85, 0.0)]
        self.npoly(pts, bc)
        for i in range(6):
            u = -0.6 + i * 0.24
            self.nline([(u, 0.85 + 0.1 * abs(u)), (u * 0.9, 1.1 + 0.05 * (1 - abs(u)))], shade(bc, 0.8), 0.04)

    def eyes(self):
        P = self.P
        ev = P.get('eye_v', 0.05)
        eu = P.get('eye_u', 0.38)
        iris = P.get('eyes', (90, 60, 40))
        style = P.get('eye_style', 'round')
        line_c = (60, 45, 45)
        for sgn in (-1, 1):
            u = sgn * eu
            if style == 'happy':
                self.nline(arc(u, ev + 0.1, 0.15, 0.14, 200, 340, 8), line_c, 0.07)
                continue
            if style == 'adult':
                # small faces: a white almond with a big dark iris
                self.nell(u, ev, 0.18, 0.13, self.white, line_c, self.ow * 0.5)
                self.nell(u + 0.02, ev + 0.01, 0.11, 0.12, shade(iris, 0.6), None)
                continue
            if style == 'dot':
                # tiny faces: white with a big dark dot
                self.nell(u, ev, 0.16, 0.16, self.white, line_c, self.ow * 0.6)
                self.nell(u + 0.02, ev + 0.02, 0.1, 0.11, (55, 45, 45), None)
                continue
            rx = P.get('eye_rx', 0.17)
            ry = P.get('eye_ry', 0.21)
            self.nell(u, ev, rx, ry, self.white, line_c, self.ow * 0.7)
            ir = min(rx, ry) * 0.78
            self.nell(u + 0.02, ev + 0.03, ir, ir, iris, None)
            self.nell(u + 0.02, ev + 0.03, ir * 0.55, ir * 0.55, (45, 40, 45), None)
            self.nell(u + 0.06, ev - 0.04, ir * 0.35, ir * 0.35, self.white, None)
            if P.get('lashes'):
                x0 = u + sgn * rx * 0.8
                self.nline([(x0, ev - ry * 0.55), (x0 + sgn * 0.1, ev - ry * 0.95)], line_c, 0.045)
                self.nline([(x0 - sgn * 0.06, ev - ry * 0.8), (x0 + sgn * 0.0, ev - ry * 1.2)], line_c, 0.045)

    def brows(self):
        P = self.P
        bc = P.get('brow_color', shade(self.hair, 0.7))
        ev = P.get('eye_v', 0.05)
        eu = P.get('eye_u', 0.38)
        lift = P.get('brow_lift', (0.0, 0.0))
        w = P.get('brow_w', 0.08 if not self.adult else 0.1)
        for i, sgn in enumerate((-1, 1)):
            u = sgn * eu
            v = ev - 0.33 - lift[i]
            self.nline([(u - sgn * 0.16, v + 0.05), (u, v - 0.03), (u + sgn * 0.17, v + 0.03)], bc, w)

    def nose(self):
        s = self.skin
        if self.adult:
            self.nline([(-0.02, 0.12), (-0.1, 0.38), (0.0, 0.44), (0.1, 0.4)], shade(s, 0.7), 0.06)
        else:
            self.nline([(-0.07, 0.3), (0.0, 0.35), (0.07, 0.3)], shade(s, 0.7), 0.06)

    def mouth(self):
        P = self.P
        m = P.get('mouth', 'smile')
        mv = P.get('mouth_v', 0.62 if not self.adult else 0.7)
        self.MOUTHS[m](self, m, mv)

    def _mouth_smile(self, m, mv):
        self.nline(arc(0, mv - 0.14, 0.3, 0.18, 30, 150, 10), LIP, 0.07)

    def _mouth_flat(self, m, mv):
        self.nline([(-0.22, mv), (0.22, mv - 0.02)], LIP, 0.07)

    def _mouth_smirk(self, m, mv):
        self.nline([(-0.22, mv + 0.02), (0.05, mv + 0.04), (0.26, mv - 0.08)], LIP, 0.07)

    def _mouth_grin(self, m, mv):
        x, y = self.h(0, mv - 0.08)
        R = self.R
        rx, ry = 0.36 * R, 0.3 * R
        box = self._box(x, y, rx, ry)
        ob = self._box(x, y, rx + self.ow, ry + self.ow)
        self.pen.d.chord(ob, 0, 180, fill=rgba(dk(LIP)))
        self.pen.d.chord(box, 0, 180, fill=rgba(MOUTH_INSIDE))
        if m != 'open_smile':
            # upper teeth
            lay = self.pen.layer()
            lay.rect(x - rx, y, x + rx, y + ry * 0.35, fill=self.white)
            clip_l = self.pen.layer()
            clip_l.d.chord(box, 0, 180, fill=(255, 255, 255, 255))
            self.pen.merge(lay, clip=clip_l.alpha())
            if m == 'braces':
                self.pen.line([(x - rx * 0.8, y + ry * 0.18), (x + rx * 0.8, y + ry * 0.18)], (150, 160, 175), 0.06 * R)
                for i in range(-2, 3):
                    self.pen.rect(x + i * rx * 0.3 - 0.04 * R, y + ry * 0.08, x + i * rx * 0.3 + 0.04 * R,
                                  y + ry * 0.28, fill=(175, 185, 200))
        tl = self.pen.layer()
        tl.ellipse(x, y + ry * 0.85, rx * 0.55, ry * 0.4, (235, 110, 120))
        clip_l = self.pen.layer()
        clip_l.d.chord(box, 0, 180, fill=(255, 255, 255, 255))
        self.pen.merge(tl, clip=clip_l.alpha())
        if m == 'tongue':
            self.pen.ellipse(x + 0.08 * R, y + ry * 1.05, 0.17 * R, 0.2 * R, (235, 110, 120), dk((235, 110, 120), 0.6), self.ow * 0.8)
            self.pen.line([(x + 0.08 * R, y + ry * 0.9), (x + 0.08 * R, y + ry * 1.2)], (200, 80, 90), 0.04 * R)

    def _mouth_open(self, m, mv):
        self.nell(0, mv, 0.14, 0.17, MOUTH_INSIDE, dk(LIP))
        x, y = self.h(0, mv + 0.08)
        self.pen.ellipse(x, y, 0.08 * self.R, 0.06 * self.R, (235, 110, 120))

    def _mouth_lips(self, m, mv):
        P = self.P
        lc = P.get('lip_color', (200, 40, 60))
        self.npoly([(-0.28, mv), (-0.1, mv - 0.1), (0, mv - 0.06), (0.1, mv - 0.1), (0.28, mv), (0.1, mv + 0.12),
                    (-0.1, mv + 0.12)], lc, dk(lc, 0.6))
        self.nline([(-0.26, mv), (0.26, mv)], dk(lc, 0.6), 0.04)

    MOUTHS = {
        'smile': _mouth_smile,
        'flat': _mouth_flat,
        'smirk': _mouth_smirk,
        'grin': _mouth_grin,
        'braces': _mouth_grin,
        'tongue': _mouth_grin,
        'open_smile': _mouth_grin,
        'open': _mouth_open,
        'lips': _mouth_lips,
    }

    # -- hair ------------------------------------------------------------------
    CAP = arc(0, -0.08, 1.1, 1.14, 180, 360, 24)

    def hair_back(self):
        draw = self.HAIR_BACK.get(self.P.get('hair_style'))
        if draw:
            draw(self, self.hair)

    def _back_long(self, c):
        self.npoly(arc(0, -0.1, 1.24, 1.22, 180, 360, 24) +
                   [(1.32, 0.8), (1.4, 1.6), (1.3, 2.25), (0.95, 2.05), (0.6, 2.2), (-0.6, 2.2), (-0.95, 2.05),
                    (-1.3, 2.25), (-1.4, 1.6), (-1.32, 0.8)], shade(c, 0.85))

    def _back_bob(self, c):
        self.npoly(arc(0, -0.1, 1.28, 1.22, 180, 360, 24) +
                   [(1.32, 0.95), (0.9, 1.08), (-0.9, 1.08), (-1.32, 0.95)], shade(c, 0.85))

    def _back_ponytail(self, c):
        self.npoly([(0.5, -1.0), (1.05, -1.05), (1.45, -0.6), (1.62, 0.2), (1.58, 1.0), (1.4, 1.55), (1.25, 1.75),
                    (1.3, 1.2), (1.22, 0.5), (1.08, -0.1), (0.8, -0.5)], c)
        self.nline([(1.3, -0.2), (1.42, 0.6)], shade(c, 0.75), 0.05)
        self.nline([(1.2, 0.1), (1.3, 1.0)], shade(c, 0.75), 0.05)

    def _back_pigtails(self, c):
        for sgn in (-1, 1):
            pts = [(sgn * u, v) for u, v in arc(1.42, 0.55, 0.42, 0.75, -90, 270, 30)]
            self.npoly(pts, c)
            self.nline([(sgn * 1.32, 0.2), (sgn * 1.45, 0.9)], shade(c, 0.75), 0.05)

    def _back_bun(self, c):
        self.blobs([(0, -1.32, 0.48)], c)
        self.nline(arc(0, -1.32, 0.3, 0.3, 200, 320, 8), shade(c, 0.75), 0.05)

    def _back_spacebuns(self, c):
        for sgn in (-1, 1):
            self.blobs([(sgn * 0.78, -1.02, 0.42)], c)
            self.nline(arc(sgn * 0.78, -1.02, 0.25, 0.25, 200, 320, 8), shade(c, 0.75), 0.05)

    def _back_afro(self, c):
        circles = [(0, -0.35, 1.3)]
        for i in range(13):
            a = math.radians(160 + i * 220 / 12)
            circles.append((1.3 * math.cos(a), -0.35 + 1.15 * math.sin(a), 0.48))
        self.blobs(circles, c)
        for i in range(9):
            a = math.radians(190 + i * 160 / 8)
            u, v = 1.2 * math.cos(a), -0.4 + 1.05 * math.sin(a)
            self.nline(arc(u, v, 0.16, 0.16, 180, 330, 6), shade(c, 0.75), 0.05)

    def _back_braids(self, c):
        self.npoly(arc(0, -0.1, 1.18, 1.18, 180, 360, 24) + [(1.18, 0.45), (-1.18, 0.45)], shade(c, 0.85))

    def _back_wild(self, c):
        # a professor's cloud of hair round a bald top
        circles = []
        for sgn in (-1, 1):
            for u, v, r in ((1.05, -0.5, 0.38), (1.25, -0.15, 0.4), (1.2, 0.3, 0.35), (0.85, -0.85, 0.3)):
                circles.append((sgn * u, v, r))
        self.blobs(circles, c)

    HAIR_BACK = {
        'long': _back_long,
        'bob': _back_bob,
        'ponytail': _back_ponytail,
        'pigtails': _back_pigtails,
        'bun': _back_bun,
        'spacebuns': _back_spacebuns,
        'afro': _back_afro,
        'braids': _back_braids,
        'wild': _back_wild,
    }

    def hair_front(self):
        P = self.P
        st = P.get('hair_style')
        if st is None or st == 'wild':
            if P.get('bald'):
                self.bald_top()
            return
        self.HAIR_FRONT[st](self, self.hair)
        if P.get('bald'):
            self.bald_top()

    def _front_short(self, c):
        d = shade(c, 0.75)
        self.npoly(self.CAP + [(1.08, 0.12), (0.93, 0.12), (0.88, -0.35), (0.6, -0.52), (0.3, -0.45), (0.05, -0.6),
                               (-0.3, -0.5), (-0.62, -0.58), (-0.9, -0.35), (-0.93, 0.12), (-1.08, 0.12)], c)
        self.nline([(0.2, -1.05), (0.35, -0.75)], d, 0.05)
        self.nline([(-0.35, -1.0), (-0.45, -0.75)], d, 0.05)

    def _front_spiky(self, c):
        d = shade(c, 0.75)
        top = []
        n = 12
        for i in range(n + 1):
            a = math.radians(180 + 180 * i / n)
            r = 1.12 if i % 2 == 0 else 1.52
            if i in (1, n - 1):
                r = 1.3
            top.append((r * math.cos(a), -0.1 + r * 0.98 * math.sin(a)))
        self.npoly(top + [(1.1, 0.08), (0.92, 0.08), (0.85, -0.45), (0.62, -0.3), (0.42, -0.58), (0.18, -0.36),
                          (-0.08, -0.62), (-0.32, -0.36), (-0.58, -0.58), (-0.82, -0.38), (-0.92, 0.08), (-1.1, 0.08)], c)
        self.nline([(0.0, -1.0), (0.1, -0.75)], d, 0.05)

    def _front_side(self, c):
        d = shade(c, 0.75)
        self.npoly(self.CAP + [(1.08, 0.1), (0.92, 0.05), (0.9, -0.38), (0.72, -0.62), (0.35, -0.72), (-0.1, -0.7),
                               (-0.5, -0.55), (-0.78, -0.3), (-0.92, 0.05), (-1.08, 0.1)], c)
        self.npoly([(0.5, -1.18), (0.1, -1.28), (-0.5, -1.15), (-0.95, -0.75), (-1.05, -0.35), (-0.7, -0.55),
                    (-0.2, -0.75), (0.3, -0.82)], c)
        self.nline([(0.5, -1.15), (0.38, -0.85)], d, 0.06)
        self.nline(arc(-0.2, -0.3, 0.6, 0.7, 200, 260, 6), d, 0.04)

    def _front_pixie(self, c):
        d = shade(c, 0.75)
        self.npoly([(-0.3, -1.08), (0.0, -1.45), (0.42, -1.56), (0.26, -1.3), (0.58, -1.02)], c)
        self.npoly(self.CAP + [(1.08, 0.18), (0.93, 0.2), (0.9, -0.36), (0.62, -0.36), (0.45, -0.54), (0.2, -0.32),
                               (0.0, -0.5), (-0.3, -0.24), (-0.45, -0.42), (-0.75, -0.1), (-0.92, 0.16),
                               (-1.1, 0.2)], c)
        self.nline([(0.7, -0.9), (0.45, -0.5)], d, 0.05)
        self.nline([(0.2, -0.95), (-0.05, -0.45)], d, 0.05)
        self.nline([(-0.3, -0.9), (-0.6, -0.3)], d, 0.05)

    def _front_curly(self, c):
        d = shade(c, 0.75)
        circles = [(0, -0.95, 0.6), (-0.55, -0.85, 0.5), (0.55, -0.85, 0.5), (-0.9, -0.45, 0.35),
                   (0.9, -0.45, 0.35)]
        for i in range(11):
            a = math.radians(175 + i * 190 / 10)
            circles.append((1.02 * math.cos(a), -0.15 + 1.02 * math.sin(a), 0.33))
        for u in (-0.62, -0.22, 0.2, 0.6):
            circles.append((u, -0.62 - 0.05 * (1 - abs(u)), 0.27))
        self.blobs(circles, c)
        for u, v in ((-0.62, -0.62), (-0.22, -0.7), (0.2, -0.7), (0.6, -0.62), (-0.4, -1.0), (0.1, -1.1), (0.6, -0.95)):
            self.nline(arc(u, v, 0.14, 0.14, 150, 330, 6), d, 0.05)

    def _front_afro(self, c):
        P = self.P
        d = shade(c, 0.75)
        if P.get('fringe') == 'side':
            # a soft side-swept fringe that melts into the curls
            edge = [(-1.05, -0.25), (-0.7, -0.55), (-0.2, -0.62), (0.4, -0.52), (1.0, -0.15)]
            self.npoly([(1.05, -0.8), (0.5, -1.4), (-0.3, -1.45), (-0.95, -1.0)] + edge, c, None)
            self.nline(edge, dk(c, 0.6), 0.06)
            self.nline([(0.6, -0.8), (-0.2, -0.9)], d, 0.05)
            return
        circles = []
        for u in (-0.75, -0.38, 0.0, 0.38, 0.75):
            circles.append((u, -0.68 - 0.08 * (1 - abs(u)), 0.3))
        self.blobs(circles, c)
        for u in (-0.5, 0.0, 0.5):
            self.nline(arc(u, -0.72, 0.13, 0.13, 150, 330, 6), d, 0.05)

    def _front_long(self, c):
        P = self.P
        st = P.get('hair_style')
        d = shade(c, 0.75)
        low = {'long': 1.45, 'braids': 0.3, 'pigtails': 0.2}[st]
        half = [(0.03, -1.22), (-0.5, -1.15), (-0.95, -0.85), (-1.17, -0.25), (-1.2, low * 0.5), (-1.22, low),
                (-1.02, low + 0.1), (-0.95, min(low, 0.7)), (-0.92, 0.0), (-0.82, -0.42), (-0.48, -0.72), (0.03, -0.86)]
        if st != 'long':
            half = [(0.03, -1.22), (-0.5, -1.15), (-0.95, -0.85), (-1.15, -0.3), (-1.15, 0.2), (-0.95, 0.15),
                    (-0.88, -0.3), (-0.6, -0.62), (-0.3, -0.78), (0.03, -0.86)]
        self.npoly(half, c)
        self.npoly(mirror(half), c)
        self.nline([(-0.4, -1.05), (-0.85, -0.55)], d, 0.05)
        self.nline([(0.4, -1.05), (0.85, -0.55)], d, 0.05)
        if st == 'pigtails':
            tc = P.get('tie_color', (240, 80, 150))
            for sgn in (-1, 1):
                self.nell(sgn * 1.17, -0.12, 0.16, 0.2, tc)
        if st == 'braids':
            tc = P.get('tie_color', (240, 80, 150))
            for sgn in (-1, 1):
                v = 0.35
                while v < 2.6:
                    self.nell(sgn * 1.02, v, 0.22, 0.19, c)
                    self.nline([(sgn * 0.88, v - 0.05), (sgn * 1.12, v + 0.1)], d, 0.04)
                    v += 0.3
                self.nell(sgn * 1.02, v - 0.05, 0.13, 0.1, tc)
                self.npoly([(sgn * 0.92, v + 0.02), (sgn * 1.12, v + 0.02), (sgn * 1.18, v + 0.35), (sgn * 0.86, v + 0.35)], c)

    def _front_bob(self, c):
        d = shade(c, 0.75)
        self.npoly(arc(0, -0.1, 1.18, 1.15, 180, 360, 24) +
                   [(1.22, 0.92), (0.97, 0.95), (0.94, -0.3), (0.6, -0.36), (0.3, -0.32), (0.0, -0.37), (-0.3, -0.32),
                    (-0.6, -0.36), (-0.94, -0.3), (-0.97, 0.95), (-1.22, 0.92)], c)
        for u in (-0.45, 0.0, 0.45):
            self.nline([(u, -0.85), (u + 0.05, -0.45)], d, 0.04)

    def _front_ponytail(self, c):
        P = self.P
        st = P.get('hair_style')
        d = shade(c, 0.75)
        self.npoly(self.CAP + [(1.08, 0.1), (0.92, 0.0), (0.86, -0.5), (0.5, -0.72), (0.0, -0.76), (-0.45, -0.68),
                               (-0.8, -0.42), (-0.92, 0.05), (-1.08, 0.1)], c)
        for u in (-0.5, -0.15, 0.2, 0.55):
            self.nline([(u * 0.8, -0.78), (u, -1.08)], d, 0.04)
        if st == 'ponytail':
            tc = P.get('tie_color', (60, 170, 90))
            self.nell(1.05, -0.88, 0.17, 0.2, tc)
        if st == 'bun' and P.get('tie_color'):
            self.nell(0, -0.92, 0.35, 0.1, P['tie_color'])
        if st == 'spacebuns':
            tc = P.get('tie_color', (230, 50, 60))
            for sgn in (-1, 1):
                self.bow(sgn * 0.5, -0.82, tc, 0.28)

    def _front_buzz(self, c):
        d = shade(c, 0.75)
        self.npoly(arc(0, -0.12, 1.04, 1.08, 180, 360, 24) +
                   [(1.04, 0.0), (0.95, -0.1), (0.82, -0.55), (0.4, -0.68), (0.0, -0.7), (-0.4, -0.68), (-0.82, -0.55),
                    (-0.95, -0.1), (-1.04, 0.0)], c)
        rnd = random.Random(11)
        for _ in range(26):
            a = math.radians(rnd.uniform(195, 345))
            r = rnd.uniform(0.3, 0.95)
            self.nell(r * math.cos(a), -0.15 + r * math.sin(a), 0.03, 0.03, d, None)

    def _front_quiff(self, c):
        d = shade(c, 0.75)
        self.npoly(arc(0, -0.12, 1.04, 1.08, 180, 360, 24) +
                   [(1.04, 0.0), (0.95, -0.1), (0.82, -0.55), (0.0, -0.7), (-0.82, -0.55), (-0.95, -0.1), (-1.04, 0.0)],
                   shade(c, 0.6))
        self.npoly([(-0.85, -0.55), (-0.95, -1.05), (-0.75, -1.45), (-0.35, -1.62), (-0.05, -1.95),
                    (0.2, -1.62), (0.55, -1.9), (0.62, -1.55), (1.05, -1.55), (0.9, -1.2), (0.95, -0.85),
                    (0.7, -0.58), (0.35, -0.72), (0.0, -0.55), (-0.4, -0.7)], c)
        self.nline([(-0.55, -0.85), (-0.3, -1.35), (-0.05, -1.7)], d, 0.05)
        self.nline([(0.1, -0.85), (0.35, -1.3), (0.5, -1.65)], d, 0.05)
        self.nline([(0.55, -0.8), (0.8, -1.3)], d, 0.05)

    def _front_messy(self, c):
        d = shade(c, 0.75)
        rnd = random.Random(5)
        top = []
        n = 16
        for i in range(n + 1):
            a = math.radians(180 + 180 * i / n)
            r = 1.15 + (rnd.uniform(0.12, 0.32) if i % 2 else 0)
            top.append((r * math.cos(a), -0.1 + r * math.sin(a)))
        self.npoly(top + [(1.1, 0.1), (0.92, 0.05), (0.9, -0.35), (0.7, -0.5), (0.5, -0.38), (0.3, -0.6), (0.05, -0.45),
                          (-0.2, -0.62), (-0.45, -0.42), (-0.7, -0.58), (-0.88, -0.3), (-0.92, 0.05), (-1.1, 0.1)], c)
        self.nline([(-0.3, -1.1), (-0.1, -0.8)], d, 0.05)
        self.nline([(0.4, -1.15), (0.3, -0.85)], d, 0.05)

    def _front_bowl(self, c):
        d = shade(c, 0.75)
        self.npoly(arc(0, -0.15, 1.16, 1.12, 180, 360, 24) +
                   [(1.17, 0.05), (0.92, 0.05), (0.92, -0.3), (-0.92, -0.3), (-0.92, 0.05), (-1.17, 0.05)], c)
        for u in (-0.6, -0.2, 0.2, 0.6):
            self.nline([(u, -0.95), (u * 1.05, -0.4)], d, 0.04)

    def _front_curly_short(self, c):
        circles = [(0, -0.25, 0.95)]
        for i in range(9):
            a = math.radians(180 + i * 180 / 8)
            circles.append((1.0 * math.cos(a), -0.2 + 1.0 * math.sin(a), 0.3))
        self.blobs(circles, c)

    def _front_receding(self, c):
        self.npoly(self.CAP + [(1.08, 0.1), (0.92, 0.05), (0.9, -0.6), (0.6, -0.95), (0.25, -0.85), (0.0, -0.95),
                               (-0.25, -0.85), (-0.6, -0.95), (-0.9, -0.6), (-0.92, 0.05), (-1.08, 0.1)], c)

    def _front_sidepart(self, c):
        d = shade(c, 0.75)
        self.npoly(self.CAP + [(1.08, 0.1), (0.93, 0.05), (0.9, -0.5), (0.6, -0.7), (0.0, -0.8), (-0.4, -0.78),
                               (-0.55, -0.9), (-0.82, -0.6), (-0.93, 0.05), (-1.08, 0.1)], c)
        self.nline([(-0.45, -1.15), (-0.55, -0.92)], d, 0.06)

    def _front_sides(self, c):
        for sgn in (-1, 1):
            self.npoly([(sgn * u, v) for u, v in [(1.02, -0.5), (1.15, -0.3), (1.14, 0.35), (0.96, 0.38), (0.94, -0.3)]], c)
        self.bald_top()

    HAIR_FRONT = {
        'short': _front_short,
        'spiky': _front_spiky,
        'side': _front_side,
        'pixie': _front_pixie,
        'curly': _front_curly,
        'afro': _front_afro,
        'long': _front_long,
        'braids': _front_long,
        'pigtails': _front_long,
        'bob': _front_bob,
        'ponytail': _front_ponytail,
        'bun': _front_ponytail,
        'spacebuns': _front_ponytail,
        'slick': _front_ponytail,
        'buzz': _front_buzz,
        'quiff': _front_quiff,
        'messy': _front_messy,
        'bowl': _front_bowl,
        'curly_short': _front_curly_short,
        'receding': _front_receding,
        'sidepart': _front_sidepart,
        'sides': _front_sides,
    }

    def bald_top(self):
        lay = self.pen.layer()
        x, y = self.h(-0.35, -0.75)
        lay.ellipse(x, y, 0.22 * self.R, 0.13 * self.R, lt(self.skin, 0.6))
        self.pen.merge(lay, 0.8)

    def bow(self, u, v, c, s):
        self.npoly([(u, v), (u - s * 1.1, v - s * 0.7), (u - s * 1.1, v + s * 0.7)], c)
        self.npoly([(u, v), (u + s * 1.1, v - s * 0.7), (u + s * 1.1, v + s * 0.7)], c)
        self.nell(u, v, s * 0.35, s * 0.35, shade(c, 0.85))

    def hat(self):
        P = self.P
        hat = P.get('hat')
        if not hat:
            return
        hc = P.get('hat_color', (220, 50, 50))
        self.HATS[hat](self, hc)

    def _hat_cap(self, hc):
        P = self.P
        self.npoly(arc(0, -0.3, 1.14, 1.0, 180, 360, 24) + [(1.14, -0.32), (-1.14, -0.32)], hc)
        self.nline([(0, -1.28), (0, -0.35)], dk(hc, 0.7), 0.04)
        self.nline(arc(0, -0.3, 0.6, 1.0, 200, 270, 6), dk(hc, 0.7), 0.04)
        self.nline(arc(0, -0.3, 0.6, 1.0, 270, 340, 6), dk(hc, 0.7), 0.04)
        self.nell(0, -1.3, 0.1, 0.07, shade(hc, 0.85))
        brim = P.get('brim_color', shade(hc, 0.85))
        self.npoly([(-1.25, -0.33), (1.25, -0.33), (1.05, -0.12), (0.5, -0.04), (0, -0.02), (-0.5, -0.04), (-1.05, -0.12)], brim)
        if P.get('cap_logo'):
            self.nell(0, -0.68, 0.24, 0.22, self.white)
            x, y = self.h(0, -0.67)
            self.pen.text((x, y), P['cap_logo'], 0.34 * self.R, hc, 'bold', anchor='mm')

    def _hat_beanie(self, hc):
        P = self.P
        self.npoly(arc(0, -0.35, 1.14, 1.0, 180, 360, 24) + [(1.14, -0.36), (-1.14, -0.36)], hc)
        for u in (-0.6, -0.2, 0.2, 0.6):
            self.nline([(u * 0.9, -1.1 + 0.2 * abs(u)), (u, -0.65)], shade(hc, 0.8), 0.04)
        band = shade(hc, 0.82)
        self.npoly([(-1.2, -0.66), (1.2, -0.66), (1.2, -0.28), (-1.2, -0.28)], band)
        for i in range(13):
            u = -1.08 + i * 0.18
            self.nline([(u, -0.6), (u, -0.34)], shade(hc, 0.65), 0.035)
        pc = P.get('pompom', self.white)
        circles = [(0, -1.42, 0.22)] + [(0.22 * math.cos(a), -1.42 + 0.22 * math.sin(a), 0.12)
                                        for a in [i * math.pi / 4 for i in range(8)]]
        self.blobs(circles, pc)

    def _hat_headband(self, hc):
        pts = arc(0, -0.1, 1.05, 1.1, 195, 345, 16)
        self.noline(pts, hc, 0.2)

    def _hat_bow(self, hc):
        self.bow(0.55, -1.0, hc, 0.33)

    def _hat_headphones(self, hc):
        pts = arc(0, -0.05, 1.22, 1.3, 185, 355, 20)
        self.noline(pts, shade(hc, 0.8), 0.15)
        for sgn in (-1, 1):
            self.nell(sgn * 1.12, 0.12, 0.24, 0.38, hc)
            self.nell(sgn * 1.12, 0.12, 0.11, 0.22, lt(hc, 0.45), None)

    def _hat_sportcap(self, hc):
        self.npoly(arc(0, -0.3, 1.12, 1.0, 180, 360, 24) + [(1.12, -0.32), (-1.12, -0.32)], hc)
        self.npoly([(-1.2, -0.33), (1.2, -0.33), (1.0, -0.1), (0, -0.02), (-1.0, -0.1)], shade(hc, 0.8))
        self.nline(arc(0, -0.3, 0.6, 1.0, 200, 340, 10), self.white, 0.06)

    HATS = {
        'cap': _hat_cap,
        'beanie': _hat_beanie,
        'headband': _hat_headband,
        'bow': _hat_bow,
        'headphones': _hat_headphones,
        'sportcap': _hat_sportcap,
    }

    def glasses(self):
        P = self.P
        g = P.get('glasses')
        if not g:
            return
        gc = P.get('glasses_color', (60, 60, 70))
        ev = P.get('eye_v', 0.05)
        eu = P.get('eye_u', 0.38)
        w = P.get('glasses_w', 0.075)
        lay = self.pen.layer()
        for sgn in (-1, 1):
            x, y = self.h(sgn * eu, ev)
            if g == 'round' or g == 'big':
                r = (0.27 if g == 'round' else 0.33) * self.R
                lay.circle(x, y, r, (190, 225, 255))
            else:
                lay.rect(x - 0.3 * self.R, y - 0.2 * self.R, x + 0.3 * self.R, y + 0.22 * self.R, fill=(190, 225, 255),
                         radius=0.08 * self.R)
        self.pen.merge(lay, 0.28)
        for sgn in (-1, 1):
            x, y = self.h(sgn * eu, ev)
            if g in ('round', 'big'):
                r = (0.27 if g == 'round' else 0.33) * self.R
                self.pen.ring(x, y, r + w * self.R / 2, r + w * self.R / 2, gc, w * self.R)
                self.nline([(sgn * (eu + r / self.R + w * 0.6), ev - 0.05), (sgn * 0.99, ev - 0.1)], gc, w * 0.8)
            else:
                self.pen.rect(x - 0.33 * self.R, y - 0.23 * self.R, x + 0.33 * self.R, y + 0.25 * self.R, outline=gc,
                              width=w * self.R, radius=0.1 * self.R)
                self.nline([(sgn * (eu + 0.32), ev - 0.1), (sgn * 0.99, ev - 0.12)], gc, w * 0.8)
        r = 0.27 if g == 'round' else (0.33 if g == 'big' else 0.33)
        self.nline(arc(0, ev + 0.02, eu - r, 0.08, 200, 340, 6), gc, w * 0.9)

    def props(self):
        P = self.P
        R, cx, bot = self.R, self.cx, self.bottom
        if P.get('prop') == 'book':
            bc = P.get('book_color', (200, 50, 50))
            x0, x1 = cx - 0.95 * R, cx + 0.95 * R
            y0, y1 = bot - 1.45 * R, bot + 2
            self.pen.rect(x0 - 1, y0 - 1, x1 + 1, y1, fill=dk(bc))
            self.pen.rect(x0, y0, x1, y1, fill=bc)
            self.pen.rect(x0 + 0.12 * R, y0 + 0.1 * R, x1 - 0.05 * R, y0 + 0.22 * R, fill=(245, 240, 225))
            self.pen.rect(x0, y0, x0 + 0.14 * R, y1, fill=shade(bc, 0.75))
            self.pen.text(((x0 + x1) / 2 + 0.05 * R, (y0 + y1) / 2 + 0.1 * R), P.get('book_text', 'ABC'), 0.42 * R,
                          (250, 230, 120), 'bold', anchor='mm')
            for sgn in (-1, 1):
                hx = cx + sgn * 0.95 * R
                self.pen.ellipse(hx, y0 + 0.35 * R, 0.22 * R, 0.3 * R, self.skin, dk(self.skin), self.ow)
            for sgn in (-1, 1):
                self.pen.line([(cx + sgn * 0.9 * R, y0 + 0.2 * R), (cx + sgn * 0.7 * R, y0 + 0.2 * R)],
                              shade(self.skin, 0.7), 0.05 * R)


def render_person(P, w, h, ss=4, cx=None, cy=None, R=None, sy=None, bw=None):
    pen = Pen(w, h, ss)
    fig = Person(pen, P, cx, cy, R, sy, bw, h)
    fig.draw()
    return pen.reduce()


# ---------------------------------------------------------------------------
# the class K7.B: twenty students

STUDENT_HEIGHTS = [96, 89, 98, 83, 107, 85, 87, 94, 83, 92, 93, 104, 96, 87, 106, 101, 100, 85, 77, 71]

SK_LIGHT = (248, 212, 186)
SK_PALE = (252, 224, 206)
SK_WARM = (240, 196, 160)
SK_OLIVE = (228, 186, 142)
SK_TAN = (214, 160, 116)
SK_BROWN = (160, 106, 72)
SK_DARK = (122, 80, 56)

STUDENTS = [
    # 0 Honza: brown short hair, blue tee with a star
    dict(skin=SK_LIGHT, hair=(125, 78, 40), hair_style='short', eyes=(60, 120, 200), mouth='smile',
         shirt=(60, 120, 220), top='tee', print='star'),
    # 1 Ema: long blonde hair, pink sweater, red headband
    dict(skin=SK_PALE, hair=(240, 200, 95), hair_style='long', eyes=(70, 150, 80), mouth='grin', lashes=True,
         shirt=(240, 120, 170), top='sweater', band=(255, 235, 240), hat='headband', hat_color=(225, 50, 65)),
    # 2 Kuba: red baseball cap, green hoodie, freckles
    dict(skin=SK_WARM, hair=(110, 70, 40), hair_style='short', eyes=(110, 70, 40), mouth='grin', freckles=True,
         shirt=(70, 170, 90), top='hoodie', hat='cap', hat_color=(215, 45, 45), cap_logo='K'),
    # 3 Lucka: dark pigtails, round purple glasses, yellow tee
    dict(skin=SK_OLIVE, hair=(62, 46, 46), hair_style='pigtails', tie_color=(255, 110, 170), eyes=(90, 60, 40),
         mouth='smile', lashes=True, glasses='round', glasses_color=(125, 60, 165), shirt=(250, 205, 55), top='tee',
         print='heart', print_color=(240, 80, 120)),
    # 4 Vojta: spiky ginger hair, braces, striped tee, a book
    dict(skin=SK_PALE, hair=(230, 110, 40), hair_style='spiky', eyes=(70, 130, 90), mouth='braces', freckles=True,
         shirt=(45, 65, 140), shirt2=(235, 235, 240), top='stripes', prop='book', book_color=(200, 55, 55),
         book_text='MAT'),
    # 5 Anička: brown bob with bangs, red square glasses, purple collared shirt
    dict(skin=SK_LIGHT, hair=(112, 62, 32), hair_style='bob', eyes=(90, 60, 40), mouth='smile', lashes=True,
         glasses='square', glasses_color=(210, 40, 55), shirt=(145, 85, 195), top='collar'),
    # 6 Tonda: curly black hair, dark skin, orange tee
    dict(skin=SK_DARK, hair=(58, 46, 46), hair_style='curly', eyes=(80, 50, 35), mouth='grin', eye_style='round',
         shirt=(250, 140, 40), top='tee', print='bolt', print_color=(255, 235, 90)),
    # 7 Bára: auburn ponytail, freckles, denim overalls
    dict(skin=SK_PALE, hair=(195, 82, 40), hair_style='ponytail', tie_color=(60, 180, 90), eyes=(60, 140, 110),
         mouth='smile', freckles=True, lashes=True, shirt=(250, 235, 120), top='overalls', bib=(75, 115, 185)),
    # 8 Petr: blond buzz cut, gold round glasses, grey V-neck over a shirt
    dict(skin=SK_LIGHT, hair=(225, 195, 120), hair_style='buzz', eyes=(80, 130, 200), mouth='smirk',
         glasses='round', glasses_color=(180, 140, 50), shirt=(150, 155, 168), top='vneck', shirt2=(245, 245, 245),
         collar=True, brow_lift=(0.0, 0.08)),
    # 9 Mei: black bun with a red bow, red cardigan
    dict(skin=(246, 218, 178), hair=(52, 46, 58), hair_style='bun', eyes=(70, 50, 45), mouth='smile', lashes=True,
         hat='bow', hat_color=(230, 50, 70), shirt=(210, 50, 62), top='cardigan', shirt2=(248, 248, 248),
         button=(250, 225, 120), eye_ry=0.18),
    # 10 Ondra: blue beanie with pompom, yellow hoodie
    dict(skin=SK_TAN, hair=(95, 60, 35), hair_style='short', eyes=(80, 55, 35), mouth='open_smile',
         hat='beanie', hat_color=(55, 95, 205), pompom=(245, 245, 245), shirt=(245, 200, 50), top='hoodie'),
    # 11 Nikola: afro, teal tee with a heart, earrings
    dict(skin=SK_BROWN, hair=(72, 48, 38), hair_style='afro', eyes=(80, 50, 30), mouth='open_smile', lashes=True,
         earrings=(240, 200, 70), show_ears=True, shirt=(40, 175, 170), top='tee', print='heart',
         print_color=(255, 120, 160)),
    # 12 Filip: side parting, black glasses, school uniform with tie
    dict(skin=SK_LIGHT, hair=(55, 48, 58), hair_style='side', eyes=(70, 90, 130), mouth='smile',
         glasses='square', glasses_color=(60, 60, 72), shirt=(40, 60, 120), top='vneck', shirt2=(245, 245, 245),
         collar=True, tie=(200, 40, 50)),
    # 13 Terka: brown braids, light blue pinafore
    dict(skin=SK_WARM, hair=(135, 82, 42), hair_style='braids', tie_color=(245, 90, 120), eyes=(90, 140, 70),
         mouth='smile', lashes=True, shirt=(248, 248, 248), top='pinafore', bib=(120, 180, 235)),
    # 14 Marek: purple quiff, dark grey jacket, headphones round the neck
    dict(skin=SK_OLIVE, hair=(135, 70, 205), hair_style='quiff', eyes=(70, 50, 40), mouth='smirk',
         brow_color=(70, 55, 50), shirt=(72, 72, 88), top='jacket', shirt2=(220, 50, 55), neckphones=(160, 230, 60),
         brow_lift=(0.08, 0.0)),
    # 15 Klára: long black hair, pink headphones, orange hoodie
    dict(skin=SK_PALE, hair=(52, 46, 62), hair_style='long', eyes=(70, 110, 160), mouth='smile', lashes=True,
         hat='headphones', hat_color=(240, 90, 150), shirt=(245, 130, 50), top='hoodie'),
    # 16 Matěj: messy blond hair, tongue out, red tee with a grade one
    dict(skin=SK_WARM, hair=(245, 210, 110), hair_style='messy', eyes=(70, 140, 190), mouth='tongue', freckles=True,
         shirt=(220, 50, 50), top='tee', print='one', print_color=(255, 240, 200)),
    # 17 Sára: lilac pixie cut, hoop earrings, mint striped sweater
    dict(skin=SK_OLIVE, hair=(190, 140, 222), hair_style='pixie', eyes=(110, 70, 150), mouth='grin', lashes=True,
         earrings=(240, 200, 70), hoops=True, shirt=(110, 205, 165), shirt2=(245, 250, 245), top='stripes_sweater'),
    # 18 Pepík: brown bowl cut, big blue glasses, surprised
    dict(skin=SK_LIGHT, hair=(140, 90, 50), hair_style='bowl', eyes=(70, 110, 170), mouth='open',
         glasses='big', glasses_color=(50, 110, 210), shirt=(80, 180, 90), top='tee', brow_lift=(0.08, 0.08)),
    # 19 Julinka: two buns with red bows, yellow dress
    dict(skin=SK_PALE, hair=(150, 95, 50), hair_style='spacebuns', tie_color=(230, 50, 60), eyes=(80, 120, 70),
         mouth='grin', lashes=True, shirt=(250, 205, 60), top='dress'),
]

HAIR_TOP = {'spiky': 1.6, 'quiff': 1.9, 'afro': 1.85, 'bun': 1.82, 'spacebuns': 1.5, 'curly': 1.5,
            'messy': 1.48, 'long': 1.34, 'bob': 1.34, 'pixie': 1.6}
HAT_TOP = {'beanie': 1.66, 'cap': 1.36, 'headphones': 1.4, 'bow': 1.38}


def student_geometry(P, h, w=74):
    R = 17.0 + 3.3 * (h - 71) / 36.0
    te = max(HAIR_TOP.get(P.get('hair_style'), 1.3), HAT_TOP.get(P.get('hat'), 0))
    cy = 1.5 + te * R
    sy = cy + 1.05 * R
    bw = min(w / 2.0 - 1.5, 1.8 * R)
    return dict(cx=w / 2.0, cy=cy, R=R, sy=sy, bw=bw)


def make_student(i):
    h = STUDENT_HEIGHTS[i]
    P = STUDENTS[i]
    g = student_geometry(P, h)
    return render_person(P, 74, h, **g)


def build_students(sheet):
    for i in range(20):
        im = harden(make_student(i), BLACK)
        assert im.size == (74, STUDENT_HEIGHTS[i])
        assert check_key(im, BLACK) == 0, i
        path = out_path('lidi', '%02d.bmp' % i)
        write_keyed(path, im, BLACK, 24)
        sheet.append(('Žáci (lidi/)', '%02d' % i, path))
