# SPDX-License-Identifier: GPL-3.0-or-later
"""The options: main-menu entry 4 shows them; Enter on the first entry switches
the sound on, Enter on the third raises the speed, and Esc goes back to the
main menu. The window stays a window. After a new start presetb.sav and
presetr.sav hold the new settings, and the options screen shows them as they
were shown right after the change. With an edited presetr.sav of 00 00, a
game suspended, the options shown and the game continued still moves.
Usage: options.py brelovka cistomat"""
import os

from brelovka_e2e import (check, diff_count, hex_bytes, is_playfield, prepare_folder, read_bytes, run,
                          write_bytes)

# The sound tick at (550, 145), the full-screen tick at (550, 181), the speed
# at (550, 220): (width, height, x, y).
SOUND_TICK = (30, 30, 550, 145)
SCREEN_TICK = (30, 30, 550, 181)
SPEED_NUMBER = (90, 36, 545, 218)


def journey(j):
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)  # windowed, sound off; the game adds speed 3
    sound = os.path.join(folder, "presetb.sav")
    speed = os.path.join(folder, "presetr.sav")
    j.start_game_to_menu(folder)
    check(read_bytes(sound) == b"\0\0", "presetb.sav is not 00 00 to start with")
    check(read_bytes(speed) == b"\3\0", "presetr.sav is not 03 00 to start with")

    options = j.picture("options.bmp")
    tick_shown = lambda img, box: diff_count(img, options, box) >= 30
    cursor_on = lambda img, n: diff_count(img, options, (300, 28, 120, 145 + (n - 1) * 36)) >= 200
    with_cursor = lambda n: lambda img: j.is_options(img) and cursor_on(img, n)

    j.press("Down", "Down", "Down")
    j.expect_screen(10, "entry-4", lambda s: j.main_menu_cursor_on(s, 4), "the cursor is not on Nastavení")
    j.press("Return")
    shot = j.expect_screen(10, "options", with_cursor(1), "Enter on Nastavení did not show the options")
    check(not tick_shown(shot, SOUND_TICK), "a sound tick with the sound off")
    check(not tick_shown(shot, SCREEN_TICK), "a full-screen tick in a window")
    speed3 = shot

    # Enter on entry 1: the sound goes on, its tick appears, and it is stored at once.
    j.press("Return")
    shot = j.expect_screen(10, "sound-on", lambda s: j.is_options(s) and tick_shown(s, SOUND_TICK),
                           "Enter on the sound entry showed no tick")
    check(not tick_shown(shot, SCREEN_TICK), "the full-screen tick appeared")
    check(j.wait_for(5, lambda: read_bytes(sound) == b"\0\1"),
          "presetb.sav holds %s, not 00 01" % hex_bytes(sound))

    # Down Down Enter: entry 3 raises the speed from 3 to 4.
    j.press("Down", "Down")
    before = j.expect_screen(10, "entry-3", with_cursor(3), "the cursor is not on the speed entry")
    j.press("Return")
    speed4 = j.expect_screen(10, "speed-4",
                             lambda s: j.is_options(s) and diff_count(s, before, SPEED_NUMBER) >= 10,
                             "Enter on the speed entry did not change the number")
    check(j.wait_for(5, lambda: read_bytes(speed) == b"\4\0"),
          "presetr.sav holds %s, not 04 00" % hex_bytes(speed))

    # Esc: back to the main menu, still a 640 x 480 window.
    j.press("Escape")
    shot = j.expect_screen(10, "back", j.is_main_menu, "Esc on the options did not show the main menu")
    check(j.main_menu_cursor_on(shot, 1), "the cursor is not back on entry 1")
    size = j.window_geometry(j.game_win)[:2]
    check(size == (640, 480), "the window is %s after the options" % (size,))
    j.press("Escape")
    j.wait_game_exit(15)
    check(read_bytes(sound) == b"\0\1", "presetb.sav: %s, not 00 01" % hex_bytes(sound))
    check(read_bytes(speed) == b"\4\0", "presetr.sav: %s, not 04 00" % hex_bytes(speed))

    # A new start reads them: the options show the sound tick and speed 4,
    # just as right after the change, and not speed 3.
    j.start_game_to_menu(folder)
    size = j.window_geometry(j.game_win)[:2]
    check(size == (640, 480), "the game came back as %s" % (size,))
    j.press("Down", "Down", "Down", "Return")
    shot = j.expect_screen(10, "reopened", with_cursor(1), "the options did not come up again")
    check(tick_shown(shot, SOUND_TICK), "no sound tick after the new start")
    check(not tick_shown(shot, SCREEN_TICK), "a full-screen tick after the new start")
    n = diff_count(shot, speed4, SPEED_NUMBER)
    check(n <= 5, "the speed shown differs from the 4 shown after the change (%d pixels)" % n)
    check(diff_count(shot, speed3, SPEED_NUMBER) >= 10, "the speed shown is still the 3 of before")

    # Enter on entry 4 goes back without writing.
    j.press("Up")
    j.expect_screen(10, "entry-4-again", with_cursor(4), "Up from entry 1 did not reach entry 4")
    j.press("Return")
    j.expect_screen(10, "menu-again", j.is_main_menu, "Enter on entry 4 did not show the main menu")
    j.press("Escape")
    j.wait_game_exit(15)
    check(read_bytes(sound) == b"\0\1", "presetb.sav changed to %s" % hex_bytes(sound))
    check(read_bytes(speed) == b"\4\0", "presetr.sav changed to %s" % hex_bytes(speed))

    # An edited presetr.sav of 00 00: a new game moves at speed 1; suspended,
    # the options shown (which read the 0 back), then continued, it still moves.
    write_bytes(speed, [0, 0])
    j.start_game_to_menu(folder)
    j.press("Return")
    j.expect_screen(10, "zero-choice", j.is_student_choice, "Enter on Nová hra did not show the student choice")
    j.press("Return")
    j.expect_screen(10, "zero-playing", is_playfield, "Enter on Hrát did not show the playfield")
    j.press("Escape")
    j.expect_screen(10, "zero-suspended", j.is_main_menu, "Esc did not suspend the game")
    j.press("Down", "Down", "Down", "Return")
    j.expect_screen(10, "zero-options", with_cursor(1), "the options did not come up")
    j.press("Down", "Escape")
    j.expect_screen(10, "zero-menu", j.is_main_menu, "Esc on the options did not show the main menu")
    j.press("Down", "Down", "Down", "Down", "Down")
    j.expect_screen(10, "zero-entry-6", lambda s: j.main_menu_cursor_on(s, 6), "the cursor is not on entry 6")
    j.press("Return")
    first = j.expect_screen(10, "zero-continued", is_playfield, "Pokračovat did not show the playfield")
    # Below the frame-rate line at the top, which changes by itself.
    j.expect_screen(10, "zero-moving", lambda s: diff_count(first, s, (640, 460, 0, 20)) > 20,
                    "the game continued after the options with a stored speed 0 does not move")
    j.press("Escape", "Escape")
    j.wait_game_exit(15)
    check(read_bytes(speed) == b"\0\0", "presetr.sav changed to %s" % hex_bytes(speed))


run("options", journey)
