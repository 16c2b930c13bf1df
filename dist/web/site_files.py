#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the site's list for its service worker: FOLDER/site-files.js, with
every file of the site below FOLDER (relative paths, sorted) and the key of
this build of it, "VERSION-DIGEST", DIGEST the start of the SHA-256 over the
files' names and bytes. The worker caches the files under that key, so a site
of another version (or another build of the same version) is a new cache,
filled whole before it serves anything.
Usage: site_files.py FOLDER VERSION"""

import hashlib
import json
import os
import sys

LIST = "site-files.js"


def site_files(folder):
    names = []
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files:
            path = os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/")
            if path != LIST:
                names.append(path)
    return sorted(names)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder, version = sys.argv[1:]
    names = site_files(folder)
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        digest.update(b"%s\0%d\0" % (name.encode(), len(data)))
        digest.update(data)
    site = {"key": "%s-%s" % (version, digest.hexdigest()[:16]), "files": names}
    with open(os.path.join(folder, LIST), "w") as f:
        f.write("// SPDX-License-Identifier: GPL-3.0-or-later\n"
                "// Made by the build (dist/web/site_files.py): the site's files and the key of their cache.\n"
                "self.BRELOVKA_SITE = %s;\n" % json.dumps(site, indent=1))


if __name__ == "__main__":
    main()
