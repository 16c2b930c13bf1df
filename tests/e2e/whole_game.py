# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole game to its 15th miss, at speed 15 so that it is short: the student
stands still, the game ends by itself, its result goes into toplist.sav (still
five records, 80 bytes) and the top list is shown, its first row, the game's,
framed.
Usage: whole_game.py brelovka cistomat"""
import time

from brelovka_e2e import (check, count_colour, file_size, hex_bytes, is_toplist, read_bytes, run, toplist_entries,
                          yellow)


def journey(j):
    j.start_display()
    # The new entry lands first and pushes the others down.
    folder, toplist, before = j.start_game_that_enters_at_the_top()
    j.log("the game runs; waiting for its end")

    check(j.wait_for(90, lambda: read_bytes(toplist) != before, every=0.5),
          "toplist.sav did not change within 90 s")
    shown = j.expect_screen(10, "toplist", is_toplist, "the top list is not shown at the end of the game")
    # The row the game entered, the first, stands in a yellow frame.
    check(count_colour(shown, (2, 24, 436, 97), yellow) >= 40, "the game's row (the first) is not framed")

    check(file_size(toplist) == 80, "toplist.sav has %s bytes, not 80" % file_size(toplist))
    j.log("toplist.sav: %s" % hex_bytes(toplist))
    student, _, score, average = toplist_entries(toplist)[0]
    j.log("entry 1: student %d, score %d, average %r" % (student, score, average))
    check(student == 2, "entry 1 is student %d, not the student played (2)" % student)
    # Every score change is a multiple of 50 x Speed, and the speed stays 15
    # unless 50 grades are caught.
    check(score % 750 == 0, "score %d is not a multiple of 750" % score)
    check(-300000 < score < 300000, "score %d is out of reach" % score)
    check(average == 0 or 1 <= average <= 5, "average %r" % average)
    check(abs(average * 100 - round(average * 100)) < 1e-6, "average %r is not in hundredths" % average)
    # The old entries moved down by one; the last one dropped out.
    after = read_bytes(toplist)
    for n in (2, 3, 4, 5):
        check(after[(n - 1) * 16:n * 16] == before[(n - 2) * 16:(n - 1) * 16],
              "entry %d is not the old entry %d" % (n, n - 1))

    # The game is over: keys on the top list repaint it, Esc leads to the main menu.
    j.press("Down")
    j.expect_screen(10, "toplist-again", is_toplist, "a key on the top list did not keep it")
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "Esc on the top list did not show the main menu")
    # Nothing to continue or save: entry 6 does nothing.
    j.press("Down", "Down", "Down", "Down", "Down")
    j.expect_screen(10, "entry-6", lambda s: j.main_menu_cursor_on(s, 6), "the cursor is not on entry 6")
    j.press("Return")
    time.sleep(1)  # time to act on it, if it did
    j.expect_screen(5, "still-menu", j.is_main_menu, "entry 6 left the main menu after a finished game")
    j.press("Escape")
    j.wait_game_exit(15)


run("whole_game", journey)
