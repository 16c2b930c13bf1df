// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: the picture fitted to the page, the full
// screen, the keys kept from scrolling it, the error box as a dialog in the page, the data folder's
// lock, and the page that says the game has ended. The game's program (its
// web seams) calls BrelovkaPage; what the page shows is said in the player's
// language, chosen as the game chooses it.
"use strict";

var BrelovkaPage = (function () {
  var TEXTS = {
    cs: {
      ended: "Hra skončila.",
      again: "Hrát znovu",
      failed: "Hru se nepodařilo spustit.",
      // the runtime catalogue's words (po/runtime/cs.po) with the error box's full stop
      alreadyRuns: "Brelovka už v této složce běží.",
    },
    en: {
      ended: "The game has ended.",
      again: "Play again",
      failed: "The game could not be started.",
      alreadyRuns: "Brelovka already runs in this folder.",
    },
  };

  // ?lang=cs or ?lang=en first, as --lang; else the browser's first language:
  // Czech for Czech, English for anything else.
  function language() {
    var asked = new URLSearchParams(location.search).get("lang");
    if (asked === "cs" || asked === "en") return asked;
    var first = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    return /^cs(-|$)/i.test(first) ? "cs" : "en";
  }

  var page = {
    language: language(),
    // loading, running, ended or failed: what the page is doing now, also
    // on the root element's data-brelovka (tests wait for it).
    state: "",
    // Frames the game has presented, and when the first was (ms since the
    // page's start); a list set to [] collects when each comes after.
    frames: 0,
    firstFrameAt: null,
    frameTimes: null,
    // Whether this page holds the data folder's lock.
    holdsLock: false,
    // What the page's other parts do with the program's Module before the
    // program loads (its arguments, say).
    beforeStart: [],
  };
  var texts = TEXTS[page.language];

  function element(id) {
    return document.getElementById(id);
  }

  function setState(state) {
    page.state = state;
    document.documentElement.dataset.brelovka = state;
  }

  // ------------------------------------------------------------ the picture

  // The largest size of the game's proportions that the page holds, in
  // device pixels, so that a whole multiple is exactly one.
  function fit() {
    var stage = element("stage");
    var canvas = element("canvas");
    var ratio = window.devicePixelRatio || 1;
    var scale = Math.min((stage.clientWidth * ratio) / 640, (stage.clientHeight * ratio) / 480);
    canvas.style.width = (640 * scale) / ratio + "px";
    canvas.style.height = (480 * scale) / ratio + "px";
  }

  // ------------------------------------------------------------ the full screen

  // The whole page goes full screen, so that the picture keeps being fitted
  // into it as into the page. The game asks on a key press of the player's
  // (Alt+Enter, the options' entry), while the browser still counts the press
  // as the player's; a request without one (a start with the full-screen
  // setting on) waits for the player's next key or touch. Leaving it the
  // browser's way (Esc) or a refusal tells the game (takeLeftFullScreen).
  var wanted = false;
  var waiting = false;
  var left = false;

  function request() {
    waiting = false;
    var root = document.documentElement;
    if (!wanted || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen().catch(function () {
      if (wanted && !document.fullscreenElement) leave();
    });
  }

  function leave() {
    wanted = false;
    waiting = false;
    left = true;
  }

  function onGesture() {
    if (waiting) request();
  }

  page.fullScreen = function (on) {
    wanted = on;
    if (!on) {
      waiting = false;
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      return;
    }
    if (!document.fullscreenEnabled) leave();
    else if (!navigator.userActivation || navigator.userActivation.isActive) request();
    else waiting = true;
  };
  // Whether the page is full screen or about to be.
  page.fullScreenWanted = function () {
    return wanted;
  };
  // Whether the page has left the full screen without the game asking,
  // since the last call.
  page.takeLeftFullScreen = function () {
    var was = left;
    left = false;
    return was;
  };

  function onFullScreenChange() {
    if (!document.fullscreenElement && wanted && !waiting) leave();
  }

  // ------------------------------------------------------------ the keys

  // Keys that a page scrolls with or moves the focus with: the game's own.
  var GAME_KEYS = {
    ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, " ": 1, Spacebar: 1, Enter: 1,
    PageUp: 1, PageDown: 1, Home: 1, End: 1, Tab: 1,
  };

  function onKey(event) {
    if (boxes.length) {
      // The box is modal: its keys are its own, and none reaches the game.
      event.preventDefault();
      event.stopImmediatePropagation();
      if (event.type === "keydown" && (event.key === "Enter" || event.key === " " || event.key === "Escape"))
        closeBox();
      return;
    }
    if (page.state !== "running" && page.state !== "loading") return; // the page's own buttons
    if (GAME_KEYS[event.key] && !event.ctrlKey && !event.metaKey) event.preventDefault();
  }

  // ------------------------------------------------------------ the error box

  // The boxes asked for, the one shown first; a box asked for while one is
  // shown comes after it.
  var boxes = [];

  function showBox() {
    var box = element("box");
    element("box-caption").textContent = boxes[0].caption;
    element("box-text").textContent = boxes[0].text;
    if (!box.open) box.showModal();
    element("box-ok").focus();
  }

  function closeBox() {
    if (!boxes.length) return;
    boxes.shift();
    if (boxes.length) {
      showBox();
      return;
    }
    element("box").close();
    if (page.state === "running") element("canvas").focus();
    if (page.state === "ended") element("again").focus();
  }

  // Shows a modal error box with the caption, the text and an OK button.
  page.errorBox = function (caption, text) {
    boxes.push({ caption: String(caption), text: String(text) });
    if (boxes.length === 1) showBox();
  };
  // Lets the box's OK button and Esc close it (a page of the site that shows
  // boxes calls it once).
  page.useBox = function () {
    element("box-ok").addEventListener("click", closeBox);
    element("box").addEventListener("cancel", function (event) {
      event.preventDefault();
      closeBox();
    });
  };
  // Whether an error box is still shown (the game holds its loop meanwhile).
  page.errorBoxOpen = function () {
    return boxes.length > 0;
  };

  // ------------------------------------------------------------ the game

  // Called by the game after each frame it has presented.
  page.presented = function () {
    var now = performance.now();
    if (page.firstFrameAt === null) page.firstFrameAt = now;
    if (page.frameTimes) page.frameTimes.push(now);
    page.frames += 1;
  };

  // The game has ended: the page says so, with a way to start it again, and
  // lets go of the data folder (its last change is on its way to IndexedDB).
  page.ended = function () {
    if (page.state === "ended") return;
    setState("ended");
    (function release() {
      var folder = window.Module && Module.brelovkaDataFolder;
      if (folder && !folder.idle()) setTimeout(release, 20);
      else if (letGo) letGo();
    })();
    element("stage").hidden = true;
    element("ended-text").textContent = texts.ended;
    var again = element("again");
    again.textContent = texts.again;
    element("ended").hidden = false;
    if (!boxes.length) again.focus();
  };

  function failed(what) {
    if (page.state === "ended" || page.state === "failed") return;
    setState("failed");
    element("stage").hidden = true;
    var notice = element("notice");
    notice.textContent = texts.failed + (what ? " (" + what + ")" : "");
    notice.hidden = false;
  }
  page.failed = failed;

  // One copy of the game per data folder: the page's IndexedDB on this site.
  // The lock is held for as long as the game runs. A page that cannot have
  // it says so as the desktop's second copy does, and never starts the game,
  // so that it changes no file.
  var LOCK = "brelovka data folder";
  var letGo = null;

  function withLock(then) {
    if (!navigator.locks) {
      // No Web Locks (an address that is neither https nor localhost): the
      // page is then taken to be the only one.
      page.holdsLock = true;
      then();
      return;
    }
    navigator.locks
      .request(LOCK, { ifAvailable: true }, function (lock) {
        page.holdsLock = lock !== null;
        if (!lock) {
          page.errorBox("Brelovka", texts.alreadyRuns);
          page.ended();
          return null;
        }
        then();
        return new Promise(function (resolve) {
          letGo = resolve;
        });
      })
      .catch(function (e) {
        failed(String(e));
      });
  }

  // Starts the page: fits the picture, then loads the game's program once the
  // lock is settled.
  page.start = function (script) {
    document.documentElement.lang = page.language;
    setState("loading");
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("keyup", onKey, true);
    window.addEventListener("keypress", onKey, true);
    window.addEventListener("resize", fit);
    document.addEventListener("fullscreenchange", onFullScreenChange);
    window.addEventListener("keydown", onGesture);
    window.addEventListener("pointerup", onGesture);
    page.useBox();
    element("again").addEventListener("click", function () {
      location.reload();
    });
    fit();
    var canvas = element("canvas");
    canvas.addEventListener("contextmenu", function (event) {
      event.preventDefault();
    });
    window.Module = {
      canvas: canvas,
      print: function (line) {
        console.log(line);
      },
      printErr: function (line) {
        console.warn(line);
      },
      onRuntimeInitialized: function () {
        setState("running");
        canvas.focus();
      },
      onAbort: function (what) {
        failed(String(what));
      },
    };
    page.beforeStart.forEach(function (prepare) {
      prepare(window.Module);
    });
    // A new version of the site taken first, while nothing has started.
    var ready = window.BrelovkaOffline ? BrelovkaOffline.ready : function (go) { go(); };
    ready(function () {
      withLock(loadProgram);
    });
    function loadProgram() {
      var tag = document.createElement("script");
      tag.src = script;
      tag.onerror = function () {
        failed(script);
      };
      document.body.appendChild(tag);
    }
  };

  return page;
})();
