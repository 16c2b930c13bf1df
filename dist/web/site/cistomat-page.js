// SPDX-License-Identifier: GPL-3.0-or-later
// The page of cistomat (cistomat.html): its window with the two buttons,
// captioned by its program (resetter/mainWeb.cpp) in the player's language.
// The first button has the program write the default top list into the data
// folder, which the page writes through to IndexedDB as one transaction and
// announces to the game's open tabs (common/DataFolderWeb.js); the second
// goes back to the game. The game's one-copy lock is not taken: cistomat
// runs beside the game, as on the desktop.
"use strict";

var CistomatPage = (function () {
  var TEXTS = {
    cs: { notSaved: "Výchozí tabulku se nepodařilo uložit v prohlížeči." },
    en: { notSaved: "The default top list could not be saved in the browser." },
  };
  var cistomat = {
    // loading, ready or failed, also on the root element's data-cistomat
    state: "",
  };

  function element(id) {
    return document.getElementById(id);
  }

  function setState(state) {
    cistomat.state = state;
    document.documentElement.dataset.cistomat = state;
  }

  // Called by the program once it has its texts.
  cistomat.show = function (caption, button1, button2) {
    document.title = caption;
    element("window-caption").textContent = caption;
    element("button1").textContent = button1;
    element("button2").textContent = button2;
    element("window").hidden = false;
    setState("ready");
    // A list written to the folder but not to IndexedDB is not reset.
    Module.brelovkaDataFolder.onfailure = function (why) {
      BrelovkaPage.errorBox(caption, TEXTS[BrelovkaPage.language].notSaved + "\n" + why);
    };
    if (!BrelovkaPage.errorBoxOpen()) element("button1").focus();
  };

  cistomat.start = function (script) {
    document.documentElement.lang = BrelovkaPage.language;
    setState("loading");
    BrelovkaPage.useBox();
    element("button1").addEventListener("click", function () {
      Module._CistomatButton1();
    });
    element("button2").addEventListener("click", function () {
      location.href = "index.html" + location.search;
    });
    window.Module = {
      print: function (line) {
        console.log(line);
      },
      printErr: function (line) {
        console.warn(line);
      },
      onAbort: function (what) {
        setState("failed");
        BrelovkaPage.errorBox("Cistomat", String(what));
      },
    };
    var tag = document.createElement("script");
    tag.src = script;
    tag.onerror = function () {
      setState("failed");
      BrelovkaPage.errorBox("Cistomat", script);
    };
    document.body.appendChild(tag);
  };

  return cistomat;
})();
