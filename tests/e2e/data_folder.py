# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's own data folder. Started from / with a fresh HOME and no option,
the game makes ~/.local/share/brelovka (mode 0700) with presetb.sav 00 01,
presetr.sav 03 00 and the 80-byte default top list, and no copy of the menu
pictures, and shows its main menu. The next start overwrites nothing that is
there and puts back what went missing. A folder of an earlier version, with
its images/, still works, and a picture the player put there is the one
shown. XDG_DATA_HOME, when absolute, holds the folder instead. A folder that
cannot be made, or no HOME, brings an error box and exit status 1 without a
game window; cistomat does the same.
Usage: data_folder.py brelovka cistomat"""
import os
import shutil
import stat

from brelovka_e2e import (CISTOMAT_CAPTION, GAME_BOX_CAPTION, GAME_CAPTION, ROOT, check, file_size, hex_bytes,
                          read_bytes, run, write_bytes)


def journey(j):
    j.start_display()

    def first_start(extra_env=None):
        """The game, with no option, from /."""
        j.start_game(None, extra_env)
        j.wait_game_window()
        j.expect_screen(20, "menu", j.is_main_menu, "no main menu")

    folder = os.path.join(j.home, ".local", "share", "brelovka")
    sound, speed, toplist = (os.path.join(folder, f) for f in ("presetb.sav", "presetr.sav", "toplist.sav"))
    images = os.path.join(folder, "images")
    first_start()
    mode = stat.S_IMODE(os.stat(folder).st_mode)
    check(mode == 0o700, "the folder has mode %o" % mode)
    check(read_bytes(sound) == b"\0\1", "presetb.sav holds %s" % hex_bytes(sound))
    check(read_bytes(speed) == b"\3\0", "presetr.sav holds %s" % hex_bytes(speed))
    check(file_size(toplist) == 80, "toplist.sav has %s bytes" % file_size(toplist))
    check(not os.path.exists(images),
          "the menu pictures were copied into the folder: %s" % (os.listdir(images) if os.path.isdir(images) else ""))
    j.press("Escape")
    j.wait_game_exit(15)

    # The player's own changes stay; what went missing comes back. images/ as
    # an earlier version left it, but with the main menu's picture as the
    # player's own author screen: that one is shown, and nothing is added.
    write_bytes(sound, [0, 0])
    write_bytes(speed, [7, 0])
    os.mkdir(images)
    pictures = os.path.join(ROOT, "assets", "images")
    for name in ("menu", "line", "new", "options", "ok"):
        shutil.copy(os.path.join(pictures, name + ".bmp"), images)
    shutil.copy(os.path.join(pictures, "menu.bmp"), os.path.join(images, "autor.bmp"))
    os.remove(toplist)
    first_start()
    check(read_bytes(sound) == b"\0\0", "presetb.sav was overwritten")
    check(read_bytes(speed) == b"\7\0", "presetr.sav was overwritten")
    check(read_bytes(os.path.join(images, "autor.bmp")) == read_bytes(os.path.join(pictures, "menu.bmp")),
          "images/autor.bmp was overwritten")
    check(len(os.listdir(images)) == 6, "images/ holds %s" % os.listdir(images))
    check(file_size(toplist) == 80, "toplist.sav did not come back")
    j.press("Down", "Down", "Down", "Down", "Return")
    j.expect_screen(10, "own-author", lambda s: j.is_author(s, folder=images),
                    "the author screen is not the player's picture")
    j.press("Escape", "Escape")
    j.wait_game_exit(15)

    # XDG_DATA_HOME, when absolute.
    xdg = j.path("xdg")
    j.start_game(None, {"XDG_DATA_HOME": xdg})
    j.wait_game_window()
    j.expect_screen(20, "xdg-menu", j.is_main_menu, "no main menu with XDG_DATA_HOME")
    check(file_size(os.path.join(xdg, "brelovka", "toplist.sav")) == 80, "no top list in $XDG_DATA_HOME/brelovka")
    j.press("Escape")
    j.wait_game_exit(15)

    def fails_with_box(program, caption, text):
        """The program just started shows one error box with the caption (the
        message also on stderr) and no other window; Return closes it and the
        program ends with status 1."""
        j.close_error_box(caption, 20)
        check(j.window_count(GAME_CAPTION) == 0, "a game window came up")
        j.wait_exit(program, 10, status=1)
        check(text in program.log_text(), "stderr does not say '%s': %s" % (text, program.log_text()))
        j.log("error box '%s', status 1: %s" % (caption, text))

    plain = j.path("file")
    write_bytes(plain, b"")
    inside = os.path.join(plain, "brelovka")
    # In English (the runtime's texts follow the language, Czech with no locale).
    not_a_folder = "Cannot create the folder %s: %s is not a folder" % (inside, plain)
    fails_with_box(j.start(j.brelovka, ["--lang", "en", "--data-dir", inside]), GAME_BOX_CAPTION,
                   "brelovka: " + not_a_folder)
    fails_with_box(j.start(j.brelovka, ["--lang", "en"], {"XDG_DATA_HOME": plain}), GAME_BOX_CAPTION,
                   "brelovka: " + not_a_folder)
    fails_with_box(j.start(j.brelovka, ["--lang", "en"], {"HOME": None, "XDG_DATA_HOME": None}), GAME_BOX_CAPTION,
                   "brelovka: HOME is not set")
    fails_with_box(j.start(j.cistomat, ["--lang", "en", "--data-dir", inside]), CISTOMAT_CAPTION,
                   "cistomat: " + not_a_folder)
    check(not os.path.exists(inside) and file_size(plain) == 0, "something was written")

    # A path of 5000 characters: the box shows its text cut in the middle, no
    # wider than the screen (whole, it made the game's box fail and
    # cistomat's empty).
    long = plain + "/" + "/".join(["d" * 100] * 50)
    for program, caption in ((j.brelovka, GAME_BOX_CAPTION), (j.cistomat, CISTOMAT_CAPTION)):
        started = j.start(program, ["--lang", "en", "--data-dir", long])
        box = j.wait_window(caption, 20)
        width = j.window_geometry(box)[0]
        j.log("%s: error box %d pixels wide" % (os.path.basename(program), width))
        check(width <= 1280, "the error box is %d pixels wide" % width)
        fails_with_box(started, caption, "Cannot create the folder %s: %s is not a folder" % (long, plain))


run("data_folder", journey)
