#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A site whose game program is missing (a teacher's upload that stopped
half way): the page says that the game could not be started, in the
player's language (the browser's, or ?lang= of the address), and shows no
empty picture."""

from brelovka_e2e import *

NOTICES = {"cs": "Hru se nepodařilo spustit.", "en": "The game could not be started."}


def journey(j):
    site = j.path("site")
    os.makedirs(site)
    for name in os.listdir(j.site):
        if not name.startswith("brelovka."):
            shutil.copy(os.path.join(j.site, name), site)
    j.site = site
    url = j.start_site()
    browser = j.start_browser()
    for language, query, expected in [("cs", "", "cs"), ("en-GB", "", "en"), ("de", "", "en"),
                                      ("cs-CZ", "?lang=en", "en"), ("en", "?lang=cs", "cs")]:
        page = browser.open(url + query, language=language)
        page.wait_until(20, "document.documentElement.dataset.brelovka == 'failed'", "the failed page")
        notice = page.evaluate("document.getElementById('notice').textContent")
        check(notice.startswith(NOTICES[expected]),
              "browser in %s, address %s: the notice says %r" % (language, url + query, notice))
        check(not page.evaluate("document.getElementById('notice').hidden"), "the notice is hidden")
        check(page.evaluate("getComputedStyle(document.getElementById('stage')).display") == "none",
              "the empty picture is still shown")
        page.close()
    browser.close()


run_web("web_site_incomplete", journey)
