# SPDX-License-Identifier: GPL-3.0-or-later
"""The language of the game, chosen by the locale or by --lang. In Czech (no
locale, a Czech one, or --lang cs over another) the main menu, the student
choice and the options are, pixel for pixel, the screenshots in
docs/screenshots/; in English (an English locale that is not installed here,
or --lang en) those in docs/screenshots/en/, and the panel of a game is
English too. Cistomat's buttons follow the locale as well.
Usage: languages.py brelovka cistomat"""
import os
import subprocess
import time

from brelovka_e2e import (ROOT, Failure, check, count_colour, crop, is_playfield, is_toplist, load_picture, run,
                          same_pixels, white)


def journey(j):
    j.start_display()
    runs = [0]

    def menus_as(what, shots):
        """A first start in a fresh folder, with the environment and
        game_args set by the caller; its first three screens are those of
        the folder shots. The game is left on its main menu."""
        runs[0] += 1
        j.log(what)
        menu = j.start_game_to_menu(j.path("player-%d" % runs[0]))
        check(same_pixels(menu, load_picture(os.path.join(shots, "main-menu.png"))),
              "%s: the main menu is not %s/main-menu.png" % (what, shots))
        j.press("Return")
        shot = j.expect_screen(10, "student-choice", j.is_student_choice, "%s: no student choice" % what)
        check(same_pixels(shot, load_picture(os.path.join(shots, "student-choice.png"))),
              "%s: the student choice is not %s/student-choice.png" % (what, shots))
        j.press("Escape")
        j.expect_screen(10, "menu", j.is_main_menu, "%s: no main menu after the student choice" % what)
        j.press("Down", "Down", "Down", "Return")
        shot = j.expect_screen(10, "options", j.is_options, "%s: no options" % what)
        check(same_pixels(shot, load_picture(os.path.join(shots, "options.png"))),
              "%s: the options are not %s/options.png" % (what, shots))
        j.press("Escape")
        j.expect_screen(10, "menu", j.is_main_menu, "%s: no main menu after the options" % what)

    def quit_game():
        j.press("Escape")
        j.wait_game_exit(15)

    def set_lang(value):
        if value is None:
            j.env.pop("LANG", None)
        else:
            j.env["LANG"] = value

    czech = os.path.join(ROOT, "docs", "screenshots")
    english = os.path.join(czech, "en")
    locales = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    if any(line.lower().startswith(b"en_us") for line in locales.splitlines()):
        j.log("note: en_US is installed here")

    for lang, args in ((None, []), ("C.UTF-8", []), ("cs_CZ.UTF-8", []), ("en_US.UTF-8", ["--lang", "cs"])):
        set_lang(lang)
        j.game_args = args
        menus_as("%s%s: Czech" % ("LANG=" + lang if lang else "no locale",
                                  " with " + " ".join(args) if args else ""), czech)
        quit_game()

    j.language = "en"
    j.game_args = ["--lang", "en"]
    set_lang(None)
    menus_as("no locale with --lang en: English", english)
    quit_game()
    j.game_args = []
    set_lang("en_US.UTF-8")
    menus_as("LANG=en_US.UTF-8: English", english)

    # The panel of a game: "Grades shot down: 0" ends well before the Czech
    # "Počet sestřelených známek: 0" would (about x 450).
    j.press("Return")
    j.expect_screen(10, "student-choice", j.is_student_choice, "no student choice")
    j.press("Return")
    j.expect_screen(15, "playfield", is_playfield, "no playfield")
    # White letters from x 220 on, none from x 420 on (a falling grade may
    # pass: another screenshot then).
    english_row = lambda img: (count_colour(img, (180, 14, 220, 202), white) >= 30
                               and count_colour(img, (200, 14, 420, 202), white) == 0)
    j.expect_screen(10, "english-panel", english_row, "the panel's third row is not an English one")
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "no main menu after the game")
    j.press("space")
    j.expect_screen(10, "toplist", is_toplist, "no top list")
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "no main menu after the top list")
    quit_game()

    def buttons(name):
        """Cistomat's buttons once two screenshots in a row show the same (the
        window may take a moment to be mapped and painted)."""
        cistomat = j.start_cistomat(j.path("player-1"))
        last = None
        for _ in range(40):
            time.sleep(0.3)
            try:
                now = crop(j.shot("cistomat-" + name, j.cistomat_win), (75, 49, 16, 16))
            except Failure:
                continue
            if last is not None and same_pixels(now, last):
                break
            last = now
        else:
            raise Failure("no steady screenshot of cistomat's buttons")
        j.click_in(j.cistomat_win, 16 + 37, 40 + 12)
        j.wait_exit(cistomat, 15)
        return now

    in_english = buttons("en")
    set_lang(None)
    in_czech = buttons("cs")
    check(not same_pixels(in_english, in_czech), "cistomat's buttons say the same in English and in Czech")


run("languages", journey)
