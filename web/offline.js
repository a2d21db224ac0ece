// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the service worker (sw.js): it is registered on the
// first visit, and a newer build it has fetched takes over only while no
// program runs in this page: before the start, after the end, or at once
// when this build's page or module failed to load. The page then reloads,
// so it never runs on files of two builds.
import { word } from './words.js';

// The page's object, or null when the page itself failed to load; it comes
// in by an import of its own, so that this module works without it.
const page = import('./page.js').then(({ velmor }) => velmor, () => null);

async function whenIdle(then) {
  const velmor = await page;
  if (!velmor || !velmor.running) {
    then();
    return;
  }
  console.info(word('updateWaiting'));
  velmor.addEventListener('ended', () => then(), { once: true });
}

async function register() {
  const registration = await navigator.serviceWorker.register('sw.js');
  // The first build comes in by itself; a later one replaces a worker that
  // has the page, and the page reloads on it.
  let controlled = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (controlled) window.location.reload();
    controlled = true;
  });
  const offerTakeOver = (worker) => {
    if (registration.active && registration.active !== worker) whenIdle(() => worker.postMessage('take over'));
  };
  const watchInstall = (worker) => {
    if (worker.state === 'installed') {
      offerTakeOver(worker);
      return;
    }
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') offerTakeOver(worker);
    });
  };
  if (registration.waiting) offerTakeOver(registration.waiting);
  if (registration.installing) watchInstall(registration.installing);
  registration.addEventListener('updatefound', () => watchInstall(registration.installing));
}

if ('serviceWorker' in navigator) {
  register().catch((error) => console.warn(word('offlineFailed', error)));
}
