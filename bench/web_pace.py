#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The figures of bench/web.sh in headless Chromium, printed as Markdown
rows: the game's ticks a second over 12 s of a game and its worst gap; the
processor time of one tick with its frame in the page (the renderer's script
time over those 12 s, a tick's share) against the Linux game's (its process's
processor time over 12 s of a game under Xvfb, a tick's share); page load to
the first painted main menu against the bare SDL page (medians of
alternating loads).
Usage: web_pace.py SITE BARE_SITE BRELOVKA CISTOMAT"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from brelovka_e2e import *  # noqa: E402

SECONDS = 12


def seed(browser, url):
    page = browser.open(url)
    page.wait_game()
    page.close()
    other = browser.open(url + "page.css")
    other.write_indexed_files({"presetb.sav": bytes([0, 0]), "presetr.sav": bytes([1, 0])})
    other.close()


def metric(page, name):
    return {m["name"]: m["value"] for m in page.send("Performance.getMetrics")["metrics"]}[name]


def page_pace(j, browser, url):
    page = browser.open(url)
    page.send("Performance.enable")
    page.wait_game()
    page.wait_screen(20, "menu", j.is_main_menu, "no main menu")
    page.key("Enter")
    page.wait_screen(10, "student-choice", j.is_student_choice, "no student choice")
    page.key("Enter")
    page.wait_screen(10, "playfield", is_playfield, "no playfield")
    page.evaluate("BrelovkaPage.frameTimes = []")
    script = metric(page, "ScriptDuration")
    time.sleep(SECONDS)
    script = metric(page, "ScriptDuration") - script
    times = page.evaluate("BrelovkaPage.frameTimes")
    page.close()
    ticks = len(times) - 1
    span = (times[-1] - times[0]) / 1000
    gaps = [b - a for a, b in zip(times, times[1:])]
    return ticks / span, max(gaps), script * 1000 / ticks  # ScriptDuration is in seconds


def desktop_tick(j):
    folder = j.path("desktop")
    prepare_folder(folder)
    write_bytes(os.path.join(folder, "presetr.sav"), [1, 0])
    j.start_game_to_menu(folder)
    j.press("Return")
    j.expect_screen(10, "student-choice", j.is_student_choice, "no student choice")
    j.press("Return")
    j.expect_screen(10, "playfield", is_playfield, "no playfield")
    pid = j.game.program_pid()

    def cpu():
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    before = cpu()
    time.sleep(SECONDS)
    used = cpu() - before
    j.game.stop()
    return used * 1000 / (SECONDS * 60)


def first_frames(browser, url, bare_url, runs=5):
    game, bare = [], []
    for _ in range(runs):
        page = browser.open(bare_url)
        bare.append(page.wait_until(30, "window.firstFrameAt", "the bare page's frame"))
        page.close()
        page = browser.open(url)
        page.wait_game()
        game.append(page.evaluate("BrelovkaPage.firstFrameAt"))
        page.close()
    return statistics.median(game), statistics.median(bare)


def journey(j, bare_site):
    j.start_display()
    url = j.start_site()
    j.site = os.path.realpath(bare_site)
    bare_url = j.start_site("bare")
    browser = j.start_browser()
    seed(browser, url)
    rate, worst, page_tick = page_pace(j, browser, url)
    game_ms, bare_ms = first_frames(browser, url, bare_url)
    browser.close()
    native_tick = desktop_tick(j)
    print("| ticks a second over %d s of a game in headless Chromium | %.2f |" % (SECONDS, rate))
    print("| its worst gap between two ticks | %.1f ms |" % worst)
    print("| processor time of a tick with its frame: page (script) / Linux game (process) | %.3f ms / %.3f ms = %.2f |"
          % (page_tick, native_tick, page_tick / native_tick))
    print("| page load to the first painted main menu / to the bare SDL page's frame | %.0f ms / %.0f ms = %.2f |"
          % (game_ms, bare_ms, game_ms / bare_ms))


run("web_pace", journey, programs=tuple(sys.argv[3:5]), site=sys.argv[1], more=[sys.argv[2]])
