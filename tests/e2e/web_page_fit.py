#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The picture fills the page as far as its proportions allow, whatever the
page's size: nothing cropped, no scroll bars, centred, and at a whole
multiple every pixel of the game is a square of equal pixels, the picture
the Linux game shows; the game's keys (arrows, Space, Enter) never scroll or
move the page.
Usage: web_page_fit.py site brelovka cistomat"""

from brelovka_e2e import *

LAYOUT = """(() => {
  const r = document.getElementById("canvas").getBoundingClientRect();
  const s = document.scrollingElement;
  return [r.left, r.top, r.width, r.height, innerWidth, innerHeight, s.scrollWidth, s.scrollHeight];
})()"""


def journey(j):
    desktop = j.desktop_main_menu()

    url = j.start_site()
    browser = j.start_browser()
    for width, height in [(640, 480), (1280, 960), (1000, 1000), (1920, 1080), (500, 400), (1366, 600)]:
        page = browser.open(url, width=width, height=height)
        page.wait_game()
        scale = min(width / 640, height / 480)
        # Below its own size the picture is smaller than the one to compare.
        menu = (lambda img: j.is_main_menu(unscaled(img))) if scale >= 1 else \
            (lambda img: non_black_fraction(img) > 0.5)
        shot = page.wait_screen(10, "menu-%dx%d" % (width, height), menu, "%d x %d: no main menu" % (width, height))
        x, y, w, h, iw, ih, sw, sh = page.evaluate(LAYOUT)
        where = "%d x %d: the picture at (%g, %g) is %g x %g" % (width, height, x, y, w, h)
        check((iw, ih) == (width, height), "%d x %d: the page is %d x %d" % (width, height, iw, ih))
        check(abs(w - 640 * scale) < 1 and abs(h - 480 * scale) < 1, where + ", not the largest of 4:3 that fits")
        check(x >= -0.5 and y >= -0.5 and x + w <= width + 0.5 and y + h <= height + 0.5, where + ": cropped")
        check(abs(x - (width - w) / 2) < 1 and abs(y - (height - h) / 2) < 1, where + ": not centred")
        check(sw <= width and sh <= height, "%d x %d: the page scrolls (%d x %d)" % (width, height, sw, sh))
        if scale == int(scale):
            k = int(scale)
            picture = shot.crop((int(x), int(y), int(x) + 640 * k, int(y) + 480 * k))
            check(sharp_at(picture, k), "%d x %d: the picture at %d times is not sharp" % (width, height, k))
            check(same_pixels(downscaled(picture, k), desktop),
                  "%d x %d: the picture at %d times is not the desktop's" % (width, height, k))
        # The game's keys: the page never takes them for scrolling.
        page.evaluate("window.seen = []; addEventListener('keydown', e => seen.push(e.defaultPrevented))")
        for key in ("ArrowDown", "ArrowUp", " ", "PageDown", "End"):
            page.key(key)
        check(page.evaluate("seen") == [True] * 5, "%d x %d: keys left to the page: %r"
              % (width, height, page.evaluate("seen")))
        check(page.evaluate("[scrollX, scrollY]") == [0, 0], "%d x %d: the page scrolled" % (width, height))
        page.close()
    browser.close()


run_web("web_page_fit", journey, with_programs=True)
