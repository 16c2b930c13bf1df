#!/usr/bin/python3
# -*- coding: utf-8 -*-
"""Brelovka vs K7.B -- makes every picture and sound of the game.

Run with Debian's python (it has PIL):

    /usr/bin/python3 assets/make_assets.py

All files are written next to this script (lidi/, profesor/, znamka/,
sestrel/, images/, sounds/, icon.bmp, icons/, contact_sheet.png).  Pictures are
drawn with PIL primitives (supersampled, then downsampled with hard alpha so
the colour key stays clean), effects are synthesised here, voices come from
espeak-ng and are shaped with sox.  Every random choice uses a fixed seed,
so running the script again gives the same files.

Colour keys used by the game (it blits on a 16-bit RGB565 surface):
  * black key  (students, blast, cursor bar): no figure pixel may become
    RGB565 0x0000, i.e. never r < 8 and g < 4 and b < 8;
  * white key  (teachers, grades, tick): no figure pixel may become 0xFFFF,
    i.e. never r >= 248 and g >= 252 and b >= 248.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = '/usr/share/fonts/truetype/dejavu/'
FONT_FILES = {
    'bold': 'DejaVuSans-Bold.ttf',
    'regular': 'DejaVuSans.ttf',
    'boldoblique': 'DejaVuSans-BoldOblique.ttf',
    'oblique': 'DejaVuSans-Oblique.ttf',
    'serifbold': 'DejaVuSerif-Bold.ttf',
    'condbold': 'DejaVuSansCondensed-Bold.ttf',
}
_font_cache = {}

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def font(kind, size):
    key = (kind, int(round(size)))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(
            os.path.join(FONT_DIR, FONT_FILES[kind]), key[1])
    return _font_cache[key]


def out_path(*parts):
    p = os.path.join(HERE, *parts)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


# ---------------------------------------------------------------------------
# colours

def rgba(c, a=255):
    c = tuple(int(round(v)) for v in c)
    return c if len(c) == 4 else c + (a,)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def dk(c, f=0.45):
    """Outline colour for a fill: darker, but never near-black."""
    return tuple(max(40, int(v * f)) for v in c[:3])


def shade(c, f=0.8):
    return tuple(max(40, min(255, int(v * f))) for v in c[:3])


def lt(c, t=0.35):
    return mix(c, WHITE, t)


def is_565_black(c):
    return c[0] < 8 and c[1] < 4 and c[2] < 8


def is_565_white(c):
    return c[0] >= 248 and c[1] >= 252 and c[2] >= 248


# ---------------------------------------------------------------------------
# BMP writers (written by hand so the exact header and depth are ours)

def _bmp_headers(w, h, bits, ncolors, rowsize):
    img_size = rowsize * h
    off = 14 + 40 + 4 * ncolors
    fh = struct.pack('<2sIHHI', b'BM', off + img_size, 0, 0, off)
    ih = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, img_size,
                     2835, 2835, ncolors, 0)
    return fh + ih


def write_bmp24(path, im):
    im = im.convert('RGB')
    w, h = im.size
    rowsize = (w * 3 + 3) & ~3
    px = im.load()
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = px[x, y]
            row += bytes((b, g, r))
        row += b'\0' * (rowsize - len(row))
        rows.append(bytes(row))
    with open(path, 'wb') as f:
        f.write(_bmp_headers(w, h, 24, 0, rowsize))
        f.write(b''.join(rows))


def write_bmp_indexed(path, w, h, indices, palette, bits):
    """indices: list of rows (top-down) of palette indices; palette: RGB list."""
    n = 1 << bits
    assert len(palette) <= n
    pal = list(palette) + [(0, 0, 0)] * (n - len(palette))
    rowsize = ((w * bits + 31) // 32) * 4
    rows = []
    for y in range(h - 1, -1, -1):
        src = indices[y]
        row = bytearray()
        if bits == 8:
            row += bytes(src)
        elif bits == 4:
            for x in range(0, w, 2):
                hi = src[x]
                lo = src[x + 1] if x + 1 < w else 0
                row.append((hi << 4) | lo)
        else:
            raise ValueError(bits)
        row += b'\0' * (rowsize - len(row))
        rows.append(bytes(row))
    with open(path, 'wb') as f:
        f.write(_bmp_headers(w, h, bits, n, rowsize))
        for r, g, b in pal:
            f.write(bytes((b, g, r, 0)))
        f.write(b''.join(rows))


def read_bmp_info(path):
    with open(path, 'rb') as f:
        data = f.read(54)
    sig, fsize, _, _, off = struct.unpack('<2sIHHI', data[:14])
    (hsize, w, h, planes, bits, comp, isize, _, _, clr,
     _) = struct.unpack('<IiiHHIIiiII', data[14:54])
    assert sig == b'BM' and hsize == 40 and comp == 0 and planes == 1, path
    assert os.path.getsize(path) == fsize, path
    return w, h, bits, clr


def quantize_figure(im, key, max_colors=255):
    """RGB image with exact key background -> (indices, palette).

    Index 0 is the key colour, figure colours are quantised to the rest."""
    w, h = im.size
    px = im.load()
    fig = [px[x, y] for y in range(h) for x in range(w) if px[x, y] != key]
    uniq = sorted(set(fig))
    if len(uniq) <= max_colors:
        pal = uniq
        lut = {c: i + 1 for i, c in enumerate(pal)}
        mapped = None
    else:
        strip = Image.new('RGB', (len(fig), 1))
        strip.putdata(fig)
        q = strip.quantize(colors=max_colors, method=Image.Quantize.MEDIANCUT,
                           dither=Image.Dither.NONE)
        raw = q.getpalette()[:3 * max_colors]
        pal = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
        mapped = list(q.getdata())
        lut = None
    # palette colours must never collide with the key
    safe = []
    for c in pal:
        if key == BLACK and is_565_black(c):
            c = (40, 40, 40)
        if key == WHITE and is_565_white(c):
            c = (236, 236, 236)
        safe.append(c)
    palette = [key] + safe
    rows = []
    k = 0
    for y in range(h):
        row = []
        for x in range(w):
            c = px[x, y]
            if c == key:
                row.append(0)
            else:
                row.append(lut[c] if lut else mapped[k] + 1)
                k += 1
        rows.append(row)
    return rows, palette


def write_keyed(path, im, key, bits):
    if bits == 24:
        write_bmp24(path, im)
    else:
        rows, pal = quantize_figure(im, key)
        write_bmp_indexed(path, im.size[0], im.size[1], rows, pal, 8)
    w, h, b, _ = read_bmp_info(path)
    assert (w, h, b) == (im.size[0], im.size[1], bits), (path, w, h, b)


# ---------------------------------------------------------------------------
# drawing surface: everything is drawn SS times larger, then reduced

class Pen:
    def __init__(self, w, h, ss=4, bg=(0, 0, 0, 0)):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new('RGBA', (int(w * ss), int(h * ss)), rgba(bg) if len(bg) == 3 else bg)
        self.d = ImageDraw.Draw(self.img)

    def layer(self):
        return Pen(self.w, self.h, self.ss)

    def P(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def merge(self, lay, opacity=1.0, clip=None):
        im = lay.img
        if opacity < 1.0 or clip is not None:
            a = im.getchannel('A')
            if opacity < 1.0:
                a = a.point(lambda v: int(v * opacity + 0.5))
            if clip is not None:
                a = ImageChops.multiply(a, clip)
            im = im.copy()
            im.putalpha(a)
        self.img.alpha_composite(im)

    def alpha(self):
        return self.img.getchannel('A')

    # -- primitives (coordinates in final pixels) --
    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, ow=1.0):
        s = self.ss
        if outline is not None and ow > 0:
            self.d.ellipse([(cx - rx - ow) * s, (cy - ry - ow) * s,
                            (cx + rx + ow) * s, (cy + ry + ow) * s],
                           fill=rgba(outline))
        if fill is not None:
            self.d.ellipse([(cx - rx) * s, (cy - ry) * s,
                            (cx + rx) * s, (cy + ry) * s], fill=rgba(fill))

    def circle(self, cx, cy, r, fill=None, outline=None, ow=1.0):
        self.ellipse(cx, cy, r, r, fill, outline, ow)

    def ring(self, cx, cy, rx, ry, color, width):
        s = self.ss
        self.d.ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s,
                        (cy + ry) * s], outline=rgba(color),
                       width=max(1, int(round(width * s))))

    def poly(self, pts, fill=None, outline=None, ow=1.0):
        P = self.P(pts)
        if outline is not None and ow > 0:
            w = max(1, int(round(2 * ow * self.ss)))
            col = rgba(outline)
            self.d.polygon(P, fill=col)
            self.d.line(P + P[:2], fill=col, width=w, joint='curve')
            r = w / 2.0
            for x, y in P:
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=col)
        if fill is not None:
            self.d.polygon(P, fill=rgba(fill))

    def line(self, pts, color, width, caps=True):
        P = self.P(pts)
        w = max(1, int(round(width * self.ss)))
        col = rgba(color)
        if len(P) > 1:
            self.d.line(P, fill=col, width=w, joint='curve')
        if caps:
            r = w / 2.0
            for x, y in (P[0], P[-1]):
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=col)

    def oline(self, pts, color, width, outline, ow):
        """Line with an outline around it."""
        self.line(pts, outline, width + 2 * ow)
        self.line(pts, color, width)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1.0, radius=0):
        s = self.ss
        box = [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1]
        kw = {}
        if outline is not None:
            kw = dict(outline=rgba(outline), width=max(1, int(round(width * s))))
        if radius:
            self.d.rounded_rectangle(box, radius=radius * s,
                                     fill=rgba(fill) if fill else None, **kw)
        else:
            self.d.rectangle(box, fill=rgba(fill) if fill else None, **kw)

    def text(self, xy, s, size, fill, kind='bold', anchor='la', stroke=0,
             stroke_fill=None):
        f = font(kind, size * self.ss)
        kw = {}
        if stroke:
            kw = dict(stroke_width=int(round(stroke * self.ss)),
                      stroke_fill=rgba(stroke_fill))
        self.d.text((xy[0] * self.ss, xy[1] * self.ss), s, font=f,
                    fill=rgba(fill), anchor=anchor, **kw)

    def reduce(self, resample=Image.BOX):
        """Final-size RGBA (premultiplied reduction keeps colours clean)."""
        return self.img.resize((int(self.w), int(self.h)), resample)


def arc(cx, cy, rx, ry, a0, a1, n=24):
    """Points on an ellipse, angles in degrees, clockwise on screen."""
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def bezier(p0, p1, p2, p3, n=16):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def mirror(pts):
    return [(-u, v) for u, v in pts]


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_pts(cx, cy, s):
    pts = []
    for i in range(40):
        t = 2 * math.pi * i / 40
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 16.0, cy - y * s / 16.0))
    return pts


def harden(rgba_im, key, thresh=128):
    """Hard-edged sprite on an exact key colour.

    Pixels at least half covered keep their (un-premultiplied) colour, the
    rest become the key, so no dark or light fringe ever touches the key."""
    w, h = rgba_im.size
    out = Image.new('RGB', (w, h), key)
    src = rgba_im.load()
    dst = out.load()
    for y in range(h):
        for x in range(w):
            r, g, b, a = src[x, y]
            if a < thresh:
                continue
            c = (r, g, b)
            if key == BLACK and max(c) < 40:
                c = (max(r, 40), max(g, 40), max(b, 40))
            if key == WHITE and min(c) > 238:
                c = (min(r, 238), min(g, 238), min(b, 238))
            dst[x, y] = c
    return out


def check_key(im, key):
    """Every non-key pixel is safely away from the key after RGB565."""
    bad = 0
    for c in im.getdata():
        if c == key:
            continue
        if key == BLACK and is_565_black(c):
            bad += 1
        if key == WHITE and is_565_white(c):
            bad += 1
    return bad


# ---------------------------------------------------------------------------
# people: one parametric cartoon used for the class and for the teachers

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
        lip = (140, 50, 50)
        inside = (150, 40, 55)
        if m == 'smile':
            self.nline(arc(0, mv - 0.14, 0.3, 0.18, 30, 150, 10), lip, 0.07)
        elif m == 'flat':
            self.nline([(-0.22, mv), (0.22, mv - 0.02)], lip, 0.07)
        elif m == 'smirk':
            self.nline([(-0.22, mv + 0.02), (0.05, mv + 0.04), (0.26, mv - 0.08)], lip, 0.07)
        elif m in ('grin', 'braces', 'tongue', 'open_smile'):
            x, y = self.h(0, mv - 0.08)
            R = self.R
            rx, ry = 0.36 * R, 0.3 * R
            box = self._box(x, y, rx, ry)
            ob = self._box(x, y, rx + self.ow, ry + self.ow)
            self.pen.d.chord(ob, 0, 180, fill=rgba(dk(lip)))
            self.pen.d.chord(box, 0, 180, fill=rgba(inside))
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
        elif m == 'open':
            self.nell(0, mv, 0.14, 0.17, inside, dk(lip))
            x, y = self.h(0, mv + 0.08)
            self.pen.ellipse(x, y, 0.08 * self.R, 0.06 * self.R, (235, 110, 120))
        elif m == 'lips':
            lc = P.get('lip_color', (200, 40, 60))
            self.npoly([(-0.28, mv), (-0.1, mv - 0.1), (0, mv - 0.06), (0.1, mv - 0.1), (0.28, mv), (0.1, mv + 0.12),
                        (-0.1, mv + 0.12)], lc, dk(lc, 0.6))
            self.nline([(-0.26, mv), (0.26, mv)], dk(lc, 0.6), 0.04)

    # -- hair ------------------------------------------------------------------
    CAP = arc(0, -0.08, 1.1, 1.14, 180, 360, 24)

    def hair_back(self):
        P = self.P
        st = P.get('hair_style')
        c = self.hair
        if st == 'long':
            self.npoly(arc(0, -0.1, 1.24, 1.22, 180, 360, 24) +
                       [(1.32, 0.8), (1.4, 1.6), (1.3, 2.25), (0.95, 2.05), (0.6, 2.2), (-0.6, 2.2), (-0.95, 2.05),
                        (-1.3, 2.25), (-1.4, 1.6), (-1.32, 0.8)], shade(c, 0.85))
        elif st == 'bob':
            self.npoly(arc(0, -0.1, 1.28, 1.22, 180, 360, 24) +
                       [(1.32, 0.95), (0.9, 1.08), (-0.9, 1.08), (-1.32, 0.95)], shade(c, 0.85))
        elif st == 'ponytail':
            self.npoly([(0.5, -1.0), (1.05, -1.05), (1.45, -0.6), (1.62, 0.2), (1.58, 1.0), (1.4, 1.55), (1.25, 1.75),
                        (1.3, 1.2), (1.22, 0.5), (1.08, -0.1), (0.8, -0.5)], c)
            self.nline([(1.3, -0.2), (1.42, 0.6)], shade(c, 0.75), 0.05)
            self.nline([(1.2, 0.1), (1.3, 1.0)], shade(c, 0.75), 0.05)
        elif st == 'pigtails':
            for sgn in (-1, 1):
                pts = [(sgn * u, v) for u, v in arc(1.42, 0.55, 0.42, 0.75, -90, 270, 30)]
                self.npoly(pts, c)
                self.nline([(sgn * 1.32, 0.2), (sgn * 1.45, 0.9)], shade(c, 0.75), 0.05)
        elif st == 'bun':
            self.blobs([(0, -1.32, 0.48)], c)
            self.nline(arc(0, -1.32, 0.3, 0.3, 200, 320, 8), shade(c, 0.75), 0.05)
        elif st == 'spacebuns':
            for sgn in (-1, 1):
                self.blobs([(sgn * 0.78, -1.02, 0.42)], c)
                self.nline(arc(sgn * 0.78, -1.02, 0.25, 0.25, 200, 320, 8), shade(c, 0.75), 0.05)
        elif st == 'afro':
            circles = [(0, -0.35, 1.3)]
            for i in range(13):
                a = math.radians(160 + i * 220 / 12)
                circles.append((1.3 * math.cos(a), -0.35 + 1.15 * math.sin(a), 0.48))
            self.blobs(circles, c)
            for i in range(9):
                a = math.radians(190 + i * 160 / 8)
                u, v = 1.2 * math.cos(a), -0.4 + 1.05 * math.sin(a)
                self.nline(arc(u, v, 0.16, 0.16, 180, 330, 6), shade(c, 0.75), 0.05)
        elif st == 'braids':
            self.npoly(arc(0, -0.1, 1.18, 1.18, 180, 360, 24) + [(1.18, 0.45), (-1.18, 0.45)], shade(c, 0.85))
        elif st == 'wild':
            # a professor's cloud of hair round a bald top
            circles = []
            for sgn in (-1, 1):
                for u, v, r in ((1.05, -0.5, 0.38), (1.25, -0.15, 0.4), (1.2, 0.3, 0.35), (0.85, -0.85, 0.3)):
                    circles.append((sgn * u, v, r))
            self.blobs(circles, c)

    def hair_front(self):
        P = self.P
        st = P.get('hair_style')
        c = self.hair
        d = shade(c, 0.75)
        if st is None or st == 'wild':
            if P.get('bald'):
                self.bald_top()
            return
        if st == 'short':
            self.npoly(self.CAP + [(1.08, 0.12), (0.93, 0.12), (0.88, -0.35), (0.6, -0.52), (0.3, -0.45), (0.05, -0.6),
                                   (-0.3, -0.5), (-0.62, -0.58), (-0.9, -0.35), (-0.93, 0.12), (-1.08, 0.12)], c)
            self.nline([(0.2, -1.05), (0.35, -0.75)], d, 0.05)
            self.nline([(-0.35, -1.0), (-0.45, -0.75)], d, 0.05)
        elif st == 'spiky':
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
        elif st == 'side':
            self.npoly(self.CAP + [(1.08, 0.1), (0.92, 0.05), (0.9, -0.38), (0.72, -0.62), (0.35, -0.72), (-0.1, -0.7),
                                   (-0.5, -0.55), (-0.78, -0.3), (-0.92, 0.05), (-1.08, 0.1)], c)
            self.npoly([(0.5, -1.18), (0.1, -1.28), (-0.5, -1.15), (-0.95, -0.75), (-1.05, -0.35), (-0.7, -0.55),
                        (-0.2, -0.75), (0.3, -0.82)], c)
            self.nline([(0.5, -1.15), (0.38, -0.85)], d, 0.06)
            self.nline(arc(-0.2, -0.3, 0.6, 0.7, 200, 260, 6), d, 0.04)
        elif st == 'pixie':
            self.npoly([(-0.3, -1.08), (0.0, -1.45), (0.42, -1.56), (0.26, -1.3), (0.58, -1.02)], c)
            self.npoly(self.CAP + [(1.08, 0.18), (0.93, 0.2), (0.9, -0.36), (0.62, -0.36), (0.45, -0.54), (0.2, -0.32),
                                   (0.0, -0.5), (-0.3, -0.24), (-0.45, -0.42), (-0.75, -0.1), (-0.92, 0.16),
                                   (-1.1, 0.2)], c)
            self.nline([(0.7, -0.9), (0.45, -0.5)], d, 0.05)
            self.nline([(0.2, -0.95), (-0.05, -0.45)], d, 0.05)
            self.nline([(-0.3, -0.9), (-0.6, -0.3)], d, 0.05)
        elif st == 'curly':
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
        elif st == 'afro' and P.get('fringe') == 'side':
            # a soft side-swept fringe that melts into the curls
            edge = [(-1.05, -0.25), (-0.7, -0.55), (-0.2, -0.62), (0.4, -0.52), (1.0, -0.15)]
            self.npoly([(1.05, -0.8), (0.5, -1.4), (-0.3, -1.45), (-0.95, -1.0)] + edge, c, None)
            self.nline(edge, dk(c, 0.6), 0.06)
            self.nline([(0.6, -0.8), (-0.2, -0.9)], d, 0.05)
        elif st == 'afro':
            circles = []
            for u in (-0.75, -0.38, 0.0, 0.38, 0.75):
                circles.append((u, -0.68 - 0.08 * (1 - abs(u)), 0.3))
            self.blobs(circles, c)
            for u in (-0.5, 0.0, 0.5):
                self.nline(arc(u, -0.72, 0.13, 0.13, 150, 330, 6), d, 0.05)
        elif st in ('long', 'braids', 'pigtails'):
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
        elif st == 'bob':
            self.npoly(arc(0, -0.1, 1.18, 1.15, 180, 360, 24) +
                       [(1.22, 0.92), (0.97, 0.95), (0.94, -0.3), (0.6, -0.36), (0.3, -0.32), (0.0, -0.37), (-0.3, -0.32),
                        (-0.6, -0.36), (-0.94, -0.3), (-0.97, 0.95), (-1.22, 0.92)], c)
            for u in (-0.45, 0.0, 0.45):
                self.nline([(u, -0.85), (u + 0.05, -0.45)], d, 0.04)
        elif st in ('ponytail', 'bun', 'spacebuns', 'slick'):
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
        elif st == 'buzz':
            self.npoly(arc(0, -0.12, 1.04, 1.08, 180, 360, 24) +
                       [(1.04, 0.0), (0.95, -0.1), (0.82, -0.55), (0.4, -0.68), (0.0, -0.7), (-0.4, -0.68), (-0.82, -0.55),
                        (-0.95, -0.1), (-1.04, 0.0)], c)
            rnd = random.Random(11)
            for _ in range(26):
                a = math.radians(rnd.uniform(195, 345))
                r = rnd.uniform(0.3, 0.95)
                self.nell(r * math.cos(a), -0.15 + r * math.sin(a), 0.03, 0.03, d, None)
        elif st == 'quiff':
            self.npoly(arc(0, -0.12, 1.04, 1.08, 180, 360, 24) +
                       [(1.04, 0.0), (0.95, -0.1), (0.82, -0.55), (0.0, -0.7), (-0.82, -0.55), (-0.95, -0.1), (-1.04, 0.0)],
                       shade(c, 0.6))
            self.npoly([(-0.85, -0.55), (-0.95, -1.05), (-0.75, -1.45), (-0.35, -1.62), (-0.05, -1.95),
                        (0.2, -1.62), (0.55, -1.9), (0.62, -1.55), (1.05, -1.55), (0.9, -1.2), (0.95, -0.85),
                        (0.7, -0.58), (0.35, -0.72), (0.0, -0.55), (-0.4, -0.7)], c)
            self.nline([(-0.55, -0.85), (-0.3, -1.35), (-0.05, -1.7)], d, 0.05)
            self.nline([(0.1, -0.85), (0.35, -1.3), (0.5, -1.65)], d, 0.05)
            self.nline([(0.55, -0.8), (0.8, -1.3)], d, 0.05)
        elif st == 'messy':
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
        elif st == 'bowl':
            self.npoly(arc(0, -0.15, 1.16, 1.12, 180, 360, 24) +
                       [(1.17, 0.05), (0.92, 0.05), (0.92, -0.3), (-0.92, -0.3), (-0.92, 0.05), (-1.17, 0.05)], c)
            for u in (-0.6, -0.2, 0.2, 0.6):
                self.nline([(u, -0.95), (u * 1.05, -0.4)], d, 0.04)
        elif st == 'curly_short':
            circles = [(0, -0.25, 0.95)]
            for i in range(9):
                a = math.radians(180 + i * 180 / 8)
                circles.append((1.0 * math.cos(a), -0.2 + 1.0 * math.sin(a), 0.3))
            self.blobs(circles, c)
        elif st == 'receding':
            self.npoly(self.CAP + [(1.08, 0.1), (0.92, 0.05), (0.9, -0.6), (0.6, -0.95), (0.25, -0.85), (0.0, -0.95),
                                   (-0.25, -0.85), (-0.6, -0.95), (-0.9, -0.6), (-0.92, 0.05), (-1.08, 0.1)], c)
        elif st == 'sidepart':
            self.npoly(self.CAP + [(1.08, 0.1), (0.93, 0.05), (0.9, -0.5), (0.6, -0.7), (0.0, -0.8), (-0.4, -0.78),
                                   (-0.55, -0.9), (-0.82, -0.6), (-0.93, 0.05), (-1.08, 0.1)], c)
            self.nline([(-0.45, -1.15), (-0.55, -0.92)], d, 0.06)
        elif st == 'sides':
            for sgn in (-1, 1):
                self.npoly([(sgn * u, v) for u, v in [(1.02, -0.5), (1.15, -0.3), (1.14, 0.35), (0.96, 0.38), (0.94, -0.3)]], c)
            self.bald_top()
        if P.get('bald'):
            self.bald_top()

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
        if hat == 'cap':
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
        elif hat == 'beanie':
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
        elif hat == 'headband':
            pts = arc(0, -0.1, 1.05, 1.1, 195, 345, 16)
            self.noline(pts, hc, 0.2)
        elif hat == 'bow':
            self.bow(0.55, -1.0, hc, 0.33)
        elif hat == 'headphones':
            pts = arc(0, -0.05, 1.22, 1.3, 185, 355, 20)
            self.noline(pts, shade(hc, 0.8), 0.15)
            for sgn in (-1, 1):
                self.nell(sgn * 1.12, 0.12, 0.24, 0.38, hc)
                self.nell(sgn * 1.12, 0.12, 0.11, 0.22, lt(hc, 0.45), None)
        elif hat == 'sportcap':
            self.npoly(arc(0, -0.3, 1.12, 1.0, 180, 360, 24) + [(1.12, -0.32), (-1.12, -0.32)], hc)
            self.npoly([(-1.2, -0.33), (1.2, -0.33), (1.0, -0.1), (0, -0.02), (-1.0, -0.1)], shade(hc, 0.8))
            self.nline(arc(0, -0.3, 0.6, 1.0, 200, 340, 10), self.white, 0.06)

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


# ---------------------------------------------------------------------------
# the teachers who throw the grades

OFF_WHITE = (236, 236, 236)

# (width, height, bits per pixel)
TEACHER_SIZES = [(31, 36, 24), (25, 35, 8), (35, 39, 24), (38, 48, 24), (28, 35, 24),
                 (46, 51, 24), (35, 42, 24), (60, 61, 24), (35, 40, 24), (42, 43, 24)]

TEACHERS = [
    # 0 the maths teacher: bald with grey sides, glasses, moustache, tie
    dict(skin=(240, 200, 170), hair=(150, 150, 158), hair_style='sides', bald=True, glasses='square',
         glasses_color=(60, 60, 70), mustache=True, mouth='smile', shirt=(160, 195, 235), top='collar',
         collar_color=OFF_WHITE, tie=(200, 40, 50)),
    # 1 the Czech teacher: grey bun, glasses, purple cardigan
    dict(skin=(245, 210, 185), hair=(170, 170, 182), hair_style='bun', glasses='round', glasses_color=(90, 50, 110),
         mouth='lips', lip_color=(200, 60, 90), shirt=(140, 70, 150), top='cardigan', shirt2=OFF_WHITE),
    # 2 the geography teacher: brown beard, green sweater
    dict(skin=(235, 190, 150), hair=(120, 75, 40), hair_style='short', beard=True, mouth='smile',
         shirt=(60, 135, 80), top='vneck', shirt2=OFF_WHITE, collar=True),
    # 3 the art teacher: big curly red hair, hoop earrings
    dict(skin=(250, 215, 190), hair=(205, 80, 40), hair_style='afro', mouth='lips', lip_color=(215, 50, 70),
         earrings=(235, 190, 60), hoops=True, show_ears=True, shirt=(245, 195, 50), top='blouse', fringe='side',
         necklace=(60, 160, 200)),
    # 4 the history teacher: grey side parting, bow tie, brown waistcoat
    dict(skin=(238, 200, 172), hair=(160, 160, 165), hair_style='sidepart', mouth='flat', wrinkles=True,
         shirt=(130, 85, 50), top='vneck', shirt2=OFF_WHITE, collar=True, tie=(200, 35, 45), bowtie=True),
    # 5 the chemistry teacher: wild grey hair, round glasses, lab coat
    dict(skin=(240, 205, 175), hair=(185, 185, 192), hair_style='wild', bald=True, glasses='round',
         glasses_color=(70, 70, 80), mustache=True, beard_color=(175, 175, 182), mouth='smile',
         shirt=(232, 234, 238), top='labcoat', shirt2=(140, 180, 230), tie=(60, 90, 160)),
    # 6 the English teacher: black bob, red lips, blue blouse, gold necklace
    dict(skin=(244, 208, 180), hair=(55, 48, 62), hair_style='bob', mouth='lips', lip_color=(210, 30, 50),
         lashes=True, shirt=(60, 110, 200), top='blouse', necklace=(235, 195, 60)),
    # 7 the headmaster: receding white hair, big grey beard, glasses, suit
    dict(skin=(240, 198, 168), hair=(205, 205, 212), hair_style='receding', beard=True,
         beard_color=(190, 190, 198), glasses='square', glasses_color=(70, 60, 60), mouth='flat', wrinkles=True,
         shirt=(50, 62, 105), top='suit', shirt2=OFF_WHITE, tie=(190, 35, 45)),
    # 8 the PE teacher: red cap, blue tracksuit, whistle
    dict(skin=(225, 175, 135), hair=(90, 60, 40), hair_style='short', hat='sportcap', hat_color=(215, 45, 45),
         mouth='grin', shirt=(45, 95, 200), top='tracksuit', shirt2=(45, 95, 200), whistle=True),
    # 9 the music teacher: long blonde hair, pink sweater, earrings
    dict(skin=(250, 218, 196), hair=(235, 195, 100), hair_style='long', mouth='lips', lip_color=(220, 80, 110),
         lashes=True, earrings=(90, 180, 220), shirt=(235, 120, 170), top='sweater'),
]


def teacher_geometry(P, w, h):
    R = min(0.3 * w, 0.26 * h)
    te = max(HAIR_TOP.get(P.get('hair_style'), 1.3), HAT_TOP.get(P.get('hat'), 0), 1.28)
    if P.get('hair_style') in ('afro',):
        te = 1.7
    cy = 0.8 + te * R
    sy = cy + 1.1 * R
    bw = w / 2.0 - 0.6
    return dict(cx=w / 2.0, cy=cy, R=R, sy=sy, bw=bw)


def make_teacher(i, w=None, h=None, ss=8):
    tw, th, _ = TEACHER_SIZES[i]
    P = dict(TEACHERS[i])
    P.setdefault('adult', True)
    P.setdefault('white', OFF_WHITE)
    P.setdefault('blush', False)
    P.setdefault('eye_style', 'adult')
    g = teacher_geometry(P, tw, th)
    if w is None:
        P.setdefault('ow', max(0.55, g['R'] * 0.06))
        return render_person(P, tw, th, ss, **g)
    # a big copy for the menu pictures
    k = w / float(tw)
    g = {key: v * k for key, v in g.items()}
    P.setdefault('ow', g['R'] * 0.05)
    return render_person(P, w, h, 2, **g)


def build_teachers(sheet):
    for i in range(10):
        w, h, bits = TEACHER_SIZES[i]
        im = harden(make_teacher(i), WHITE)
        assert im.size == (w, h)
        assert check_key(im, WHITE) == 0, i
        path = out_path('profesor', '%02d.bmp' % i)
        write_keyed(path, im, WHITE, bits)
        sheet.append(('Učitelé (profesor/)', '%02d' % i, path))


# ---------------------------------------------------------------------------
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


# ---------------------------------------------------------------------------
# menu pictures (640 x 480); the game writes no menu text, every label is here

MENU_ROWS = [68, 100, 132, 164, 196, 228, 260]
MENU_LABELS = ['Nová hra', 'Nahrát hru', 'Uložit hru', 'Nastavení', 'Autor', 'Pokračovat', 'Konec']
NEW_ROWS = [332, 364]
NEW_LABELS = ['Hrát', 'Zpět']
OPT_ROWS = [145, 181, 217, 253]
OPT_LABELS = ['Zvuk', 'Celá obrazovka', 'Rychlost', 'Zpět']
BAR_X = 120                 # the game draws line.bmp with its left edge here
BAR_W, BAR_H = 300, 28
LABEL_X = 140               # labels start right of the bar's arrow
LABEL_SIZE = 17
LABEL_BASE = 20             # baseline below the row's top
STUDENT_SLOTS = [(40, 250), (170, 200), (285, 190), (400, 200), (550, 250)]

CHALK = (246, 246, 236)
BOARD = (46, 96, 70)
WOOD = (176, 112, 62)

_seed = [1000]


def next_rng():
    _seed[0] += 1
    return random.Random(_seed[0])


def check_labels(rows, labels):
    f = font('bold', LABEL_SIZE)
    for y, s in zip(rows, labels):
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
        chalk_text(pen, (LABEL_X, y + LABEL_BASE), s, LABEL_SIZE, CHALK, 'ls')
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
    chalk_text(pen, (320, 64), 'Vyber si žáka', 34, CHALK, 'ms')
    chalk_line(pen, [(214, 74), (426, 72)], (250, 220, 120), 2.0)
    clock(pen, 60, 52, 30)
    # the class timetable pinned on the right
    drop_shadow(pen, (528, 16, 612, 96), off=(3, 4), blur=2)
    pen.rect(528, 16, 612, 96, fill=(252, 250, 240), outline=(205, 195, 170), width=1)
    pen.text((570, 30), 'ROZVRH K7.B', 8.5, (40, 60, 130), 'bold', 'mm')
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
        pen.text((LABEL_X, y + LABEL_BASE), s, LABEL_SIZE, (45, 55, 110), 'bold', 'ls')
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
    pen.text((320, 449), 'Šipkami ← → vyber žáka', 19, (255, 255, 250), 'bold', 'ms')
    return pen.reduce(Image.LANCZOS).convert('RGB')


def make_options():
    pen = Pen(640, 480, 2)
    wood_rect(pen, 0, 0, 640, 480, (150, 96, 58), seed=7)
    # the settings sheet looks like a school report
    drop_shadow(pen, (64, 16, 604, 464), off=(6, 7), blur=5, opacity=0.5)
    pen.rect(64, 16, 604, 464, fill=(253, 251, 242))
    pen.rect(76, 28, 592, 452, outline=(70, 120, 110), width=2.5)
    pen.rect(82, 34, 586, 446, outline=(140, 180, 170), width=1)
    pen.text((334, 84), 'Nastavení', 38, (40, 70, 140), 'bold', 'ms')
    pen.text((580, 50), 'Brelovka vs K7.B', 10, (110, 120, 140), 'bold', 'rs')
    pen.rect(150, 98, 518, 100, fill=(70, 120, 110))
    pen.text((334, 124), 'vysvědčení tvé hry', 12, (110, 120, 140), 'oblique', 'ms')
    ink = (35, 45, 110)
    for y, s in zip(OPT_ROWS, OPT_LABELS):
        pen.text((LABEL_X, y + LABEL_BASE), s, LABEL_SIZE, ink, 'bold', 'ls')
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
    lay.text((508, 396), 'ZŠ Brelovka', 8, (60, 90, 200), 'bold', 'mm')
    lay.img = lay.img.rotate(12, Image.BICUBIC, center=(508 * pen.ss, 380 * pen.ss))
    pen.merge(lay, 0.75, clip=chalk_grain(lay.img.size, next_rng(), lo=140, cut=40))
    pen.rect(130, 404, 300, 405, fill=(150, 150, 160))
    sig = bezier((140, 398), (160, 370), (170, 410), (190, 388)) + bezier((190, 388), (200, 375), (215, 402), (232, 390))[1:] + \
        bezier((232, 390), (245, 382), (255, 396), (285, 384))[1:]
    pen.line(sig, (40, 60, 150), 1.3)
    pen.text((215, 420), 'třídní učitel', 10, (120, 125, 140), 'oblique', 'ms')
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
    chalk_text(pen, (320, 146), 'Hru vytvořil tým Brelovky', 28, CHALK, 'ms')
    chalk_text(pen, (320, 186), 'obrázky, zvuky i program: tým Brelovky', 16, (200, 225, 245), 'ms', 'regular')
    chalk_text(pen, (320, 232), 'Chytej známky, nebo je sestřel raketou!', 18, (250, 200, 200), 'ms')
    chalk_text(pen, (320, 300), 'Zpět klávesou Esc', 24, CHALK, 'ms')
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


def build_menus(sheet):
    check_labels(MENU_ROWS, MENU_LABELS)
    check_labels(NEW_ROWS, NEW_LABELS)
    check_labels(OPT_ROWS, OPT_LABELS)
    for name, fn in (('menu', make_menu), ('new', make_new), ('options', make_options), ('autor', make_autor)):
        im = fn()
        assert im.size == (640, 480)
        path = out_path('images', name + '.bmp')
        write_bmp24(path, im)
        assert read_bmp_info(path)[:3] == (640, 480, 24)
        sheet.append(('Menu (images/)', name + '.bmp', path))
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


# ---------------------------------------------------------------------------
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


# ---------------------------------------------------------------------------
# sounds: mono 16-bit PCM, exact lengths

PEAK = 10 ** (-1 / 20.0)          # -1 dBFS


def n_samples(rate, ms):
    return int(round(rate * ms / 1000.0))


def write_wav(path, rate, ints):
    data = struct.pack('<%dh' % len(ints), *ints)
    hdr = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(data), b'WAVE', b'fmt ', 16, 1, 1, rate,
                      rate * 2, 2, 16, b'data', len(data))
    with open(path, 'wb') as f:
        f.write(hdr + data)


def read_wav(path):
    with wave.open(path, 'rb') as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2
        raw = w.readframes(w.getnframes())
        return w.getframerate(), list(struct.unpack('<%dh' % (len(raw) // 2), raw))


def finish_sound(name, rate, x, n):
    """Normalise to about -1 dBFS, fade the very ends, write and verify."""
    assert len(x) == n, (name, len(x), n)
    fin = max(2, int(rate * 0.001))
    fout = max(8, int(rate * 0.008))
    y = []
    for i, v in enumerate(x):
        if i < fin:
            v *= i / float(fin)
        if i >= n - fout:
            v *= (n - 1 - i) / float(fout)
        y.append(v)
    peak = max(abs(v) for v in y)
    assert peak > 0
    y = [v * PEAK / peak for v in y]
    ints = [max(-32767, min(32767, int(round(v * 32767)))) for v in y]
    assert max(abs(v) for v in ints) < 32767          # never clipped
    path = out_path('sounds', name + '.wav')
    write_wav(path, rate, ints)
    with open(path, 'rb') as f:
        head = f.read(44)
    assert os.path.getsize(path) == 44 + 2 * n
    assert head[:4] == b'RIFF' and head[8:16] == b'WAVEfmt ' and head[36:40] == b'data'
    r, back = read_wav(path)
    assert r == rate and len(back) == n
    return path


class Rng:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def noise(self):
        return self.r.uniform(-1.0, 1.0)


def lp_coef(fc, rate):
    return 1.0 - math.exp(-2.0 * math.pi * min(fc, rate * 0.45) / rate)


def synth_click(rate, n):
    rnd = Rng(1)
    x = []
    lp = 0.0
    for i in range(n):
        t = i / float(rate)
        w = rnd.noise()
        lp += lp_coef(1500, rate) * (w - lp)
        hp = (w - lp) * math.exp(-t / 0.0012)
        tone = 0.7 * math.sin(2 * math.pi * 2350 * t) * math.exp(-t / 0.005)
        body = 0.45 * math.sin(2 * math.pi * 880 * t) * math.exp(-t / 0.011)
        x.append(hp + tone + body)
    return x


def synth_chime(rate, n):
    notes = [(0.0, 1046.5), (0.085, 1318.5), (0.17, 1568.0)]
    x = [0.0] * n
    for start, f in notes:
        i0 = int(start * rate)
        for i in range(i0, n):
            t = (i - i0) / float(rate)
            env = (1 - math.exp(-t / 0.002)) * math.exp(-t / 0.17)
            v = (math.sin(2 * math.pi * f * t) + 0.28 * math.sin(2 * math.pi * 2.0 * f * t + 0.3)
                 + 0.08 * math.sin(2 * math.pi * 3.01 * f * t) + 0.05 * math.sin(2 * math.pi * 4.2 * f * t))
            x[i] += env * v
    return x


def synth_boom(rate, n, seed, tau, fc0, fc1, fc_tau, thump_f0, thump_f1, thump_tau, crackle=0, crack=0.0,
               rumble=0.0):
    rnd = Rng(seed)
    x = []
    l1 = l2 = 0.0
    hpl = 0.0
    ph = 0.0
    slow = 0.0
    pops = []
    prng = random.Random(seed + 100)
    for k in range(crackle):
        pops.append((prng.uniform(0.04, 0.75), prng.uniform(0.3, 1.0)))
    pop_len = 0.004
    for i in range(n):
        t = i / float(rate)
        w = rnd.noise()
        fc = fc1 + (fc0 - fc1) * math.exp(-t / fc_tau)
        a = lp_coef(fc, rate)
        l1 += a * (w - l1)
        l2 += a * (l1 - l2)
        env = (1 - math.exp(-t / 0.004)) * math.exp(-t / tau)
        slow += lp_coef(6.0, rate) * (rnd.noise() - slow)
        v = l2 * env * 3.0 * (1.0 + rumble * slow * 8.0)
        f = thump_f1 + (thump_f0 - thump_f1) * math.exp(-t / 0.08)
        ph += 2 * math.pi * f / rate
        v += 0.8 * math.sin(ph) * (1 - math.exp(-t / 0.003)) * math.exp(-t / thump_tau)
        if crack:
            hpl += lp_coef(2500, rate) * (w - hpl)
            v += crack * (w - hpl) * math.exp(-t / 0.012)
        for p0, amp in pops:
            if p0 <= t < p0 + pop_len:
                v += amp * 0.6 * w * math.exp(-(t - p0) / 0.0012) * math.exp(-t / 0.5)
        x.append(v)
    return x


def synth_whoosh(rate, n, seed, f0, f1, sweep, attack, release_at, q=1.6, tone=0.15, rumble=0.35):
    rnd = Rng(seed)
    x = []
    x1 = x2 = y1 = y2 = 0.0
    lp = 0.0
    ph = 0.0
    dur = n / float(rate)
    b0 = b2 = a1 = a2 = 0.0
    for i in range(n):
        t = i / float(rate)
        if i % 8 == 0:
            f = f0 * (f1 / f0) ** min(1.0, t / sweep)
            w0 = 2 * math.pi * min(f, rate * 0.42) / rate
            alpha = math.sin(w0) / (2 * q)
            a0 = 1 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2 * math.cos(w0) / a0, (1 - alpha) / a0
        w = rnd.noise()
        y = b0 * w + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, w
        y2, y1 = y1, y
        lp += lp_coef(180, rate) * (w - lp)
        if t < attack:
            env = 0.5 - 0.5 * math.cos(math.pi * t / attack)
        else:
            env = 1.0
        if t > release_at:
            env *= 0.5 + 0.5 * math.cos(math.pi * min(1.0, (t - release_at) / (dur - release_at)))
        ft = 110 + 600 * min(1.0, t / sweep) ** 1.5
        ph += 2 * math.pi * ft / rate
        v = (y * 2.2 + rumble * lp * 4.0 + tone * math.sin(ph) * (0.6 + 0.4 * math.sin(ph * 0.5))) * env
        x.append(v)
    return x


SPEECH = [
    # name, rate, ms, phrase, espeak speed (words/min), pitch
    ('hello', 22050, 717, 'Dobrý den!', 165, 50),
    ('hello1', 22050, 597, 'Nazdar!', 150, 55),
    ('hello2', 22050, 821, 'Ahoj všichni!', 178, 55),
    ('hello3', 22050, 358, 'Čau!', 172, 60),
    ('dobra', 22050, 1035, 'Dobrá práce!', 160, 50),
    ('dobra1', 22050, 962, 'Výborně!', 130, 55),
    ('dobra2', 22050, 1161, 'To je ono!', 120, 55),
    ('no', 22050, 859, 'No ne!', 120, 40),
    ('stupid', 22050, 1033, 'To je hloupé!', 150, 45),
    ('ops', 22050, 402, 'Jejda!', 190, 60),
]


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def trim_silence(x, rate):
    peak = max(abs(v) for v in x)
    thr = max(8, int(peak * 0.004))
    first = next(i for i, v in enumerate(x) if abs(v) > thr)
    last = len(x) - 1 - next(i for i, v in enumerate(reversed(x)) if abs(v) > thr)
    first = max(0, first - int(rate * 0.004))
    last = min(len(x) - 1, last + int(rate * 0.015))
    return x[first:last + 1]


def speak(tmp, text, speed, pitch, rate, n):
    raw = os.path.join(tmp, 'raw.wav')
    conv = os.path.join(tmp, 'conv.wav')
    run(['espeak-ng', '-v', 'cs', '-s', str(speed), '-p', str(pitch), '-w', raw, text])
    run(['sox', '-D', '-R', raw, '-r', str(rate), '-c', '1', '-b', '16', '-e', 'signed-integer', conv])
    r, x = read_wav(conv)
    assert r == rate
    x = trim_silence(x, rate)
    lead = int(rate * 0.012)
    room = n - lead - int(rate * 0.025)
    tempo = 1.0
    if len(x) > room:
        # too long for its slot: speed it up a little rather than cut a word
        tempo = len(x) / float(room) * 1.03
        src = os.path.join(tmp, 'trim.wav')
        dst = os.path.join(tmp, 'fast.wav')
        write_wav(src, rate, x)
        run(['sox', '-D', '-R', src, dst, 'tempo', '-s', '%.4f' % tempo])
        r, x = read_wav(dst)
        x = trim_silence(x, rate)
    assert len(x) <= room, (text, len(x), room)
    out = [0.0] * lead + [float(v) for v in x]
    out += [0.0] * (n - len(out))
    return out, tempo


def build_sounds():
    made = []
    recipes = [
        ('klik', 11025, 52, lambda r, n: synth_click(r, n)),
        ('select', 22050, 466, lambda r, n: synth_chime(r, n)),
        ('bum0', 11025, 1084, lambda r, n: synth_boom(r, n, 31, 0.26, 3200, 260, 0.12, 70, 38, 0.2, crack=0.3,
                                                      rumble=0.3)),
        ('bum1', 16000, 1341, lambda r, n: synth_boom(r, n, 32, 0.42, 2400, 140, 0.25, 55, 28, 0.32, crackle=26,
                                                      crack=0.8, rumble=0.5)),
        ('bum2', 16000, 440, lambda r, n: synth_boom(r, n, 33, 0.065, 6500, 700, 0.03, 150, 60, 0.05, crack=0.5)),
        ('fire1', 11025, 1899, lambda r, n: synth_whoosh(r, n, 41, 220, 3400, 1.55, 0.35, 1.25)),
        ('fire2', 11025, 702, lambda r, n: synth_whoosh(r, n, 42, 420, 4200, 0.55, 0.05, 0.38, q=1.3, tone=0.1,
                                                        rumble=0.25)),
    ]
    for name, rate, ms, fn in recipes:
        n = n_samples(rate, ms)
        made.append((finish_sound(name, rate, fn(rate, n), n), rate, n, None))
    tmp = tempfile.mkdtemp(prefix='brelovka-voice-')
    try:
        for name, rate, ms, text, speed, pitch in SPEECH:
            n = n_samples(rate, ms)
            x, tempo = speak(tmp, text, speed, pitch, rate, n)
            made.append((finish_sound(name, rate, x, n), rate, n, (text, tempo)))
    finally:
        shutil.rmtree(tmp)
    if shutil.which('soxi'):
        for path, rate, n, _ in made:
            info = subprocess.run(['soxi', path], check=True, capture_output=True, text=True).stdout
            assert int(subprocess.run(['soxi', '-s', path], check=True, capture_output=True,
                                      text=True).stdout) == n, path
            assert int(subprocess.run(['soxi', '-r', path], check=True, capture_output=True,
                                      text=True).stdout) == rate, path
            assert 'Channels       : 1' in info and '16-bit Signed Integer PCM' in info, path
    return made


# ---------------------------------------------------------------------------
# contact sheet

def build_contact_sheet(sheet):
    W = 1000
    pad = 10
    lab = font('regular', 11)
    head = font('bold', 15)
    groups = []
    for g, label, path in sheet:
        if not groups or groups[-1][0] != g:
            groups.append((g, []))
        groups[-1][1].append((label, path))
    # lay out first, then paint
    placed = []
    y = pad
    title_y = []
    for g, items in groups:
        title_y.append((g, y))
        y += 24
        x = pad
        row_h = 0
        for label, path in items:
            im = Image.open(path).convert('RGB')
            caption = label
            if im.size == (640, 480):
                im = im.resize((320, 240), Image.LANCZOS)
                caption = label + ' (zmenšeno na 1/2)'
            cw = max(im.size[0], int(lab.getlength(caption)))
            if x + cw > W - pad and x > pad:
                x = pad
                y += row_h + 8
                row_h = 0
            placed.append((im, x, y, caption))
            x += cw + 12
            row_h = max(row_h, im.size[1] + 16)
        y += row_h + 14
    out = Image.new('RGB', (W, y), (128, 128, 128))
    d = ImageDraw.Draw(out)
    for g, ty in title_y:
        d.text((pad, ty), g, font=head, fill=(255, 255, 255))
        d.line([(pad, ty + 20), (W - pad, ty + 20)], fill=(160, 160, 160))
    for im, x, yy, caption in placed:
        out.paste(im, (x, yy))
        d.text((x, yy + im.size[1] + 2), caption, font=lab, fill=(20, 20, 20))
    path = out_path('contact_sheet.png')
    out.save(path, optimize=True)
    assert os.path.getsize(path) < 1000000
    return path


def main():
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
