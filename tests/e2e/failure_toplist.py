# SPDX-License-Identifier: GPL-3.0-or-later
"""A top list that may not be written (and so not opened): Space on the main
menu brings an error box captioned "Brelovka" and leaves the main menu on the
screen; after Return the game goes on. Esc on the way back may report the same
error once more; either way it ends on the main menu, which still answers
keys. Once the file may be written again, Space shows the top list. The file
is never changed. Then a game whose end finds the top list read-only: the box,
then the main menu, which answers keys, and the game kept as the last one.
Usage: failure_toplist.py brelovka cistomat"""
import os

from brelovka_e2e import (GAME_BOX_CAPTION, Skip, check, is_toplist, prepare_folder, read_bytes, run,
                          write_toplist)


def journey(j):
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)
    toplist = os.path.join(folder, "toplist.sav")
    write_toplist(toplist, (17, 25000), (16, 20000), (15, 15000), (14, 10000), (13, 5000))
    before = read_bytes(toplist)
    if not j.make_read_only(toplist):
        raise Skip("toplist.sav cannot be made read-only here (see chattr.log)")
    j.start_game_to_menu(folder)

    j.press("space")
    j.close_error_box(GAME_BOX_CAPTION, 10)
    j.focus(j.game_win)
    j.expect_screen(10, "menu-kept", j.is_main_menu, "the main menu is not on the screen after the failed top list")
    check(j.game.alive(), "the game ended after the error box")

    j.press("Escape")
    if j.wait_for(3, lambda: j.window_count(GAME_BOX_CAPTION) == 1):
        j.log("Esc reported the unreadable top list again")
        j.close_error_box(GAME_BOX_CAPTION, 5)
        j.focus(j.game_win)
    j.expect_screen(10, "menu", j.is_main_menu, "Esc did not lead to the main menu")
    check(j.game.alive(), "the game ended")
    j.press("Down")
    j.expect_screen(10, "entry-2", lambda s: j.main_menu_cursor_on(s, 2), "the main menu does not answer Down")
    check(j.window_count(GAME_BOX_CAPTION) == 0, "an unexpected error box")

    j.make_writable(toplist)
    j.press("space")
    j.expect_screen(10, "toplist", is_toplist, "Space did not show the top list once the file could be read")
    check(read_bytes(toplist) == before, "toplist.sav changed")
    j.press("Escape")
    j.expect_screen(10, "menu-at-end", j.is_main_menu, "Esc on the top list did not show the main menu")
    j.press("Escape")
    j.wait_game_exit(15)

    # A game at speed 15 left to itself ends within seconds, its top list
    # made read-only meanwhile.
    folder, toplist, before = j.start_game_that_enters_at_the_top()
    if not j.make_read_only(toplist):
        raise Skip("toplist.sav cannot be made read-only here (see chattr.log)")
    j.close_error_box(GAME_BOX_CAPTION, 90)
    j.focus(j.game_win)
    j.expect_screen(10, "menu-after-the-end", j.is_main_menu, "no main menu after the box at the game's end")
    check(j.window_count(GAME_BOX_CAPTION) == 0, "the box came back")
    j.press("Down")
    j.expect_screen(10, "entry-2-after-the-end", lambda s: j.main_menu_cursor_on(s, 2),
                    "the main menu does not answer Down after the game's end")
    check(j.window_count(GAME_BOX_CAPTION) == 0, "an error box came up at Down")
    check(os.path.isfile(os.path.join(folder, "replays", "last.rpl")), "the game was not kept as the last one")
    check(read_bytes(toplist) == before, "toplist.sav changed")
    j.make_writable(toplist)
    j.press("Escape")
    j.wait_game_exit(15)


run("failure_toplist", journey)
