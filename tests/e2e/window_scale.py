# SPDX-License-Identifier: GPL-3.0-or-later
"""On a 1920 x 1080 screen the first window is twice 640 x 480, the largest
whole multiple whose framed window fits the screen: 1280 x 960, framed, the
menu drawn at twice its size with square pixels. On a 1290 x 1000 screen twice
fits only with a frame as slim as openbox's (20 pixels of caption bar): the
window is sized again once its real frame is known.
Usage: window_scale.py brelovka cistomat"""
from brelovka_e2e import GAME_CAPTION, check, downscaled, prepare_folder, run, sharp_at


def journey(j):
    folder = j.path("player")
    prepare_folder(folder)

    def frame_fits(sw, sh):
        """The framed window fits on the screen of sw x sh."""
        w, h, x, y = j.window_geometry(j.game_win)
        l, r, t, b = j.frame_extents(j.game_win)
        check(x - l >= 0 and y - t >= 0 and x + w + r <= sw and y + h + b <= sh,
              "the framed window (%d x %d at %d,%d, frame %d %d %d %d) does not fit the screen"
              % (w, h, x, y, l, r, t, b))

    menu_at_2x = lambda img: j.is_main_menu(downscaled(img, 2))

    j.start_display(1920, 1080)
    j.start_game(folder)
    check(j.wait_for(30, j.game_window_painted), "no picture in a window titled '%s'" % GAME_CAPTION)
    j.focus(j.game_win)
    j.windowed_with_frame(1280, 960)
    shot = j.expect_screen(20, "menu-1280", menu_at_2x, "no main menu at twice its size")
    check(sharp_at(shot, 2), "the menu at twice its size is not scaled by whole pixels")
    frame_fits(1920, 1080)

    # Down moves the cursor as in a 640 x 480 window.
    j.press("Down")
    j.expect_screen(10, "entry-2", lambda img: j.main_menu_cursor_on(downscaled(img, 2), 2),
                    "Down did not move the cursor")
    j.press("Up", "Escape")
    j.wait_game_exit(15)

    j.stop_display()
    j.start_display(1290, 1000)
    j.start_game(folder)
    check(j.wait_for(30, j.game_window_painted), "no picture in a window titled '%s'" % GAME_CAPTION)
    j.focus(j.game_win)
    j.windowed_with_frame(1280, 960)
    frame_fits(1290, 1000)
    j.expect_screen(20, "menu-1280-slim", menu_at_2x, "no main menu at twice its size on the 1290 x 1000 screen")
    j.press("Escape")
    j.wait_game_exit(15)


run("window_scale", journey)
