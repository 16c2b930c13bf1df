#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""One copy of the game per data folder in the browser too: a second window
of the site, while the game runs in the first, says in the page what the
desktop's second copy says ("Brelovka already runs in this folder.", in the
player's language, in a box captioned "Brelovka" with an OK button), starts
no game and changes no file; the first plays on. Once the first has ended,
a new window plays.
Usage: web_second_window.py site brelovka cistomat"""

from brelovka_e2e import *

ALREADY = "Brelovka already runs in this folder"


def journey(j):
    expected = {"en": ALREADY + ".",
                "cs": catalogue_text(os.path.join(ROOT, "po", "runtime", "cs.po"), ALREADY) + "."}
    url = j.start_site()
    browser = j.start_browser()
    first = browser.open(url)
    first.wait_game()
    first.wait_screen(20, "first-menu", j.is_main_menu, "no main menu in the first window")
    first.wait_until(10, "BrelovkaDataFolder.writes > 0 && BrelovkaDataFolder.idle()", "the first files written")
    before = first.indexed_files()

    for language, query in (("cs", ""), ("en", "?lang=en")):
        second = browser.open(url + query, language=language)
        second.wait_until(20, "BrelovkaPage.state == 'ended'", "the second window's end")
        box = second.error_box()
        check(box == ["Brelovka", expected[language], "OK"], "the second window (%s) shows %r" % (language, box))
        check(second.evaluate("BrelovkaPage.frames") == 0, "the second window started a game")
        check(second.evaluate("typeof BrelovkaDataFolder") == "undefined", "the second window loaded the game")
        second.screenshot("second-" + language)
        second.key("Enter")
        check(second.error_box() is None, "Enter did not close the second window's box")
        check(second.evaluate("document.activeElement.id") == "again", "the way to start again has no focus")
        second.close()
    check(first.indexed_files() == before, "the data folder changed while a second window was open")

    # The first plays on.
    first.key("ArrowDown")
    first.wait_screen(10, "first-entry-2", lambda img: j.main_menu_cursor_on(img, 2),
                      "the first window does not answer Down")
    # Esc on the main menu ends the game; then a new window plays.
    first.key("Escape")
    first.wait_until(10, "BrelovkaPage.state == 'ended'", "Esc on the main menu: the game's end")
    third = browser.open(url)
    third.wait_game()
    third.wait_screen(20, "third-menu", j.is_main_menu, "no game in a window opened after the first ended")
    browser.close()


run_web("web_second_window", journey, with_programs=True)
