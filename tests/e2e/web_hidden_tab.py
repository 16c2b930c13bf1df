#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A game in a tab that another tab hides pauses as on the desktop's focus
loss: shown again, it stands still under the "PAUZA" notice until a key,
then goes on.
Usage: web_hidden_tab.py site brelovka cistomat"""

from brelovka_e2e import *


def notice_shown(img):
    """The notice: "PAUZA" in yellow on black where the playfield's middle is."""
    return count_colour(img, (110, 28, 265, 94), yellow) >= 40


def journey(j):
    url = j.start_site()
    browser = j.start_browser()
    page = browser.open(url)
    page.wait_game()
    page.close()
    other = browser.open(url + "page.css")
    other.write_indexed_files({"presetb.sav": bytes([0, 0]), "presetr.sav": bytes([1, 0])})
    other.close()

    page = browser.open(url)
    page.wait_game()
    page.new_game()
    check(not notice_shown(page.screenshot("playing")), "a pause notice before the tab was hidden")

    # Another tab of the same window in front: the game's tab is hidden.
    tab = browser.devtools.send("Target.createTarget", url="about:blank", newWindow=False)["targetId"]
    browser.devtools.send("Target.activateTarget", targetId=tab)
    page.wait_until(10, "document.visibilityState == 'hidden'", "the game's tab hidden")
    browser.devtools.send("Target.closeTarget", targetId=tab)
    page.wait_until(10, "document.visibilityState == 'visible'", "the game's tab shown again")

    paused = page.wait_screen(10, "paused", notice_shown, "no pause notice after the tab was hidden")
    later = page.wait_screen(10, "paused-later", notice_shown, "the notice went without a key")
    frames = page.evaluate("BrelovkaPage.frames")
    page.wait_until(10, "true", "")
    check(not screens_differ(paused, later, 0), "the game went on while paused")
    page.key("ArrowRight")
    page.wait_screen(10, "going-on", lambda img: is_playfield(img) and not notice_shown(img),
                     "a key did not end the pause")
    page.wait_until(10, "BrelovkaPage.frames > %d + 30" % frames, "the game going on after the key")
    browser.close()


run_web("web_hidden_tab", journey, with_programs=True)
