# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up without presetb.sav: one error box captioned "Brelovka" comes up;
Return closes it and the game goes on with a black main menu (no picture was
loaded). It still answers keys: Space shows the top list, Esc leads back and
Esc ends the program. The game does not make the missing file. (A missing name
would get its default when the data folder is prepared, so the name is there,
as a link to a file that does not exist: reading it finds no file.)
Usage: failure_settings.py brelovka cistomat"""
import os

from brelovka_e2e import check, prepare_folder, run


def journey(j):
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)
    settings = os.path.join(folder, "presetb.sav")
    os.remove(settings)
    os.symlink("no-such-file", settings)
    j.start_game(folder)

    j.one_start_error_then_black_menu()
    check(not os.path.exists(settings), "the game made presetb.sav")
    check(os.path.islink(settings) and os.readlink(settings) == "no-such-file",
          "presetb.sav is no longer the link it was")
    j.press("Escape")
    j.wait_game_exit(15)


run("failure_settings", journey)
