// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' file system under node is the page's (MEMFS); only the folders
// named in BRELOVKA_HOST_FOLDERS (the sources' fixtures, the build's
// catalogues) are the build machine's, at their own paths.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  for (const folder of (process.env.BRELOVKA_HOST_FOLDERS || "").split(":").filter(Boolean)) {
    FS.mkdirTree(folder);
    FS.mount(NODEFS, { root: folder }, folder);
  }
});
