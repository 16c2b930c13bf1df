#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site offline and updated: loaded once, the server stopped and the
browser started again on its profile, the game starts and plays from what
the service worker cached; a new version put on the server (on the same
address) is what the next visit runs, every file of it and no file of the
old, and the player's files in IndexedDB are the same bytes after it. The
web app manifest and the worker pass Chromium's own checks: the manifest
parsed without errors, the page installable.
Usage: web_offline.py site brelovka cistomat"""

import subprocess

from brelovka_e2e import *

SITE_FILES = os.path.join(ROOT, "dist", "web", "site_files.py")


def stage(j, name, version, marker, age):
    """A copy of the site as a server gets it, marked on its root element,
    with its list for the worker under `version`, its files put there `age`
    seconds ago (what a server says in Last-Modified)."""
    folder = j.path(name)
    shutil.copytree(j.site, folder)
    index = os.path.join(folder, "index.html")
    text = open(index, encoding="utf-8").read()
    write_bytes(index, text.replace('<html lang="cs">', '<html lang="cs" data-site="%s">' % marker, 1).encode())
    subprocess.run(["/usr/bin/python3", SITE_FILES, folder, version], check=True)
    then = time.time() - age
    for top, _, names in os.walk(folder):
        for n in names:
            os.utime(os.path.join(top, n), (then, then))
    return folder


def serve(j, folder, port=0):
    """A plain static server of `folder` below /hry/brelovka/ on `port` (0: any
    free one); (the server, its address)."""
    root = j.path("www-%d" % len(j.programs))
    os.makedirs(os.path.join(root, "hry"))
    os.symlink(folder, os.path.join(root, "hry", "brelovka"))
    log = j.new_log("http")
    server = j.start_group("http.server", [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                           "--directory", root, str(port)], log_path=log)
    got = j.wait_for(10, lambda: re.search(r"port (\d+)", open(log).read()))
    check(got, "the web server did not start: %s" % open(log).read())
    return server, "http://127.0.0.1:%s/hry/brelovka/" % got.group(1)


def evaluate_later(page, expression):
    """The value, or None while the page is between documents (it loads
    itself again to take a new version)."""
    try:
        return page.evaluate(expression)
    except Failure:
        return None


def wait_site(page, marker, limit=30):
    """Waits until the page of the site `marker` runs its game and has
    presented a frame."""
    end = time.monotonic() + limit
    expression = ("[document.documentElement.dataset.site, document.documentElement.dataset.brelovka, "
                  "window.BrelovkaPage ? BrelovkaPage.frames : 0, document.documentElement.dataset.brelovkaWorker]")
    while True:
        got = evaluate_later(page, expression)
        if got and got[0] == marker and got[1] == "running" and got[2] > 0:
            return
        check(time.monotonic() < end, "the game of site %s does not run in the page: %r" % (marker, got))
        time.sleep(0.1)


def worker_ready(page):
    page.wait_until(60, "document.documentElement.dataset.brelovkaWorker == 'ready' && "
                        "!!navigator.serviceWorker.controller", "the service worker with every file cached")


def caches(page):
    return page.evaluate("""caches.keys().then(keys => Promise.all(keys.map(key =>
      caches.open(key).then(c => c.keys()).then(rs => [key, rs.map(r => r.url)]))))""", await_promise=True)


def plays(j, page, name):
    """The main menu, Enter and Enter: a game on the playfield."""
    page.wait_screen(20, name + "-menu", j.is_main_menu, "no main menu in the page")
    page.key("Enter")
    page.wait_screen(10, name + "-students", j.is_student_choice, "Enter on the main menu: no student choice")
    page.key("Enter")
    page.wait_screen(10, name + "-playfield", is_playfield, "no playfield in the page")


def listed(folder):
    return json.loads(open(os.path.join(folder, "site-files.js")).read().split("=", 1)[1].rstrip().rstrip(";"))


def journey(j):
    old = stage(j, "site-old", "1.0.0", "old", 86400)
    new = stage(j, "site-new", "1.0.1", "new", 60)
    old_site, new_site = listed(old), listed(new)
    check(old_site["key"] != new_site["key"], "the two versions' sites have one key")
    check("cistomat.html" in old_site["files"] or not os.path.exists(os.path.join(old, "cistomat.html")),
          "cistomat.html is not among the worker's files")

    server, url = serve(j, old)
    port = int(url.split(":")[2].split("/")[0])
    browser = j.start_browser()
    page = browser.open(url)
    wait_site(page, "old")
    worker_ready(page)
    # Chromium's own checks: the manifest, and the page as an app to install.
    manifest = page.send("Page.getAppManifest")
    j.log("manifest %s: errors %r" % (manifest.get("url"), manifest.get("errors")))
    check(manifest.get("url", "").endswith("/manifest.webmanifest"), "no manifest: %r" % manifest)
    check(manifest.get("errors") == [], "the manifest's errors: %r" % manifest.get("errors"))
    installable = page.send("Page.getInstallabilityErrors").get("installabilityErrors")
    check(installable == [], "Chromium does not offer the page to install: %r" % installable)
    kept = caches(page)
    check(len(kept) == 1 and kept[0][0] == "brelovka-" + old_site["key"], "the caches: %r" % [k for k, _ in kept])
    check(sorted(u[len(url):] for u in kept[0][1]) == old_site["files"],
          "the cache holds %r" % sorted(u[len(url):] for u in kept[0][1]))
    # What the browser's HTTP cache holds would start the game without a
    # worker: only the worker's cache is left.
    page.send("Network.enable")
    page.send("Network.clearBrowserCache")
    browser.close()

    # No network: the server gone, the browser started again on its profile.
    server.stop()
    browser = j.start_browser()
    page = browser.open(url)
    wait_site(page, "old")
    plays(j, page, "offline")
    page.close()
    page = browser.open(url + "page.css")  # a document of the site that runs no game
    files = page.indexed_files()
    j.log("the player's files: %s" % ", ".join(sorted(files)))
    check("toplist.sav" in files, "no top list in IndexedDB after the offline games")
    browser.close()

    # A new version on the same address: the next visit runs it.
    server, again = serve(j, new, port)
    check(again == url, "the new server is at %s, not %s" % (again, url))
    browser = j.start_browser()
    page = browser.open(url)
    wait_site(page, "new")
    worker_ready(page)
    kept = caches(page)
    check([k for k, _ in kept] == ["brelovka-" + new_site["key"]], "the caches after the update: %r"
          % [k for k, _ in kept])
    served = page.evaluate("performance.getEntriesByType('resource').map(e => e.name)")
    j.log("the new page loaded %s" % ", ".join(u[len(url):] for u in served))
    plays(j, page, "updated")
    after = page.indexed_files()
    for name, data in files.items():
        if name != "brelovka.lock":
            check(after.get(name) == data, "%s in IndexedDB changed over the update" % name)
    browser.close()
    server.stop()


run_web("web_offline", journey, with_programs=True)
