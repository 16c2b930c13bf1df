// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons for a touch screen, beside the picture (under it when the screen
// stands upright), never over it: each a <button> whose data-key is the
// KeyboardEvent.key of the key it stands for, pressed and released as that
// key is, so that a held button is a held key to the game; any number of
// fingers at once, each button counting its own. The full-screen button is
// Alt+Enter. They appear when the page is first touched, or at once on a
// device whose primary pointer is coarse; a keyboard player never sees them.
"use strict";

var BrelovkaTouch = (function () {
  // KeyboardEvent.key: [KeyboardEvent.code, keyCode], as a keyboard gives
  // them (the game's SDL reads the code for the key, the keyCode for its
  // symbol).
  var KEYS = {
    ArrowLeft: ["ArrowLeft", 37],
    ArrowRight: ["ArrowRight", 39],
    ArrowUp: ["ArrowUp", 38],
    Enter: ["Enter", 13],
    Escape: ["Escape", 27],
    " ": ["Space", 32],
    Alt: ["AltLeft", 18],
  };
  var NAMES = {
    cs: { left: "Doleva", right: "Doprava", fire: "Střela", space: "Mezera", full: "Celá obrazovka" },
    en: { left: "Left", right: "Right", fire: "Fire", space: "Space", full: "Full screen" },
  };
  // [group, data-key, label, name] of each button, in the order shown.
  var BUTTONS = [
    ["left", "Escape", "Esc", null],
    ["left", "Enter", "Enter", null],
    ["left", "ArrowLeft", "\u2190", "left"],
    ["left", "ArrowRight", "\u2192", "right"],
    ["right", "Alt+Enter", "Alt\nEnter", "full"],
    ["right", " ", "\u2423", "space"],
    ["right", "ArrowUp", "\u2191", "fire"],
  ];

  var touch = { shown: false };

  function send(type, key, alt) {
    var event = new KeyboardEvent(type, {
      key: key,
      code: KEYS[key][0],
      altKey: !!alt,
      bubbles: true,
      cancelable: true,
    });
    Object.defineProperty(event, "keyCode", { value: KEYS[key][1] });
    Object.defineProperty(event, "which", { value: KEYS[key][1] });
    (document.activeElement || document.body).dispatchEvent(event);
  }

  // The fingers on each key; the key is down while there is one.
  var held = {};

  function down(key) {
    held[key] = (held[key] || 0) + 1;
    if (held[key] === 1) send("keydown", key);
  }

  function up(key) {
    if (!held[key]) return;
    held[key] -= 1;
    if (held[key] === 0) send("keyup", key);
  }

  // Alt+Enter as a press and release, on the release of the button: the
  // browser lets a page go full screen only in answer to one.
  function altEnter() {
    send("keydown", "Alt", true);
    send("keydown", "Enter", true);
    send("keyup", "Enter", true);
    send("keyup", "Alt", false);
  }

  function make(language) {
    var names = NAMES[language] || NAMES.en;
    var groups = {};
    ["left", "right"].forEach(function (side) {
      var group = document.createElement("div");
      group.id = "touch-" + side;
      group.className = "touch-keys";
      group.hidden = true;
      document.body.appendChild(group);
      groups[side] = group;
    });
    BUTTONS.forEach(function (b) {
      var button = document.createElement("button");
      button.type = "button";
      button.tabIndex = -1;
      var key = b[1];
      if (key === "Alt+Enter") {
        button.dataset.key = "Enter";
        button.dataset.alt = "";
        button.id = "touch-fullscreen";
      } else button.dataset.key = key;
      button.textContent = b[2];
      if (b[3]) button.setAttribute("aria-label", names[b[3]]);
      groups[b[0]].appendChild(button);
      var fingers = {};
      button.addEventListener("pointerdown", function (event) {
        event.preventDefault();
        fingers[event.pointerId] = true;
        button.setPointerCapture(event.pointerId);
        button.classList.add("held");
        if (key !== "Alt+Enter") down(key);
      });
      var release = function (event) {
        if (!fingers[event.pointerId]) return;
        delete fingers[event.pointerId];
        if (!Object.keys(fingers).length) button.classList.remove("held");
        if (key === "Alt+Enter") {
          if (event.type === "pointerup") altEnter();
        } else up(key);
      };
      button.addEventListener("pointerup", release);
      button.addEventListener("pointercancel", release);
      button.addEventListener("lostpointercapture", release);
      button.addEventListener("contextmenu", function (event) {
        event.preventDefault();
      });
    });
    // No scrolling, zooming or mouse events of the fingers on the buttons.
    Object.keys(groups).forEach(function (side) {
      groups[side].addEventListener(
        "touchstart",
        function (event) {
          event.preventDefault();
        },
        { passive: false }
      );
    });
    return groups;
  }

  // Puts the buttons beside the picture, and the picture fitted anew into
  // what is left of the page.
  touch.show = function () {
    if (touch.shown) return;
    touch.shown = true;
    document.documentElement.classList.add("touch");
    ["left", "right"].forEach(function (side) {
      document.getElementById("touch-" + side).hidden = false;
    });
    window.dispatchEvent(new Event("resize"));
  };

  touch.start = function (language) {
    make(language);
    if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) touch.show();
    else
      window.addEventListener(
        "touchstart",
        function () {
          touch.show();
        },
        { capture: true, passive: true, once: true }
      );
    // A tap on the picture is no click, no scroll and no zoom.
    var canvas = document.getElementById("canvas");
    if (canvas)
      canvas.addEventListener(
        "touchstart",
        function (event) {
          event.preventDefault();
        },
        { passive: false }
      );
  };

  return touch;
})();
