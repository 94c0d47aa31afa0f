// Keeps the game on the phone for playing offline: registers the worker (sw.js) that caches the
// whole site, once the page has loaded so that it never slows the game's own start.
'use strict';
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed' && navigator.serviceWorker.controller)
            console.log('bikerace page: a new version of the game is downloaded; it opens at the next visit');
        });
      });
    }, (e) => console.warn('bikerace page: the game cannot be kept for playing offline here (' + (e.message || e) + ')'));
  });
}
