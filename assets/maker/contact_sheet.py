# SPDX-License-Identifier: GPL-3.0-or-later
"""The contact sheet: every picture on one page (contact_sheet.png)."""

import os

from PIL import Image, ImageDraw

from .draw import font, out_path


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
