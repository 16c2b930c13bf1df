# SPDX-License-Identifier: GPL-3.0-or-later
"""A broken menu picture (images/menu.bmp holding text): one error box
captioned "Brelovka" at start-up; after Return the game goes on without its
menu pictures (a black main menu), shows the top list on Space, goes back on
Esc and ends on Esc.
Usage: failure_picture.py brelovka cistomat"""
import os

from brelovka_e2e import check, prepare_folder, read_bytes, run, write_bytes


def journey(j):
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)
    os.mkdir(os.path.join(folder, "images"))
    broken = os.path.join(folder, "images", "menu.bmp")
    write_bytes(broken, b"this is not a picture\n")
    j.start_game(folder)

    j.one_start_error_then_black_menu()
    check(read_bytes(broken) == b"this is not a picture\n", "the broken menu.bmp was replaced")
    j.press("Escape")
    j.wait_game_exit(15)


run("failure_picture", journey)
