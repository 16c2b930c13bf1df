#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The site's menu pictures: every BMP below SOURCE as a PNG of the same pixels
# below TARGET, in the same folders (the web build reads PNG, a ninth of the
# bytes). PNG keeps no time or path, so the same BMP gives the same PNG.
#   to_png.py SOURCE TARGET
import pathlib
import sys

from PIL import Image

source, target = map(pathlib.Path, sys.argv[1:3])
for bmp in sorted(source.rglob("*.bmp")):
    png = target / bmp.relative_to(source).with_suffix(".png")
    png.parent.mkdir(parents=True, exist_ok=True)
    with Image.open(bmp) as picture:
        picture.convert("RGB").save(png, "PNG", optimize=True)
