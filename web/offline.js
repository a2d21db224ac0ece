// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the service worker (sw.js): it is registered on the
// first visit, and a newer build it has fetched takes over only while no
// game is running in this page, that is while the start button shows. The
// page then reloads at once, so it never runs on files of two builds.
const startButton = document.getElementById('start');

function whenIdle(then) {
  if (!startButton.hidden) {
    then();
    return;
  }
  const watch = new MutationObserver(() => {
    if (startButton.hidden) return;
    watch.disconnect();
    then();
  });
  watch.observe(startButton, { attributes: true, attributeFilter: ['hidden'] });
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
  register().catch((error) => console.warn(`Velmor will not play offline: ${error}`));
}
