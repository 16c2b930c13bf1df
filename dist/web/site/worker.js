// SPDX-License-Identifier: GPL-3.0-or-later
// The site's service worker: every file of the game and of cistomat.html
// cached on the first visit, so that the game starts again with no network.
// The files are kept under the key of the build that listed them
// (site-files.js, made by the build): a new version is a new cache, filled
// whole before it serves anything, and the old one is dropped only once the
// new one serves, so a page never gets a mix of old and new files. The
// player's files (the data folder in IndexedDB) are none of the worker's.
"use strict";

// A site without its list (run from the sources) has no worker and plays
// from the network as ever.
importScripts("site-files.js");

var SITE = self.BRELOVKA_SITE;
var CACHE = "brelovka-" + SITE.key;

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      // From the server itself, not from the browser's HTTP cache, which may
      // still hold files of the version before.
      return cache.addAll(
        SITE.files.map(function (name) {
          return new Request(name, { cache: "reload" });
        })
      );
    })
  );
});

// A page that has not started its game yet asks the new worker to take over
// (offline.js); a running game keeps the worker it started with.
self.addEventListener("message", function (event) {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches
      .keys()
      .then(function (keys) {
        return Promise.all(
          keys
            .filter(function (key) {
              return key.indexOf("brelovka-") === 0 && key !== CACHE;
            })
            .map(function (key) {
              return caches.delete(key);
            })
        );
      })
      .then(function () {
        return self.clients.claim();
      })
  );
});

// The site's folder, with a slash: the address of its index.html.
var SCOPE = new URL("./", self.location).href;

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || request.url.indexOf(SCOPE) !== 0) return;
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      // ?lang=en and the like choose within a page; the page is the same file.
      return cache.match(request, { ignoreSearch: true }).then(function (hit) {
        if (hit) return hit;
        if (request.mode === "navigate" && request.url.split(/[?#]/)[0] === SCOPE)
          return cache.match("index.html").then(function (index) {
            return index || fetch(request);
          });
        return fetch(request);
      });
    })
  );
});
