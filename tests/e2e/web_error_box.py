#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An error box in the page: a top list cut short (as a damaged disk leaves
one) makes Space on the main menu show the desktop's error box in the page,
a dialog captioned "Brelovka" with the record file's message and the file,
and an OK button, never alert(). While it is open the game gets no key; Enter closes
it and the game goes on as on the desktop: the main menu answers keys, and
the file is not changed.
Usage: web_error_box.py site brelovka cistomat"""

from brelovka_e2e import *


def journey(j):
    url = j.start_site()
    browser = j.start_browser()
    page = browser.open(url)
    page.wait_game()
    page.close()
    short = toplist_bytes((17, 25000))[:10]
    other = browser.open(url + "page.css")
    other.write_indexed_files({"presetb.sav": bytes([0, 0]), "toplist.sav": short})
    other.close()

    page = browser.open(url)
    page.evaluate("window.alert = () => { document.documentElement.dataset.alerted = 1; }")
    page.wait_game()
    page.wait_screen(20, "menu", j.is_main_menu, "no main menu")
    page.key(" ")
    page.wait_until(10, "document.getElementById('box').open", "the error box")
    box = page.error_box()
    # The record file's message and, as on the desktop, the file in the data
    # folder (the page's is /brelovka).
    check(box == ["Brelovka", "Read beyond end of file.\n/brelovka/toplist.sav", "OK"],
          "the error box shows %r" % (box,))
    page.screenshot("error-box")
    # Modal: a key meanwhile reaches no game.
    page.key("ArrowDown")
    check(page.error_box() == box, "Down closed or changed the box")
    page.key("Enter")
    check(page.error_box() is None, "Enter did not close the box")
    check(page.evaluate("document.documentElement.dataset.alerted") is None, "the page used alert()")
    page.wait_screen(10, "menu-after-box", lambda img: j.main_menu_cursor_on(img, 1),
                     "after the box the main menu is not there with its cursor on entry 1")
    page.key("ArrowDown")
    page.wait_screen(10, "entry-2", lambda img: j.main_menu_cursor_on(img, 2),
                     "the main menu does not answer Down after the box")
    check(page.indexed_files().get("toplist.sav") == short, "toplist.sav changed")
    browser.close()


run_web("web_error_box", journey, with_programs=True)
