# SPDX-License-Identifier: GPL-3.0-or-later
"""cistomat while the game shows its top list, in the same folder: its
Zuvez!!!! button writes the default list (students 17 to 13, scores 25000 down
to 5000); the game's screen does not change by itself, but the next key on the
top list reads the file again and shows the new list. Konec ends cistomat.
With no font at all it says so in one line and ends with status 1.
Usage: cistomat_reset.py brelovka cistomat"""
import os

from brelovka_e2e import (CISTOMAT_CAPTION, check, diff_count, file_size, folder_state, hex_bytes, is_toplist,
                          prepare_folder, run, toplist_entries, write_toplist)


def journey(j):
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)
    toplist = os.path.join(folder, "toplist.sav")
    write_toplist(toplist, (0, 900), (1, 800), (3, 700), (4, 600), (5, 500))
    j.start_game_to_menu(folder)

    j.press("space")
    old_list = j.expect_screen(10, "old-list", is_toplist, "Space did not show the top list")

    # Zuvez!!!! at the middle of the first button (16, 16, 75 x 25).
    j.start_cistomat(folder)
    j.click_in(j.cistomat_win, 16 + 37, 16 + 12)

    def is_default_list():
        return file_size(toplist) == 80 and [(e[0], e[2]) for e in toplist_entries(toplist)] == [
            (18 - n, 5000 * (6 - n)) for n in range(1, 6)]

    check(j.wait_for(10, is_default_list), "toplist.sav is not the default list: %s" % hex_bytes(toplist))
    j.log("toplist.sav: %s" % hex_bytes(toplist))
    for n, (_, reserved, _, average) in enumerate(toplist_entries(toplist), 1):
        check(reserved == 0, "record %d: reserved bytes are not 0" % n)
        check(any(average == 1 + r / 5 for r in range(10)),
              "record %d: average %r is not one of 1, 1.2, ..., 2.8" % (n, average))

    # The game has not looked yet.
    check(diff_count(j.shot("unchanged"), old_list) <= 20, "the game's screen changed before a key was pressed")

    # Konec at the middle of the second button (16, 40).
    j.click_in(j.cistomat_win, 16 + 37, 40 + 12)
    j.wait_exit(j.cistomat_program, 15)
    check(j.window_gone(CISTOMAT_CAPTION), "cistomat's window is still there")

    # A key on the top list: the list is read again and drawn anew.
    j.focus(j.game_win)
    j.press("Down")

    def new_list_shown(img):
        # the first row's score (25000 instead of 900) and student picture
        return (is_toplist(img) and diff_count(img, old_list, (100, 18, 540, 100)) >= 20
                and diff_count(img, old_list, (74, 110, 20, 50)) >= 100)

    shot = j.expect_screen(10, "new-list", new_list_shown, "the top list on the screen did not change after a key")
    # The rows for ranks stay where they were.
    check(diff_count(shot, old_list, (10, 18, 9, 100)) <= 5, "the rank column moved")

    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "Esc on the top list did not show the main menu")
    j.press("Escape")
    j.wait_game_exit(15)

    # With no face at all (fontconfig told of no font folder) cistomat can
    # draw nothing: it says so in one line and ends, its files untouched.
    conf = j.path("no-fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' % j.path("fc-cache"))
    before = folder_state(folder)
    program = j.start(j.cistomat, ["--lang", "en", "--data-dir", folder], {"FONTCONFIG_FILE": conf})
    j.wait_exit(program, 15, status=1)
    lines = [line for line in program.log_text().splitlines() if line.startswith("cistomat:")]
    check(lines == ["cistomat: no font is installed, so the window cannot be drawn "
                    "(Debian's fonts-dejavu-core has one)"], "cistomat without a font said %r" % lines)
    check(j.window_count(CISTOMAT_CAPTION) == 0, "cistomat without a font made a window")
    check(folder_state(folder) == before, "cistomat without a font changed the folder")


run("cistomat_reset", journey)
