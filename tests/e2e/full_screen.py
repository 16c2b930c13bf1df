# SPDX-License-Identifier: GPL-3.0-or-later
"""Alt+Enter switches between the window and the full screen and paints the
screen again, nothing more. On the author screen it brings the author picture
in full screen, the window covering the screen and the picture drawn scaled,
and back in a 640 x 480 window with the same caption, the author picture
again. On Konec the game goes on running, on the main menu. A game goes on
through both switches. Alt+Enter does not change presetb.sav; the full-screen
entry of the options does, and the next start follows it.
Usage: full_screen.py brelovka cistomat"""
import os

from brelovka_e2e import (GAME_CAPTION, check, diff_count, hex_bytes, is_playfield, prepare_folder, read_bytes,
                          run, screens_differ, student_columns, unscaled)

FULL_TICK = (30, 30, 550, 181)


def full(pred):
    """pred holds for the full-screen screenshot brought back to 640 x 480."""
    return lambda img: img.size == (1280, 1024) and pred(unscaled(img))


def journey(j):
    j.start_display(1280, 1024)
    folder = j.path("player")
    prepare_folder(folder)
    settings = os.path.join(folder, "presetb.sav")
    j.start_game_to_menu(folder)

    covers_screen = lambda: j.covers_screen_of(1280, 1024)
    windowed = lambda: j.window_geometry(j.game_win)[:2] == (640, 480)
    cursor_on = lambda n: lambda img: j.main_menu_cursor_on(img, n)

    j.press("Down", "Down", "Down", "Down", "Return")
    j.expect_screen(10, "author", j.is_author, "Enter on Autor did not show the author screen")
    j.press("alt+Return")
    check(j.wait_for(10, covers_screen),
          "Alt+Enter: the window is %s, not the whole screen" % (j.window_geometry(j.game_win),))
    j.expect_screen(10, "full-author", full(j.is_author), "the author screen is not drawn scaled over the screen")
    check(j.window_name(j.game_win) == GAME_CAPTION, "the caption changed")
    check(read_bytes(settings) == b"\0\0", "Alt+Enter changed presetb.sav")

    # Back to the window, on the author screen: painted again.
    j.press("alt+Return")
    check(j.wait_for(10, windowed),
          "the second Alt+Enter left the window at %s" % (j.window_geometry(j.game_win),))
    j.game_win = j.wait_window(GAME_CAPTION, 10)
    j.expect_screen(10, "windowed-author", j.is_author, "the author screen was not drawn again after the switch back")
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "Esc on the author screen did not show the main menu in the window")
    check(windowed(), "the window is not 640 x 480")

    # Alt+Enter on Konec: full screen, the main menu with the cursor where it
    # was, and the game runs on; again, and back in the window.
    j.press("Up")
    j.expect_screen(10, "on-konec", cursor_on(7), "the cursor is not on Konec")
    j.press("alt+Return")
    check(j.wait_for(10, covers_screen), "Alt+Enter on Konec did not cover the screen")
    j.expect_screen(10, "full-konec", full(cursor_on(7)),
                    "Alt+Enter on Konec did not show the main menu in full screen")
    check(j.game.alive(), "Alt+Enter on Konec ended the game")
    j.press("alt+Return")
    check(j.wait_for(10, windowed), "the next Alt+Enter did not bring the window back")
    j.expect_screen(10, "konec-back", cursor_on(7), "no main menu on Konec back in the window")
    check(j.game.alive(), "the game ended")
    j.press("Down")
    j.expect_screen(10, "menu-at-end", cursor_on(1), "no main menu at the end")
    check(read_bytes(settings) == b"\0\0", "presetb.sav changed to %s" % hex_bytes(settings))

    # Alt+Enter during a game: the game goes on in full screen, the student on
    # the bottom edge where it stood, and again back in the window.
    j.press("Return")
    j.expect_screen(10, "student-choice", j.is_student_choice, "no student choice")
    j.press("Return")
    j.expect_screen(10, "playfield", is_playfield, "no playfield")
    window_span, _ = j.student_at_rest("windowed-game")
    j.press("alt+Return")
    check(j.wait_for(10, covers_screen), "Alt+Enter during the game did not cover the screen")
    first = j.expect_screen(10, "full-game", full(is_playfield), "no playfield in full screen")
    j.expect_screen(10, "full-game-ticks", lambda s: full(is_playfield)(s) and screens_differ(first, s, 20),
                    "the game stands still in full screen")
    # (a grade passing the bottom rows may hide the student for a moment)
    j.expect_screen(5, "full-game-student", full(lambda s: student_columns(s) == window_span),
                    "the student does not stand where it stood in the window (%s)" % (window_span,))
    j.press("alt+Return")
    check(j.wait_for(10, windowed), "the second Alt+Enter during the game did not bring the window back")
    first = j.expect_screen(10, "game-back", is_playfield, "no playfield back in the window")
    j.expect_screen(10, "game-back-ticks", lambda s: screens_differ(first, s, 20),
                    "the game stands still back in the window")
    j.press("Escape")
    j.expect_screen(10, "suspended", j.is_main_menu, "Esc did not suspend the game")

    # The full-screen entry of the options switches the display and stores
    # the setting: the next start comes up in full screen, the same entry
    # goes back.
    full_tick = lambda img: diff_count(img, j.picture("options.bmp"), FULL_TICK) >= 30
    options_with_tick = full(lambda s: j.is_options(s) and full_tick(s))
    j.press("Down", "Down", "Down", "Return")
    j.expect_screen(10, "options", j.is_options, "no options")
    j.press("Down", "Return")
    check(j.wait_for(10, covers_screen), "the full-screen entry did not cover the screen")
    j.expect_screen(10, "full-options", options_with_tick, "no options with the full-screen tick in full screen")
    check(j.wait_for(5, lambda: read_bytes(settings) == b"\1\0"),
          "presetb.sav holds %s, not 01 00" % hex_bytes(settings))
    j.press("Escape")
    j.expect_screen(10, "full-menu", full(j.is_main_menu),
                    "Esc on the options did not show the main menu in full screen")
    j.press("Escape")
    j.wait_game_exit(15)

    j.start_game(folder)
    j.wait_game_window()
    check(j.wait_for(10, covers_screen), "with presetb.sav 01 00 the game did not start in full screen")
    j.expect_screen(20, "full-start", full(j.is_main_menu), "no main menu in full screen at the start")
    j.press("Down", "Down", "Down", "Return")
    j.expect_screen(10, "full-options-again", options_with_tick, "no full-screen tick after the new start")
    j.press("Down", "Return")
    check(j.wait_for(10, windowed), "the full-screen entry did not bring the window back")
    check(j.wait_for(5, lambda: read_bytes(settings) == b"\0\0"),
          "presetb.sav holds %s, not 00 00" % hex_bytes(settings))
    shot = j.expect_screen(10, "windowed-options", j.is_options, "no options in the window")
    check(not full_tick(shot), "a full-screen tick in the window")
    j.press("Escape")
    j.expect_screen(10, "menu-last", j.is_main_menu, "no main menu at the end")
    j.press("Escape")
    j.wait_game_exit(15)


run("full_screen", journey)
