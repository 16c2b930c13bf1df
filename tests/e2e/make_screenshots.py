# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the README's screenshots from the real game under Xvfb: the 640 x 480
client area of the main menu, the student choice, the options, a game in
progress with a blast, the top list, and the top list after a game that
entered it (its row framed) and after one that did not (its result above the
list), as PNG files in docs/screenshots/; with a language (--lang LANG), those
and the author screen in docs/screenshots/LANG/.
Run by hand after the pictures in assets/ have changed (not part of ctest):
    /usr/bin/python3 tests/e2e/make_screenshots.py build
    /usr/bin/python3 tests/e2e/make_screenshots.py build en"""
import os
import sys
import time

import brelovka_e2e
from brelovka_e2e import (ROOT, check, column_extent, count_colour, is_playfield, is_toplist,
                          prepare_folder, student_columns, write_bytes, write_toplist)


def blast_pixels(img):
    """Blast pixels are fiery orange and yellow (red well above green, green in
    the middle, little blue), which the panel's white and yellow texts never
    are. The rows of the teachers and of the student are left out: some of
    them wear such colours."""
    return count_colour(img, (640, 313, 0, 62),
                        lambda r, g, b: r >= 200 and 100 <= g <= 215 and b <= 110 and r - g >= 40)


def journey(j, language=None):
    out = os.path.join(ROOT, "docs", "screenshots")
    kept = {}
    if language:
        j.game_args = ["--lang", language]
        j.language = language
        out = os.path.join(out, language)
    j.start_display()

    def keep(img, name):
        kept[name] = img
        j.log("kept %s" % name)

    # A first start: the game makes its folder with the first-run settings
    # (windowed, sound on, speed 3) and the default top list.
    keep(j.start_game_to_menu(j.path("player")), "main-menu")
    j.press("Return")
    keep(j.expect_screen(10, "student-choice", j.is_student_choice, "no student choice"), "student-choice")
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "no main menu")
    j.press("Down", "Down", "Down", "Return")
    keep(j.expect_screen(10, "options", j.is_options, "no options"), "options")
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "no main menu")
    if language:
        j.press("Down", "Down", "Down", "Down", "Return")
        keep(j.expect_screen(10, "author", j.is_author, "no author screen"), "author")
        j.press("Escape")
        j.expect_screen(10, "menu", j.is_main_menu, "no main menu")

    def start_new_game():
        j.press("Return")
        j.expect_screen(10, "student-choice", j.is_student_choice, "no student choice")
        j.press("Return")
        j.expect_screen(15, "playfield", is_playfield, "no playfield")

    # A game with a blast: stand under the teacher, fire, and take
    # screenshots quickly; a blast lasts six frames. In another language the
    # panel is what the screenshot shows: a game a moment after its start, no
    # blast hunted.
    start_new_game()
    best, best_shot, attempt = 0, None, 0
    if language:
        time.sleep(1.5)
        best, best_shot = 150, j.shot("game")
    end = time.monotonic() + 240
    while best < 150 and time.monotonic() < end:
        s = j.shot("aim")
        if is_toplist(s):
            j.log("the game has ended; a new one")
            j.press("Escape")
            j.expect_screen(10, "menu", j.is_main_menu, "no main menu")
            start_new_game()
            continue
        teacher, student = column_extent(s, 20, 34), student_columns(s)
        if not teacher or not student:
            time.sleep(0.1)
            continue
        # The rocket leaves from PlayerX + 37 and is 12 wide; the grade hangs
        # from the teacher's left edge and is 25 wide: PlayerX = TeacherX - 31
        # hits it in the middle. The student steps 5 pixels a tick, 60 ticks
        # a second.
        delta = teacher[0] - 31 - student[0]
        if abs(delta) > 12:
            j.hold("Right" if delta > 0 else "Left", abs(delta) / 300)
            continue
        attempt += 1
        j.log("attempt %d: under the teacher (teacher %d, student %d), firing" % (attempt, teacher[0], student[0]))
        j.key_down("Up")
        time.sleep(0.05)
        j.key_up("Up")
        # Screenshots back to back first, judged afterwards.
        for s in [j.shot("fire") for _ in range(30)]:
            n = blast_pixels(s)
            if n > best:
                best, best_shot = n, s
        j.log("attempt %d: best blast so far %d pixels" % (attempt, best))
    check(best >= 150, "no screenshot with a blast in %d attempts (best %d pixels)" % (attempt, best))
    check(is_playfield(best_shot), "the blast screenshot is not the playfield")
    keep(best_shot, "game")

    # The top list: Esc suspends the game, Space shows the list.
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "no main menu")
    j.press("space")
    keep(j.expect_screen(10, "toplist", is_toplist, "no top list"), "top-list")
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "no main menu")
    j.press("Escape")
    j.wait_game_exit(15)

    def after_game(name, *entries):
        """The top five after a game, at speed 15 so that it ends soon."""
        folder = j.path(name)
        prepare_folder(folder)
        write_bytes(os.path.join(folder, "presetr.sav"), [15, 0])
        write_toplist(os.path.join(folder, "toplist.sav"), *entries)
        j.start_game_to_menu(folder)
        j.press("Return")
        j.expect_screen(10, name + "-choice", j.is_student_choice, "no student choice")
        j.press("Return")
        j.expect_screen(10, name + "-game", is_playfield, "no playfield")
        j.expect_screen(90, name + "-end", is_toplist, "the game did not end")
        time.sleep(0.5)
        keep(j.shot(name), name)
        j.press("Escape")
        j.expect_screen(10, name + "-menu", j.is_main_menu, "no main menu")
        j.press("Escape")
        j.wait_game_exit(15)

    # With the scores of the list around it the game enters the third row,
    # which is framed; with higher ones it enters none, and its result stands
    # above the list.
    after_game("top-list-entered", (17, 90000), (16, 60000), (15, -90000), (14, -95000), (13, -99000))
    after_game("top-list-not-entered", (17, 95000), (16, 90000), (15, 80000), (14, 70000), (13, 60000))

    os.makedirs(out, exist_ok=True)
    for name, img in kept.items():
        check(img.size == (640, 480), "%s.png is not 640 x 480" % name)
        img.save(os.path.join(out, name + ".png"))
    j.log("screenshots written to %s" % out)


if len(sys.argv) not in (2, 3):
    print("usage: %s BUILD_DIR [LANG]" % sys.argv[0], file=sys.stderr)
    sys.exit(2)
brelovka_e2e.LIFETIME = 600
build = sys.argv[1]
sys.argv[1:] = [os.path.join(build, "brelovka"), os.path.join(build, "cistomat")] + sys.argv[2:]
brelovka_e2e.run("make_screenshots", journey)
