# SPDX-License-Identifier: GPL-3.0-or-later
"""What every picture shares: fonts, colours, the BMP writers and the
supersampled drawing surface (Pen) with its shape helpers."""

import math
import os
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFont


# Where the files go: assets/ itself, unless make_assets.py is told another folder.
OUT_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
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
# chalk, the green board and the wooden frame of the menus and icons
CHALK = (246, 246, 236)
BOARD = (46, 96, 70)
WOOD = (176, 112, 62)


def font(kind, size):
    key = (kind, int(round(size)))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(
            os.path.join(FONT_DIR, FONT_FILES[kind]), key[1])
    return _font_cache[key]


def set_out_dir(path):
    global OUT_DIR
    OUT_DIR = os.path.abspath(path)


def out_path(*parts):
    p = os.path.join(OUT_DIR, *parts)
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
