// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the service worker (worker.js): registers it, and
// before the game starts takes a new version of the site that the server
// has for it, loading the page again from the new version's files. Where
// there are no service workers (plain http on another machine than
// localhost) the page plays from the network as ever.
"use strict";

var BrelovkaOffline = (function () {
  var offline = {
    // what became of the worker: "", "none" (no service workers here),
    // "failed", "installing", "ready" or "updating"
    state: "",
  };

  function set(state) {
    offline.state = state;
    document.documentElement.dataset.brelovkaWorker = state;
  }

  // Waits until `worker` has all its files (installed) or gave up on them
  // (redundant: a file could not be had, the old version stays).
  function installed(worker, then) {
    if (worker.state !== "installing") {
      then();
      return;
    }
    worker.addEventListener("statechange", function changed() {
      if (worker.state === "installing") return;
      worker.removeEventListener("statechange", changed);
      then();
    });
  }

  // Calls start() once the page runs the version it should: at once on the
  // first visit (the worker caches the files beside the game) and with no
  // network; after the server has been asked for a new version otherwise.
  offline.ready = function (start) {
    var started = false;
    function go() {
      if (started) return;
      started = true;
      start();
    }
    if (!("serviceWorker" in navigator)) {
      set("none");
      go();
      return;
    }
    var workers = navigator.serviceWorker;
    workers
      // The worker and its list asked of the server itself at each check,
      // never of the browser's HTTP cache.
      .register("worker.js", { updateViaCache: "none" })
      .then(function (registration) {
        if (!workers.controller) {
          // The first visit: the files are cached meanwhile.
          set("installing");
          go();
          var worker = registration.installing || registration.waiting;
          if (worker)
            installed(worker, function () {
              set(registration.waiting || registration.active ? "ready" : "failed");
            });
          else set("ready");
          return;
        }
        // A server that does not answer (a network that is there but does
        // not carry) does not keep the game waiting long.
        setTimeout(function () {
          if (offline.state !== "updating") go();
        }, 5000);
        var take = function () {
          var waiting = registration.waiting;
          if (!waiting || started) {
            set("ready");
            go();
            return;
          }
          set("updating");
          workers.addEventListener("controllerchange", function () {
            location.reload();
          });
          waiting.postMessage("take over");
        };
        if (registration.waiting) {
          take();
          return;
        }
        registration.update().then(
          function () {
            var worker = registration.installing;
            if (worker) installed(worker, take);
            else take();
          },
          function () {
            // no network: the cached version plays
            set("ready");
            go();
          }
        );
      })
      .catch(function () {
        set("failed");
        go();
      });
  };

  return offline;
})();
