# SPDX-License-Identifier: GPL-3.0-or-later
"""The window keeps its frame and caption bar through the full screen, both
ways there: a window taken to full screen and back, and a start in full screen
then a window; Alt+Enter held switches once. The player may resize it: at twice the size the menu is the
640 x 480 one at twice the size, pixel for pixel, and the full screen and back
return it at the size it had. The keypad's arrows and Enter work the menu with
NumLock off; with NumLock on its digits do nothing there. Back from the full
screen the window stands where it stood, maximised if it was; it cannot be
made smaller than 640 x 480.
Usage: window_frame.py brelovka cistomat"""
import os
import time

from brelovka_e2e import (GAME_CAPTION, Image, check, diff_count, prepare_folder, run, sharp_at, unscaled,
                          write_bytes)


def journey(j):
    j.start_display(1280, 1024)
    folder = j.path("player")
    prepare_folder(folder)
    j.start_game_to_menu(folder)
    covers_screen = lambda: j.covers_screen_of(1280, 1024)
    cursor_on = lambda n: lambda img: j.main_menu_cursor_on(img, n)

    # On a 1280 x 1024 screen the first window is 640 x 480 (twice that and
    # its frame would not fit), framed.
    j.windowed_with_frame(640, 480)
    small = j.shot("menu-640")
    check(j.is_main_menu(small), "no main menu in the 640 x 480 window")

    # Windowed, full screen, windowed: back at its place.
    place = j.window_geometry(j.game_win)[2:]
    j.press("alt+Return")
    check(j.wait_for(10, covers_screen), "Alt+Enter: the window is %s" % (j.window_geometry(j.game_win),))
    j.press("alt+Return")
    j.windowed_with_frame(640, 480)
    check(j.wait_for(5, lambda: j.window_geometry(j.game_win)[2:] == place),
          "back from the full screen at %s, not at %s" % (j.window_geometry(j.game_win), place))
    j.expect_screen(10, "menu-back", j.is_main_menu, "no main menu after the round trip")
    # Alt+Enter held long enough for the keyboard to repeat it (Xvfb's
    # repeat starts after 660 ms): one switch, the screen covered throughout.
    j.key_down("alt")
    j.key_down("Return")
    check(j.wait_for(10, covers_screen), "Alt+Enter held: the window is %s" % (j.window_geometry(j.game_win),))
    sizes = set()
    end = time.monotonic() + 1.5
    while time.monotonic() < end:
        sizes.add(j.window_geometry(j.game_win))
    j.key_up("Return")
    j.key_up("alt")
    time.sleep(0.5)
    sizes.add(j.window_geometry(j.game_win))
    check(sizes == {(1280, 1024, 0, 0)}, "Alt+Enter held: the window was also %s" % (sizes - {(1280, 1024, 0, 0)},))
    j.press("alt+Return")
    j.windowed_with_frame(640, 480)

    # The keypad: NumLock off (as Xvfb starts), its arrows move the cursor
    # and its Enter chooses.
    j.press("KP_Down", "KP_Down")
    j.expect_screen(10, "kp-down", cursor_on(3), "the keypad's Down did not move the cursor to the third entry")
    j.press("KP_Up")
    j.expect_screen(10, "kp-up", cursor_on(2), "the keypad's Up did not move the cursor back")
    j.press("KP_Up", "KP_Enter")
    j.expect_screen(10, "kp-enter", j.is_student_choice, "the keypad's Enter did not choose Nová hra")
    j.press("Escape")
    j.expect_screen(10, "menu-again", j.is_main_menu, "no main menu")
    # NumLock on: the same keys are digits, and the cursor stays on the first
    # entry. (By its key code, 88: asked for KP_2 by name, xdotool presses
    # NumLock itself.)
    j.press("Num_Lock", "88", "88", "Num_Lock")
    time.sleep(0.5)
    j.expect_screen(5, "kp-digits", cursor_on(1), "a keypad digit moved the cursor")
    j.press("88")
    j.expect_screen(10, "kp-down-again", cursor_on(2), "with NumLock off again the keypad's 2 is not Down")
    j.press("Up")

    # The player makes the window twice as large: the same menu, each pixel a
    # square of four.
    j.x("xdotool", "windowsize", j.game_win, "1280", "960", timeout=5)
    j.windowed_with_frame(1280, 960)
    # (The frame's left edge pushes the window's last column off the 1280
    # pixels of the screen: the screenshot is compared where it has pixels.)
    small_at_2x = small.resize((1280, 960), Image.NEAREST)

    def big_menu(img):
        if img.height != 960 or img.width < 1270:
            return False
        return diff_count(img, small_at_2x.crop((0, 0) + img.size)) <= 200

    shot = j.expect_screen(10, "menu-1280", big_menu, "the 1280 x 960 window does not show the menu at twice its size")
    check(sharp_at(shot, 2), "the menu at twice its size is not scaled by whole pixels")

    # Full screen and back: the window returns at the size the player gave it.
    j.press("alt+Return")
    check(j.wait_for(10, covers_screen), "Alt+Enter from the large window did not cover the screen")
    j.press("alt+Return")
    j.windowed_with_frame(1280, 960)
    j.expect_screen(10, "menu-large-again", big_menu, "no main menu at twice the size after the round trip")

    # A start in full screen (stored by the options), then a window.
    j.press("Escape")
    j.wait_game_exit(15)
    write_bytes(os.path.join(folder, "presetb.sav"), [1, 0])
    j.start_game(folder)
    j.wait_game_window()
    check(j.wait_for(10, covers_screen), "with presetb.sav 01 00 the game did not start in full screen")
    # The menu at twice its size (1280 x 960, letterboxed) on the screen. SDL
    # may make the window anew when the renderer first comes up: the window
    # to watch is the one that shows the menu.
    check(j.wait_for(20, lambda: j.is_main_menu(unscaled(j.shot("full-start", "root")))),
          "no main menu on the full screen at the start")
    j.game_win = j.wait_window(GAME_CAPTION, 10)
    j.press("alt+Return")
    j.windowed_with_frame(640, 480)
    j.expect_screen(10, "menu-after-full-start", j.is_main_menu,
                    "no main menu in the window after a start in full screen")

    # The player cannot make the window smaller than the game's 640 x 480.
    j.x("xdotool", "windowsize", j.game_win, "300", "200", timeout=5)
    time.sleep(1)
    w, h, x, y = j.window_geometry(j.game_win)
    check(w >= 640 and h >= 480, "the window could be made %d x %d" % (w, h))

    # Maximised (a double click on the title bar, openbox's way), to the full
    # screen and back: maximised again, as large as before.
    j.x("xdotool", "mousemove", str(x + 200), str(y - 8), "click", "--repeat", "2", "--delay", "80", "1", timeout=5)
    maximised = lambda: "_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ" in (
        j.x("xprop", "-id", j.game_win, "_NET_WM_STATE") or "")
    check(j.wait_for(10, maximised), "the double click on the title bar did not maximise the window")
    time.sleep(0.5)
    large = j.window_geometry(j.game_win)
    j.press("alt+Return")
    check(j.wait_for(10, covers_screen), "Alt+Enter from the maximised window did not cover the screen")
    j.press("alt+Return")
    check(j.wait_for(10, maximised), "back from the full screen, the window is no longer maximised")
    check(j.wait_for(5, lambda: j.window_geometry(j.game_win) == large),
          "back from the full screen at %s, not at %s" % (j.window_geometry(j.game_win), large))
    j.press("Escape")
    j.wait_game_exit(15)


run("window_frame", journey)
