# SPDX-License-Identifier: GPL-3.0-or-later
"""The game that ./run.sh builds, as a newcomer meets it: the build steps of
run.sh itself (its build_programs, into a folder of this journey's own instead
of build-run/), then that build played in English and in Czech. --help under
an English locale is English, under none Czech; with --lang en the main menu
is the English one of docs/screenshots/en, with no locale the Czech one of docs/screenshots, and
each time Enter Enter starts a game.
Usage: run_sh_build.py BUILD_FOLDER (kept between runs: a current build is not
made again)"""
import os
import subprocess
import sys

from brelovka_e2e import ROOT, check, is_playfield, load_picture, run, same_pixels

if len(sys.argv) != 2:
    print("usage: %s BUILD_FOLDER" % sys.argv[0], file=sys.stderr)
    sys.exit(2)
BUILD = os.path.abspath(sys.argv.pop(1))
os.makedirs(BUILD, exist_ok=True)
# run.sh read as a library (it starts nothing when sourced), in a shell of its
# own, as its strict settings are not this script's.
if subprocess.run(["bash", "-c", '. "$1/run.sh" && RUN_BUILD=$2 && build_programs', "run-sh", ROOT, BUILD],
                  stdin=subprocess.DEVNULL).returncode != 0:
    print("FAIL: run.sh's build steps failed in %s" % BUILD, file=sys.stderr)
    sys.exit(1)


def help_lines(j, lang):
    """The lines of brelovka --help under the locale lang."""
    r = subprocess.run(j.command(j.brelovka, ["--help"]), cwd=j.tmp, env=dict(j.env, LANG=lang),
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
    out = r.stdout.decode(errors="replace")
    check(r.returncode == 0, "LANG=%s --help ended with status %d: %s" % (lang, r.returncode, r.stderr))
    return out.splitlines() or [""]


def play(j, menu, shots):
    """From the main menu (screenshot menu), the same as shots/main-menu.png,
    into a game and out of it again, then quit."""
    check(same_pixels(menu, load_picture(os.path.join(shots, "main-menu.png"))),
          "the main menu is not %s/main-menu.png (see %s)" % (shots, menu.filename))
    j.press("Return")
    j.expect_screen(10, "student-choice", j.is_student_choice, "no student choice")
    j.press("Return")
    j.expect_screen(15, "playfield", is_playfield, "no playfield")
    j.press("Escape")
    j.expect_screen(10, "menu-after-game", j.is_main_menu, "no main menu after the game")
    j.press("Escape")
    j.wait_game_exit(15)


def journey(j):
    # --help as an English locale asks, and as no locale asks.
    lines = help_lines(j, "en_US.UTF-8")
    check("Language: en (from the locale)" in lines,
          "LANG=en_US.UTF-8 --help does not say English: %s" % lines[-1])
    check("Keys:" in lines, "LANG=en_US.UTF-8 --help has no English keys: %s" % lines)
    # No locale is Czech: the runtime texts from the build's Czech catalogue.
    lines = help_lines(j, "C.UTF-8")
    check("Jazyk: cs (podle locale)" in lines, "--help under no locale is not Czech: %s" % lines[-1])
    check("Klávesy:" in lines, "--help under no locale has no Czech keys: %s" % lines)

    j.start_display()
    screenshots = os.path.join(ROOT, "docs", "screenshots")
    j.language = "en"
    j.game_args = ["--lang", "en"]
    play(j, j.start_game_to_menu(j.path("player-en")), os.path.join(screenshots, "en"))

    j.language = None
    j.game_args = []
    j.env.pop("LANG", None)
    play(j, j.start_game_to_menu(j.path("player-cs")), screenshots)


run("run_sh_build", journey, programs=(os.path.join(BUILD, "brelovka"), os.path.join(BUILD, "cistomat")))
