// Only in the folder for a web server: the service worker (sw.js beside the page) keeps the page,
// so that it opens again without a network and can be put on the home screen as an app. Browsers
// have service workers only on https:// pages (and on localhost); elsewhere the page simply works
// while it is online.
"use strict";

if ("serviceWorker" in navigator && window.isSecureContext) {
  navigator.serviceWorker.register("sw.js").catch((error) => {
    console.warn("Die Seite wird nicht fuer die Nutzung ohne Netz gespeichert:", error);
  });
}
