#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main menu in the page, pixel for pixel the desktop game's: the Linux
game's main menu in its window under Xvfb against the page's picture in
headless Chromium (a page of 640 x 480, one device pixel a pixel), in Czech
and in English (the browser's language, and ?lang= as --lang).
Usage: web_main_menu.py site brelovka cistomat"""

from brelovka_e2e import *


def journey(j):
    j.start_display()
    desktop = {}
    for language in ("cs", "en"):
        folder = j.path("player-" + language)
        prepare_folder(folder)
        j.game_args = ["--lang", language]
        j.language = None if language == "cs" else language
        j.start_game_to_menu(folder)
        desktop[language] = j.expect_screen(10, "desktop-menu-" + language, j.main_menu_hint_painted,
                                            "the desktop's main menu has no hint")
        j.game.stop()
    check(diff_count(desktop["cs"], desktop["en"]) > 1000, "the desktop's menus do not differ by language")

    url = j.start_site()
    browser = j.start_browser()
    for browser_language, query, language in [("cs-CZ", "", "cs"), ("en-US", "", "en"), ("cs", "?lang=en", "en")]:
        page = browser.open(url + query, language=browser_language)
        page.wait_game()
        name = "page-menu-%s-%s" % (browser_language, language)
        try:
            page.wait_screen(10, name, lambda img: same_pixels(img, desktop[language]),
                             "browser in %s, address %s: the main menu is not the desktop's in %s"
                             % (browser_language, url + query, language))
        except Failure:
            last = load_picture(j.path("%03d-%s.png" % (j.shots, name)))
            j.log("%d pixels differ" % diff_count(last, desktop[language]))
            raise
        page.close()
    browser.close()


run_web("web_main_menu", journey, with_programs=True)
