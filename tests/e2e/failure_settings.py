# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up with a settings file that cannot be read, one case a start: a link
to no file in place of presetb.sav, an empty or one-byte presetb.sav, a folder
in its place, a one-byte presetr.sav or a folder in its place. Each time one
error box captioned "Brelovka" comes up; after Return the main menu is
painted, in a framed window (the default settings), and Enter Enter starts a
game. The damaged file is left as it was, through the game and the options
looked at; a setting changed on the options then writes both files whole.
A damaged file costs only its own settings: with presetr.sav of one byte, the
sound stays off as presetb.sav has it, and a change of the speed writes
presetb.sav back as it was.
Usage: failure_settings.py brelovka cistomat"""
import os

from brelovka_e2e import GAME_BOX_CAPTION, check, hex_bytes, is_playfield, prepare_folder, run, write_bytes


def what_is(path):
    """What stands at a path: "link to X", "folder", or its bytes."""
    if os.path.islink(path):
        return "link to " + os.readlink(path)
    if os.path.isdir(path):
        return "folder"
    return "bytes " + hex_bytes(path)


# How a case damages the file, given its path.
def link_to_nothing(path):
    os.symlink("no-such-file", path)


def empty(path):
    write_bytes(path, [])


def one_byte(path):
    write_bytes(path, [1])


def folder(path):
    os.mkdir(path)


CASES = [
    ("presetb.sav a link to no file", "presetb.sav", link_to_nothing),
    ("presetb.sav empty", "presetb.sav", empty),
    ("presetb.sav of one byte", "presetb.sav", one_byte),
    ("presetb.sav a folder", "presetb.sav", folder),
    ("presetr.sav a folder", "presetr.sav", folder),
    ("presetr.sav of one byte", "presetr.sav", one_byte),
]


def damaged(j, n, name, file, how):
    """A start with the file damaged by how; leaves the game on its main menu.
    Returns the data folder."""
    j.log("case: %s" % name)
    data = j.path("player-%d" % n)
    prepare_folder(data)
    write_bytes(os.path.join(data, "presetr.sav"), [3, 0])
    path = os.path.join(data, file)
    os.remove(path)
    how(path)
    before = what_is(path)
    j.start_game(data)
    j.close_error_box(GAME_BOX_CAPTION, 20)
    j.wait_game_window()
    j.expect_screen(10, "menu", j.is_main_menu, "%s: no painted main menu after the error box" % name)
    check(j.wait_for(10, lambda: j.has_frame(j.game_win)), "%s: the window has no frame" % name)
    j.press("Return")
    j.expect_screen(10, "student-choice", j.is_student_choice, "%s: Enter did not show the student choice" % name)
    j.press("Return")
    j.expect_screen(15, "playfield", is_playfield, "%s: Enter did not start a game" % name)
    j.press("Escape")
    j.expect_screen(10, "menu-after-game", j.is_main_menu, "%s: no main menu after the game" % name)
    j.press("Down", "Down", "Down", "Return")
    j.expect_screen(10, "options", j.is_options, "%s: no options" % name)
    j.press("Escape")
    j.expect_screen(10, "menu-after-options", j.is_main_menu, "%s: no main menu after the options" % name)
    check(j.window_count(GAME_BOX_CAPTION) == 0, "%s: a second error box came up" % name)
    check(what_is(path) == before, "%s: %s is now %s, was %s" % (name, file, what_is(path), before))
    return data


def journey(j):
    j.start_display()
    for n, case in enumerate(CASES, 1):
        if n > 1:
            j.press("Escape")
            j.wait_game_exit(15)
        data = damaged(j, n, *case)

    # The last case's presetr.sav of one byte: Right on the speed entry
    # changes a setting, and both files are written whole, presetb.sav's
    # sound off as it was, the speed one up from the default.
    j.press("Down", "Down", "Down", "Return")
    j.expect_screen(10, "options", j.is_options, "no options")
    j.press("Down", "Down", "Right")
    b, r = os.path.join(data, "presetb.sav"), os.path.join(data, "presetr.sav")
    whole = lambda: what_is(b) == "bytes 00 00" and what_is(r) == "bytes 04 00"
    check(j.wait_for(5, whole), "after a change presetb.sav is %s, presetr.sav %s" % (what_is(b), what_is(r)))
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "no main menu after the options")
    j.press("Escape")
    j.wait_game_exit(15)


run("failure_settings", journey)
