# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages of the game's own, in Czech and in English: Tab on the options
shows the page of the volume and the keys, on the options' paper; Left steps
the volume down and brelovka.ini holds it at once; Enter on "left", A, Enter
binds A, in the file too; A for "right" then is refused with a red word on the
page, and Esc keeps the keys. F1 on the main menu shows how to play, H too. In
a game the student moves with A and not with the Left arrow. presetb.sav and
presetr.sav stay as they were.
Usage: settings_pages.py brelovka cistomat"""
import os

from brelovka_e2e import check, count_colour, diff_count, is_playfield, prepare_folder, read_bytes, run

PAPER = (253, 251, 242)
# Where their red line stands.
NOTICE = (360, 24, 100, 340)  # (width, height, x, y)
CURSOR_ROW_1 = (300, 28, 120, 126)


def red(r, g, b):
    return r >= 130 and g <= 80 and b <= 80


def journey(j):
    j.start_display()
    def is_page(img):
        """The options' picture around, its words covered by paper."""
        options = j.picture("options.bmp")
        if not j.shows_picture(img, "options.bmp", (95, 46, 583, 370)):
            return False
        paper = count_colour(img, (488, 282, 95, 54), lambda r, g, b: abs(r - PAPER[0]) + abs(g - PAPER[1]) < 12)
        return paper > 0.8 * 488 * 282 and diff_count(img, options, (488, 282, 95, 54)) > 1000

    def cursor_on_first(img):
        options = j.picture("options.bmp")
        return diff_count(img, options, CURSOR_ROW_1) >= 200 and count_colour(
            img, CURSOR_ROW_1, lambda r, g, b: r > 200 and 120 < g < 220 and b < 90) > 100

    def ini():
        path = os.path.join(folder, "brelovka.ini")
        return read_bytes(path).decode("utf-8") if os.path.exists(path) else ""

    for lang in ("cs", "en"):
        j.log("language: %s" % lang)
        j.game_args = ["--lang", lang]
        j.language = None if lang == "cs" else lang
        folder = j.path("player-" + lang)
        prepare_folder(folder)
        j.start_game_to_menu(folder)
        presets = read_bytes(os.path.join(folder, "presetb.sav")), read_bytes(os.path.join(folder, "presetr.sav"))

        j.press("Down", "Down", "Down", "Return")
        j.expect_screen(10, "options-" + lang, j.is_options, "no options")
        j.press("Tab")
        j.expect_screen(10, "settings-" + lang, lambda s: is_page(s) and cursor_on_first(s),
                        "%s: Tab on the options did not show the settings page" % lang)
        check(ini() == "", "%s: brelovka.ini made before a change" % lang)

        j.press("Left")
        check(j.wait_for(5, lambda: "volume = 9\n" in ini()), "%s: brelovka.ini holds %r, no volume 9" % (lang, ini()))
        j.press("Down", "Return", "a", "Return")
        check(j.wait_for(5, lambda: "left = A\n" in ini()), "%s: brelovka.ini holds %r, no left = A" % (lang, ini()))

        j.press("Down", "Return", "a")
        j.expect_screen(10, "refused-" + lang, lambda s: is_page(s) and count_colour(s, NOTICE, lambda *c: red(*c)) > 30,
                        "%s: A for right was not refused with a word" % lang)
        j.press("Escape")
        check(j.wait_for(5, lambda: "right = Right\n" in ini()), "%s: brelovka.ini holds %r" % (lang, ini()))

        j.press("Escape")
        j.expect_screen(10, "options-again-" + lang, j.is_options, "%s: Esc on the page did not go back" % lang)
        j.press("Escape")
        j.expect_screen(10, "menu-" + lang, j.is_main_menu, "%s: no main menu" % lang)
        for key in ("F1", "h"):
            j.press(key)
            j.expect_screen(10, "help-%s-%s" % (key, lang), lambda s: is_page(s) and not cursor_on_first(s),
                            "%s: %s on the main menu did not show how to play" % (lang, key))
            j.press("Escape")
            j.expect_screen(10, "menu-" + lang, j.is_main_menu, "%s: Esc on how to play did not go back" % lang)

        # In a game: A moves the student left, the Left arrow no longer does.
        j.press("Return", "Return")
        j.expect_screen(15, "playfield-" + lang, is_playfield, "%s: no game" % lang)
        (a0, a1), _ = j.student_at_rest("before-left-" + lang)
        j.hold("Left", 0.4)
        (b0, b1), _ = j.student_at_rest("after-left-" + lang)
        check((a0, a1) == (b0, b1), "%s: the Left arrow moved the student, bound to A" % lang)
        j.hold("a", 0.4)
        (c0, c1), _ = j.student_at_rest("after-a-" + lang)
        check(c0 < b0 or b0 == 0, "%s: A did not move the student left (%s, then %s)" % (lang, (b0, b1), (c0, c1)))
        j.press("Escape")
        j.expect_screen(10, "suspended-" + lang, j.is_main_menu, "%s: no main menu after the game" % lang)
        j.press("Escape")
        j.wait_game_exit(15)
        check((read_bytes(os.path.join(folder, "presetb.sav")), read_bytes(os.path.join(folder, "presetr.sav")))
              == presets, "%s: the settings page changed presetb.sav or presetr.sav" % lang)


run("settings_pages", journey)
