# SPDX-License-Identifier: GPL-3.0-or-later
"""Without a saved game, Nahrát hru reports "File not found" and Uložit hru does
nothing. A new game: the student choice, Enter; held arrows move the student,
Up fires a rocket; Esc suspends; main-menu entry 3 saves (fi.sav, fw.sav,
fli.sav with 48, 10 and 4 bytes); Esc ends the program. Started again, entry 2
loads the game (the playfield with the student where it was saved), Esc
suspends, entry 6 continues, and the game ticks on.
Usage: new_game_save_load.py brelovka cistomat"""
import os
import time

from brelovka_e2e import (GAME_BOX_CAPTION, check, count_colour, file_size, hex_bytes, is_playfield,
                          le_int, prepare_folder, read_bytes, run, screens_differ)

SAVED = {"fi.sav": 48, "fw.sav": 10, "fli.sav": 4}


def journey(j):
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)
    saved = {name: os.path.join(folder, name) for name in SAVED}
    j.start_game_to_menu(folder)

    # Before any game: entry 3 saves nothing (no suspended game), and entry 2
    # reports that there is no saved game and stays on the main menu.
    j.press("Down", "Down", "Return")
    time.sleep(1)  # time to write, if it did
    for name, path in saved.items():
        check(not os.path.exists(path), "Uložit hru without a game wrote %s" % name)
    check(j.window_count(GAME_BOX_CAPTION) == 0, "Uložit hru without a game showed an error box")
    j.press("Up", "Return")
    j.close_error_box(GAME_BOX_CAPTION, 10)
    j.focus(j.game_win)
    shot = j.expect_screen(10, "no-saved-game", j.is_main_menu, "the main menu is gone after the failed load")
    check(j.main_menu_cursor_on(shot, 2), "the cursor left Nahrát hru")
    j.press("Up")

    # Nová hra: the student choice, then Enter on its first entry starts a game.
    j.press("Return")
    j.expect_screen(10, "student-choice", j.is_student_choice, "Enter on Nová hra did not show the student choice")
    j.press("Return")
    j.expect_screen(10, "playfield", is_playfield, "Enter on Hrát did not show the playfield")

    # The arrows move the student; a step is Speed + 2 = 5 pixels a tick.
    (start, _), _ = j.student_at_rest("start")
    for key in (("Right", "Left") if start < 280 else ("Left", "Right")):
        was, now = j.move_student(key, 0.5)
        j.log("%s: the student's centre went from %d to %d" % (key, was, now))
        if key == "Right":
            check(now >= was + 20, "holding Right did not move the student right (%d -> %d)" % (was, now))
        else:
            check(now <= was - 20, "holding Left did not move the student left (%d -> %d)" % (was, now))

    check(j.rocket_rises(), "Up fired no rocket")

    # Esc suspends the game; entry 3 saves it.
    j.press("Escape")
    j.expect_screen(10, "suspended", j.is_main_menu, "Esc during the game did not show the main menu")
    for path in saved.values():
        if os.path.exists(path):
            os.remove(path)
    j.press("Down", "Down", "Return")
    sizes = lambda: {name: file_size(path) for name, path in saved.items()}
    check(j.wait_for(10, lambda: sizes() == SAVED), "saved files: %s bytes" % sizes())
    kept = {name: read_bytes(path) for name, path in saved.items()}
    for name, path in saved.items():
        j.log("%s: %s" % (name, hex_bytes(path)))
    check(le_int(saved["fw.sav"], 4, 2) == 2, "fw.sav holds student %d, not 2" % le_int(saved["fw.sav"], 4, 2))
    check(le_int(saved["fw.sav"], 8, 2) == 3, "fw.sav holds speed %d, not 3" % le_int(saved["fw.sav"], 8, 2))
    saved_x = le_int(saved["fi.sav"], 16, 4)
    check(le_int(saved["fi.sav"], 44, 4) == 566,
          "fi.sav holds PlayerMaxX %d, not 566" % le_int(saved["fi.sav"], 44, 4))
    check(-5 <= saved_x <= 571, "fi.sav holds PlayerX %d" % saved_x)
    missed = le_int(saved["fi.sav"], 40, 4)
    check(0 <= missed < 15, "fi.sav holds %d misses" % missed)
    dark = lambda r, g, b: r + g + b < 150
    box = (120, 18, 40, 400)
    in_picture = count_colour(j.picture("menu.bmp"), box, dark)
    j.expect_screen(5, "saved", lambda s: count_colour(s, box, dark) >= in_picture + 30,
                    "no 'Hra uložena' at (40, 400)")

    # Esc on the main menu ends the program.
    j.press("Escape")
    j.wait_game_exit(15)

    # Started again: entry 2 loads the saved game and resumes it.
    j.start_game_to_menu(folder)
    j.press("Down", "Return")
    j.expect_screen(10, "loaded", is_playfield, "Nahrát hru did not show the playfield")
    (x0, x1), _ = j.student_at_rest("loaded")
    j.log("loaded: the student spans columns %d-%d, saved at PlayerX %d" % (x0, x1, saved_x))
    check(x0 >= saved_x - 1 and x1 <= saved_x + 74,
          "the loaded student stands at %d-%d, not where it was saved (%d)" % (x0, x1, saved_x))
    for name, path in saved.items():
        check(read_bytes(path) == kept[name], "loading changed %s" % name)

    # Esc suspends it again; entry 6 continues it, and it goes on ticking.
    j.press("Escape")
    j.expect_screen(10, "suspended-again", j.is_main_menu, "Esc did not show the main menu")
    j.press("Down", "Down", "Down", "Down", "Down")
    j.expect_screen(10, "entry-6", lambda s: j.main_menu_cursor_on(s, 6), "the cursor is not on entry 6")
    j.press("Return")
    first = j.expect_screen(10, "continued", is_playfield, "Pokračovat did not show the playfield")
    j.expect_screen(10, "ticking", lambda s: screens_differ(first, s, 20), "the continued game does not move")

    j.press("Escape")
    j.expect_screen(10, "menu-at-end", j.is_main_menu, "Esc did not suspend the game")
    j.press("Escape")
    j.wait_game_exit(15)


run("new_game_save_load", journey)
