# SPDX-License-Identifier: GPL-3.0-or-later
"""Launch to the main menu: the window with its caption comes up, the menu
picture is on it with the cursor bar on the first entry and the top-list hint
written, and Esc ends the program with status 0.
Usage: launch_menu.py brelovka cistomat"""
from brelovka_e2e import GAME_CAPTION, TOLERANCE, check, pixel, prepare_folder, run


def journey(j):
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)
    j.start_game(folder)
    j.wait_game_window()

    size = j.window_geometry(j.game_win)[:2]
    check(size == (640, 480), "the client area is %s, not 640 x 480" % (size,))
    check(j.window_name(j.game_win) == GAME_CAPTION, "wrong caption '%s'" % j.window_name(j.game_win))

    menu = j.expect_screen(20, "menu", j.is_main_menu, "images/menu.bmp is not on the screen")
    check(j.main_menu_cursor_on(menu, 1), "the cursor bar is not on the first entry")
    check(not j.main_menu_cursor_on(menu, 2), "a cursor bar on the second entry")
    check(j.main_menu_hint_painted(menu), "no top-list hint at (40, 300)")
    # A pixel well away from the bar and the hint is the picture's, in 16-bit colour.
    got, want = pixel(menu, 600, 440), pixel(j.picture("menu.bmp"), 600, 440)
    check(all(abs(a - b) <= TOLERANCE for a, b in zip(got, want)),
          "pixel (600, 440) is %s; the picture has %s" % (got, want))

    # Down moves the bar, Up brings it back.
    j.press("Down")
    j.expect_screen(10, "menu-entry-2", lambda s: j.main_menu_cursor_on(s, 2),
                    "Down did not move the cursor to entry 2")
    j.press("Up")
    j.expect_screen(10, "menu-entry-1", lambda s: j.main_menu_cursor_on(s, 1),
                    "Up did not move the cursor back to entry 1")

    j.press("Escape")
    j.wait_game_exit(15)
    check(j.window_gone(GAME_CAPTION), "the window is still there")


run("launch_menu", journey)
