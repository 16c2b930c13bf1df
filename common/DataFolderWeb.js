// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder of the page's game in IndexedDB (put in front of the
// program by the build: it sees emscripten's FS and IDBFS). Before main the
// folder is mounted and filled from IndexedDB; after each completed change
// (DataFolderWeb.cpp's FolderFlushed) and once more as the page goes, the
// whole folder is written through in ONE IndexedDB transaction, which either
// happens whole or not at all. A snapshot is taken between two of the
// program's handlers, where every file is whole and the saved game's three
// files are all old or all new: IndexedDB holds nothing else. One write at a
// time: a change meanwhile asks for another once it has ended.
var BrelovkaDataFolder = (function () {
  var FOLDER = "/brelovka";
  var STORE = "FILE_DATA"; // IDBFS's own layout: one record a path
  var writing = false;
  var wanted = false;
  var folder = {
    writes: 0, // transactions completed
    failed: "", // the last failure, for the tests and the console
  };

  // Every folder and file below the data folder as IDBFS stores them, the
  // files' bytes copied.
  function snapshot() {
    var mount = FS.lookupPath(FOLDER).node.mount;
    var entries = {};
    IDBFS.getLocalSet(mount, function (err, set) {
      if (err) throw err;
      Object.keys(set.entries).forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (err, entry) {
          if (err) throw err;
          if (entry.contents) entry.contents = new Uint8Array(entry.contents);
          entries[path] = entry;
        });
      });
    });
    return entries;
  }

  function write(then) {
    var entries;
    try {
      entries = snapshot();
    } catch (e) {
      folder.failed = String(e);
      then();
      return;
    }
    IDBFS.getDB(FOLDER, function (err, db) {
      if (err) {
        folder.failed = String(err);
        then();
        return;
      }
      var transaction;
      try {
        transaction = db.transaction([STORE], "readwrite");
      } catch (e) {
        folder.failed = String(e);
        then();
        return;
      }
      var store = transaction.objectStore(STORE);
      var keys = store.getAllKeys();
      keys.onsuccess = function () {
        keys.result.forEach(function (path) {
          if (!(path in entries)) store.delete(path);
        });
        Object.keys(entries).forEach(function (path) {
          store.put(entries[path], path);
        });
      };
      transaction.oncomplete = function () {
        folder.writes += 1;
        then();
      };
      transaction.onabort = transaction.onerror = function () {
        folder.failed = String(transaction.error);
        then();
      };
    });
  }

  function next() {
    if (writing) {
      wanted = true;
      return;
    }
    writing = true;
    wanted = false;
    // After the handler that made the change, between two of the program's.
    setTimeout(function () {
      write(function () {
        writing = false;
        if (wanted) next();
      });
    }, 0);
  }

  // Whether nothing is being written or waits to be.
  folder.idle = function () {
    return !writing && !wanted;
  };

  // A change below the data folder is complete.
  folder.flushed = function (path) {
    if (path === FOLDER || path.indexOf(FOLDER + "/") === 0 || path[0] !== "/") next();
  };

  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    addRunDependency("brelovka-data-folder");
    FS.syncfs(true, function (err) {
      if (err) folder.failed = String(err);
      removeRunDependency("brelovka-data-folder");
    });
    // The last write as the page goes: a transaction that the browser ends
    // before it is through leaves the one before.
    addEventListener("pagehide", function () {
      write(function () {});
    });
  });
  Module.brelovkaDataFolder = folder;
  return folder;
})();
