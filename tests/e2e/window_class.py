# SPDX-License-Identifier: GPL-3.0-or-later
"""Docks match a running window to its menu entry: the class in each window's
WM_CLASS (xprop) is the StartupWMClass of the program's desktop entry, and the
game's is the entry's name (the file name without .desktop), which is also its
app id on Wayland.
Usage: window_class.py brelovka cistomat"""
import os
import re

from brelovka_e2e import ROOT, check, prepare_folder, run

GAME_ENTRY = "io.github.brelovka.brelovka"
CISTOMAT_ENTRY = "io.github.brelovka.cistomat"


def entry_class(entry):
    """StartupWMClass of an entry in dist/."""
    with open(os.path.join(ROOT, "dist", entry + ".desktop")) as f:
        m = re.search(r"^StartupWMClass=(.*)$", f.read(), re.M)
    return m.group(1) if m else None


def journey(j):
    def window_class(win):
        """The class of a window: the second string of WM_CLASS = "name", "class"."""
        out = j.x("xprop", "-id", win, "WM_CLASS") or ""
        j.log(out.strip())
        m = re.match(r'^WM_CLASS\(STRING\) = "[^"]*", "([^"]*)"$', out.strip())
        return m.group(1) if m else None

    check(entry_class(GAME_ENTRY) == GAME_ENTRY,
          "the game's StartupWMClass is '%s', not the entry's name %s" % (entry_class(GAME_ENTRY), GAME_ENTRY))
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)
    j.start_game_to_menu(folder)
    got = window_class(j.game_win)
    check(got == entry_class(GAME_ENTRY),
          "the game's window class is '%s', its entry says '%s'" % (got, entry_class(GAME_ENTRY)))

    j.start_cistomat(folder)
    got = window_class(j.cistomat_win)
    check(got and got == entry_class(CISTOMAT_ENTRY),
          "cistomat's window class is '%s', its entry says '%s'" % (got, entry_class(CISTOMAT_ENTRY)))

    # Konec at the middle of the second button (16, 40).
    j.click_in(j.cistomat_win, 16 + 37, 40 + 12)
    j.wait_exit(j.cistomat_program, 15)
    j.press("Escape")
    j.wait_game_exit(15)


run("window_class", journey)
