#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Full screen in the page is the browser's: Alt+Enter puts the page full
screen on its key press, the picture filling the screen with its
proportions kept, sharp, the Linux game's main menu pixel for pixel, and
the full-screen setting in presetb.sav (in IndexedDB) as it was; Alt+Enter
again leaves it. The options' entry goes full screen and stores the setting
on; Esc, which the browser takes to leave its full screen (the game never
sees it), takes the game back into the page, its options without the tick,
and stores the setting off. A start with the setting on goes full screen at
the player's first key.
Usage: web_full_screen.py site brelovka cistomat"""

from brelovka_e2e import *

WIDTH, HEIGHT = 1280, 960  # twice the game's picture
FULL_TICK = (30, 30, 550, 181)
LAYOUT = """(() => {
  const r = document.getElementById("canvas").getBoundingClientRect();
  return [r.left, r.top, r.width, r.height, innerWidth, innerHeight];
})()"""
FULL = "document.fullscreenElement === document.documentElement"


def journey(j):
    desktop = j.desktop_main_menu()
    options = j.picture("options.bmp")
    full_tick = lambda img: diff_count(img, options, FULL_TICK) >= 30

    url = j.start_site()
    browser = j.start_browser()
    page = browser.open(url, width=WIDTH, height=HEIGHT)
    page.wait_game()
    page.wait_screen(20, "menu", lambda img: j.is_main_menu(unscaled(img)), "no main menu in the page")

    def setting():
        """presetb.sav's full-screen byte as IndexedDB holds it, once every
        change has been written through."""
        page.wait_until(10, "BrelovkaDataFolder.idle()", "the folder written through")
        flags = page.indexed_files().get("presetb.sav", b"")
        check(len(flags) == 2, "presetb.sav in IndexedDB holds %r" % flags)
        return flags[0]

    def shows_desktop_menu(img):
        x, y, w, h, iw, ih = page.evaluate(LAYOUT)
        if (x, y, w, h) != (0, 0, iw, ih) or img.size != (iw, ih):
            return False
        return sharp_at(img, 2) and same_pixels(downscaled(img, 2), desktop)

    check(setting() == 0, "a first visit stores the full screen on")
    page.key("Enter", holding="Alt")
    page.wait_until(10, FULL, "Alt+Enter: the page full screen")
    x, y, w, h, iw, ih = page.evaluate(LAYOUT)
    check((iw, ih) == (WIDTH, HEIGHT), "the full screen is %d x %d" % (iw, ih))
    page.wait_screen(10, "alt-enter", shows_desktop_menu,
                     "full screen: the picture at (%g, %g) %g x %g is not the desktop's menu filling the screen"
                     % (x, y, w, h))
    check(setting() == 0, "Alt+Enter stored the full-screen setting")
    page.key("Enter", holding="Alt")
    page.wait_until(10, "!document.fullscreenElement", "Alt+Enter again: the page back from the full screen")
    page.wait_screen(10, "alt-enter-back", lambda img: j.is_main_menu(unscaled(img)), "no main menu after Alt+Enter")
    check(setting() == 0, "Alt+Enter back stored the full-screen setting")

    # The options: main-menu entry 4, then the second entry.
    for key in ("ArrowDown", "ArrowDown", "ArrowDown", "Enter"):
        page.key(key)
    in_options = lambda tick: lambda img: j.is_options(unscaled(img)) and full_tick(unscaled(img)) == tick
    page.wait_screen(10, "options", in_options(False), "no options without the full-screen tick")
    page.key("ArrowDown")
    page.key("Enter")
    page.wait_until(10, FULL, "the options' entry: the page full screen")
    page.wait_screen(10, "options-full", in_options(True), "no full-screen tick on the options in full screen")
    check(setting() == 1, "the options' entry did not store the full screen on")

    # Esc, which the browser takes to leave its full screen: the game never
    # sees it (it would go back to the main menu).
    page.key("Escape")
    page.wait_until(10, "!BrelovkaPage.fullScreenWanted()", "the game told that the page left the full screen")
    page.wait_screen(10, "options-left", in_options(False), "the full-screen tick stays after the browser left")
    check(not page.evaluate(FULL), "the page went full screen again")
    check(setting() == 0, "the full screen left by the browser is still stored on")

    # On again, and a new visit starts with it: full screen at the first key.
    page.key("Enter")
    page.wait_until(10, FULL, "the options' entry again: the page full screen")
    check(setting() == 1, "the options' entry did not store the full screen on again")
    browser.close()
    browser = j.start_browser()
    page = browser.open(url, width=WIDTH, height=HEIGHT)
    page.wait_game()
    page.wait_screen(20, "menu-again", lambda img: j.is_main_menu(unscaled(img)), "no main menu on the next visit")
    check(page.evaluate("BrelovkaPage.fullScreenWanted() && !document.fullscreenElement"),
          "a start with the setting on: the page is full screen before a key, or not waiting for one")
    page.key("ArrowDown")
    page.wait_until(10, FULL, "a start with the setting on: the page full screen at the first key")
    page.wait_screen(10, "first-key", lambda img: j.main_menu_cursor_on(downscaled(img, 2), 2),
                     "the first key did not also move the cursor")
    check(setting() == 1, "the start changed the stored full screen")
    browser.close()


run_web("web_full_screen", journey, with_programs=True)
