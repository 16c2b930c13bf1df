# SPDX-License-Identifier: GPL-3.0-or-later
"""Another window takes the focus during a game: the game stops at once and its
pause notice stands over the playfield. Back in the game window nothing moves
until a key: Right, held, goes on without moving the student, and the game
ticks on. A second time, Esc suspends the game, and Pokračovat continues it.
Usage: focus_loss.py brelovka cistomat"""
import time

from brelovka_e2e import (check, count_colour, is_playfield, prepare_folder, run, screens_differ,
                          student_columns, yellow)


def notice_shown(img):
    """The notice: "PAUZA" in yellow on black where the playfield's middle is."""
    return count_colour(img, (110, 28, 265, 94), yellow) >= 40


def journey(j):
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)
    j.start_game_to_menu(folder)
    j.press("Return")
    j.expect_screen(10, "student-choice", j.is_student_choice, "no student choice")
    j.press("Return")
    first = j.expect_screen(10, "playfield", is_playfield, "no playfield")
    shot = j.expect_screen(10, "ticking", lambda s: screens_differ(first, s, 20), "the game does not tick")
    check(not notice_shown(shot), "a notice before the focus went away")

    # cistomat's window, away from the game's, takes the focus.
    j.start_cistomat(folder)
    j.x("xdotool", "windowmove", j.cistomat_win, "0", "0", timeout=5)
    j.focus(j.cistomat_win)
    paused = j.expect_screen(10, "paused", notice_shown, "no pause notice while cistomat has the focus")
    time.sleep(1)
    check(not screens_differ(paused, j.shot("paused-later"), 0), "the game went on in the background")

    # Back in the game window: it still waits.
    j.focus(j.game_win)
    time.sleep(1)
    back = j.shot("back-waiting")
    check(not screens_differ(paused, back, 0), "the game went on without a key")
    check(notice_shown(back), "the notice went away without a key")

    # Right, held: the pause ends, the student stays where it stood.
    span, _ = j.student_at_rest("before-right")
    j.key_down("Right")
    time.sleep(0.8)
    during = j.shot("right-held")
    j.key_up("Right")
    check(not notice_shown(during), "the notice stays after the key")
    check(student_columns(during) == span,
          "the key that ended the pause moved the student (%s -> %s)" % (span, student_columns(during)))
    shot = j.expect_screen(10, "going-on", lambda s: screens_differ(during, s, 20),
                           "the game does not go on after the key")
    check(is_playfield(shot), "no playfield after the pause")

    # The next Right moves the student again.
    was, now = j.move_student("Right", 0.4)
    check(now > was or was >= 560, "Right does not move the student after the pause")

    # A second pause, and Esc: suspended; Pokračovat continues.
    j.focus(j.cistomat_win)
    j.expect_screen(10, "paused-again", notice_shown, "no notice the second time")
    j.focus(j.game_win)
    j.press("Escape")
    j.expect_screen(10, "suspended", j.is_main_menu, "Esc in the pause did not suspend the game")
    j.press("Up", "Up", "Return")
    shot = j.expect_screen(10, "continued", is_playfield, "Pokračovat did not continue the game")
    check(not notice_shown(shot), "the notice came back with the game")
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "no main menu")
    j.press("Escape")
    j.wait_game_exit(15)


run("focus_loss", journey)
