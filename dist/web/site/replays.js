// SPDX-License-Identifier: GPL-3.0-or-later
// Replays as files: a bar above the picture (never over it) with a button to
// download the last game's replay and one for each game of the top five, as
// the bytes the data folder keeps, named as the desktop game names the
// replays that the player exports; and a button to open a replay file (or a
// file dropped on the page), which the game then watches as `--replay FILE`
// does: the file's bytes wait in the tab's session storage while the page
// starts again, and the program is given them at a path outside the data
// folder, so that no file of it changes. The bar comes with the first move
// of a mouse over the page or the first touch (a keyboard player never sees
// it; a tablet's player, who has no mouse, gets it with the touch buttons),
// or when a file is dragged onto the page.
"use strict";

var BrelovkaReplays = (function () {
  var TEXTS = {
    cs: {
      bar: "Záznamy her",
      last: "Poslední hra",
      entry: "%d. místo",
      open: "Otevřít záznam…",
      download: "Stáhnout záznam",
    },
    en: {
      bar: "Replays",
      last: "Last game",
      entry: "Place %d",
      open: "Open a replay…",
      download: "Download the replay",
    },
  };
  // The data folder's replays, as the game keeps them (docs/replay-format.md):
  // replays/last.rpl, and for each entry of toplist.sav (16 bytes each)
  // replays/top-<the entry's bytes in hex>.rpl.
  var DATA = "/brelovka/";
  var TOP_LIST = "toplist.sav";
  var ENTRY_SIZE = 16;
  var LAST = "replays/last.rpl";
  // Where an opened file is put for the program: in memory, no data folder.
  var OPENED = "/opened";
  var PENDING = "brelovka-opened-replay";
  // The game reads no more of a replay than this (1 MiB, and one byte to
  // tell that a file is longer).
  var MOST_READ = 1024 * 1024 + 1;

  var replays = { shown: false };
  var texts = TEXTS.en;
  var buttons = [];

  // A file of the data folder as the running game has it, or null.
  function readData(path) {
    try {
      return typeof FS === "object" ? FS.readFile(DATA + path) : null;
    } catch (e) {
      return null;
    }
  }

  function hex(bytes) {
    var s = "";
    for (var i = 0; i < bytes.length; ++i) s += (bytes[i] < 16 ? "0" : "") + bytes[i].toString(16);
    return s;
  }

  // The replay of place n (1 to 5) as the game names it, or null.
  function entryReplay(n) {
    var list = readData(TOP_LIST);
    if (!list || list.length < n * ENTRY_SIZE) return null;
    return "replays/top-" + hex(list.subarray((n - 1) * ENTRY_SIZE, n * ENTRY_SIZE)) + ".rpl";
  }

  function twoDigits(n) {
    return (n < 10 ? "0" : "") + n;
  }

  // "brelovka-<date>-zak-<the student, 01 to 20>-<score>.rpl" for the bytes
  // of a replay, date as YYYY-MM-DD where the player is; null for bytes that
  // are no finished replay (the desktop copies none of those either).
  replays.exportedName = function (bytes, date) {
    var magic = "BRLREPLY";
    if (bytes.length < 11) return null;
    for (var i = 0; i < magic.length; ++i) if (bytes[i] !== magic.charCodeAt(i)) return null;
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var start = 11 + bytes[10]; // after the game's version
    var end = bytes.length - 20; // the result, last in the file
    if (end < start + 101 || bytes[end] !== 0x45) return null;
    var student = view.getUint16(start + 53, true) + 1;
    var score = view.getInt32(end + 2, true);
    var day = date || new Date();
    var when = day.getFullYear() + "-" + twoDigits(day.getMonth() + 1) + "-" + twoDigits(day.getDate());
    return "brelovka-" + when + "-zak-" + twoDigits(student) + "-" + score + ".rpl";
  };

  function download(path) {
    var bytes = path && readData(path);
    var name = bytes && replays.exportedName(bytes);
    if (!name) return;
    var url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    var link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(url);
    }, 60000);
  }

  // Each button is there only while the game keeps its replay.
  function refresh() {
    buttons.forEach(function (b) {
      var path = b.path();
      var bytes = path && readData(path);
      b.button.disabled = !(bytes && replays.exportedName(bytes));
    });
  }

  // The opened file, for the page's next start.
  function open(file) {
    if (!file) return;
    file
      .slice(0, MOST_READ)
      .arrayBuffer()
      .then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        var text = "";
        for (var i = 0; i < bytes.length; i += 8192)
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        sessionStorage.setItem(PENDING, JSON.stringify({ name: file.name, bytes: btoa(text) }));
        location.reload();
      })
      .catch(function (e) {
        if (window.BrelovkaPage) BrelovkaPage.errorBox("Brelovka", file.name + "\n" + e);
      });
  }

  // A file's name as a name in the folder of opened files.
  function fileName(name) {
    var plain = String(name).replace(/[\/\0]/g, "_");
    return plain && plain !== "." && plain !== ".." ? plain : "replay.rpl";
  }

  // The program's arguments for a file opened before this start, taken once.
  replays.prepare = function (module) {
    var pending = null;
    try {
      pending = JSON.parse(sessionStorage.getItem(PENDING));
      sessionStorage.removeItem(PENDING);
    } catch (e) {
      pending = null;
    }
    if (!pending) return;
    var path = OPENED + "/" + fileName(pending.name);
    var text = atob(pending.bytes);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    module.arguments = ["--replay", path];
    module.preRun = [].concat(module.preRun || [], function () {
      FS.mkdir(OPENED);
      FS.writeFile(path, bytes);
    });
  };

  function show() {
    if (replays.shown) return;
    replays.shown = true;
    refresh();
    document.documentElement.classList.add("replays");
    document.getElementById("replays").hidden = false;
    window.dispatchEvent(new Event("resize"));
  }

  function make() {
    var bar = document.createElement("div");
    bar.id = "replays";
    bar.hidden = true;
    bar.setAttribute("role", "toolbar");
    bar.setAttribute("aria-label", texts.bar);
    var picker = document.createElement("input");
    picker.type = "file";
    picker.id = "replay-file";
    picker.accept = ".rpl";
    picker.hidden = true;
    picker.addEventListener("change", function () {
      open(picker.files[0]);
    });
    bar.appendChild(picker);
    function add(label, action) {
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      // The game keeps the keyboard's focus; a click never takes it.
      button.addEventListener("mousedown", function (event) {
        event.preventDefault();
      });
      button.addEventListener("click", action);
      bar.appendChild(button);
      return button;
    }
    var kept = [[texts.last, function () { return LAST; }]];
    [1, 2, 3, 4, 5].forEach(function (n) {
      kept.push([texts.entry.replace("%d", n), function () { return entryReplay(n); }]);
    });
    kept.forEach(function (k, n) {
      var button = add(k[0], function () {
        download(k[1]());
        refresh();
      });
      button.title = texts.download;
      button.dataset.replay = n === 0 ? "last" : String(n);
      buttons.push({ button: button, path: k[1] });
    });
    add(texts.open, function () {
      picker.click();
    }).id = "replay-open";
    bar.addEventListener("pointerenter", refresh);
    document.body.appendChild(bar);
  }

  // Makes the bar for the page (BrelovkaPage), and gives the program the
  // file opened before this start.
  replays.start = function (page) {
    texts = TEXTS[page.language] || TEXTS.en;
    page.beforeStart.push(replays.prepare);
    make();
    window.addEventListener("pointermove", function (event) {
      if (event.pointerType !== "touch") show();
    });
    if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) show();
    else window.addEventListener("touchstart", show, { capture: true, passive: true, once: true });
    // A file dropped anywhere on the page is opened, never shown by the browser.
    window.addEventListener("dragover", function (event) {
      event.preventDefault();
      show();
    });
    window.addEventListener("drop", function (event) {
      event.preventDefault();
      open(event.dataTransfer && event.dataTransfer.files[0]);
    });
  };

  return replays;
})();
