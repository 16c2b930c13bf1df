// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder of the page's game in IndexedDB (put in front of the
// program by the build: it sees emscripten's FS and IDBFS). Before main the
// folder is mounted and filled from IndexedDB; after each completed change
// (DataFolderWeb.cpp's FolderFlushed) and once more as the page goes, what
// changed since the last write is written through in ONE IndexedDB
// transaction, which either happens whole or not at all: the entries that are
// new or differ, and the deletion of those that this page removed. What
// another page of the site wrote meanwhile (cistomat.html's top list) stays
// as it wrote it; that page tells the others over a BroadcastChannel, and each
// loads the files named, between two of its program's handlers, unless it has
// changed them itself since its last write. A snapshot is taken between two of the
// program's handlers, where every file is whole and the saved game's three
// files are all old or all new: IndexedDB holds nothing else. One write at a
// time: a change meanwhile asks for another once it has ended.
var BrelovkaDataFolder = (function () {
  var FOLDER = "/brelovka";
  var STORE = "FILE_DATA"; // IDBFS's own layout: one record a path
  var CHANNEL = "brelovka data folder";
  var writing = false;
  var wanted = false;
  var written = {}; // the folder as IndexedDB had it after this page's last write (or the load)
  var channel = typeof BroadcastChannel == "function" ? new BroadcastChannel(CHANNEL) : null;
  var folder = {
    writes: 0, // transactions completed
    failed: "", // the last failure, for the tests and the console
    loads: 0, // files loaded that another page wrote
    onfailure: null, // a page's function(text) told of each write that failed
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

  function sameBytes(a, b) {
    if (!a || !b) return a === b;
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // Whether two entries of IDBFS are the same folder or file.
  function same(a, b) {
    return !!a && !!b && a.mode === b.mode && +a.timestamp === +b.timestamp && sameBytes(a.contents, b.contents);
  }

  // Loads the files that another page wrote (`paths`) from IndexedDB into the
  // folder, each unless this page changed it since its last write (its own
  // change then comes after the other's, as on a disk).
  function load(paths) {
    IDBFS.getDB(FOLDER, function (err, db) {
      if (err) return;
      var store = db.transaction([STORE], "readonly").objectStore(STORE);
      paths.forEach(function (path) {
        var got = store.get(path);
        got.onsuccess = function () {
          var entry = got.result;
          if (!entry || !entry.contents || !(path in written)) return;
          var now = snapshot()[path];
          if (!same(now, written[path])) return;
          entry.contents = new Uint8Array(entry.contents);
          IDBFS.storeLocalEntry(path, entry, function (err) {
            if (err) folder.failed = String(err);
            else written[path] = snapshot()[path];
            folder.loads += 1;
          });
        };
      });
    });
  }

  // Writes what changed; then() once it is through or has failed (the
  // failure also goes to folder.onfailure, when a page set one).
  function write(then) {
    var ended = false;
    function end(error) {
      if (ended) return;
      ended = true;
      if (error !== undefined) {
        folder.failed = String(error);
        if (folder.onfailure) folder.onfailure(folder.failed);
      }
      then();
    }
    var entries;
    try {
      entries = snapshot();
    } catch (e) {
      end(e);
      return;
    }
    IDBFS.getDB(FOLDER, function (err, db) {
      if (err) {
        end(err);
        return;
      }
      var transaction;
      try {
        transaction = db.transaction([STORE], "readwrite");
      } catch (e) {
        end(e);
        return;
      }
      var store = transaction.objectStore(STORE);
      var changed = [];
      Object.keys(written).forEach(function (path) {
        if (!(path in entries)) store.delete(path);
      });
      Object.keys(entries).forEach(function (path) {
        if (same(entries[path], written[path])) return;
        store.put(entries[path], path);
        changed.push(path);
      });
      transaction.oncomplete = function () {
        written = entries;
        folder.writes += 1;
        if (channel && changed.length) channel.postMessage({ changed: changed });
        end();
      };
      transaction.onabort = transaction.onerror = function () {
        end(transaction.error);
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
      else written = snapshot();
      removeRunDependency("brelovka-data-folder");
    });
    if (channel)
      channel.onmessage = function (event) {
        if (event.data && Array.isArray(event.data.changed)) load(event.data.changed);
      };
    // The last write as the page goes: a transaction that the browser ends
    // before it is through leaves the one before.
    addEventListener("pagehide", function () {
      write(function () {});
    });
  });
  Module.brelovkaDataFolder = folder;
  return folder;
})();
