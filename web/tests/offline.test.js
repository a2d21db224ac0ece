// SPDX-License-Identifier: GPL-3.0-or-later
// The site as an installed app: its manifest and icons; the game loaded
// once, the network gone, the page reloaded and played to the game screen
// from the service worker's cache alone; and a new build that replaces the
// cache only once no game runs in the page, never mixing two builds.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  longWait, openSession, reachMainMenu, showsGameScreen, showsMainMenu, siteDir, sourceDir, startNewGame,
} from './harness.js';

// Waits until the page is under a service worker of the build named `build`
// (any build when null); returns that build's name.
async function waitForWorker(page, build = null) {
  return page.evaluate(async (wanted, timeout) => {
    const giveUp = Date.now() + timeout;
    for (;;) {
      const worker = navigator.serviceWorker.controller;
      if (worker) {
        const name = await new Promise((resolve) => {
          navigator.serviceWorker.addEventListener('message', (event) => resolve(event.data.build), { once: true });
          worker.postMessage('build');
        });
        if (wanted === null || name === wanted) return name;
      }
      if (Date.now() > giveUp) throw new Error(`no worker of build ${wanted}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }, build, longWait);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// A copy of the built site, and its service worker written again over it as
// the build does, after a change.
function copySite() {
  const site = mkdtempSync(join(tmpdir(), 'velmor-site-'));
  cpSync(siteDir, site, { recursive: true });
  rebuild(site);
  return site;
}

function rebuild(site) {
  execFileSync('cmake', [`-DSITE=${site}`, `-DTEMPLATE=${join(sourceDir, 'web', 'sw.js.in')}`,
    '-P', join(sourceDir, 'web', 'make_sw.cmake')]);
  return /const build = '([0-9a-f]+)'/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1];
}

test('the manifest names the game with a black theme, standalone, and icons of the sizes asked for', async () => {
  const session = await openSession();
  try {
    const game = await session.newPage();
    const cdp = await game.page.createCDPSession();
    const { errors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Velmor');
    assert.equal(manifest.short_name, 'Velmor');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.theme_color, '#000000');
    assert.equal(manifest.background_color, '#000000');
    // Each icon draws at the size it claims.
    const sizes = await game.page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      return [icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`];
    })), manifest.icons.filter((icon) => icon.type === 'image/png'));
    assert.deepEqual(sizes, [['192x192', '192x192'], ['512x512', '512x512']]);
  } finally {
    await session.close();
  }
});

test('loaded once, the game starts and plays with the network gone', async () => {
  const session = await openSession();
  try {
    const game = await session.newPage();
    await waitForWorker(game.page);
    await game.page.setOfflineMode(true);
    const responses = [];
    const failures = [];
    game.page.on('response', (response) => responses.push(response));
    game.page.on('requestfailed', (request) => failures.push(request.url()));
    await game.reload();
    assert.deepEqual(failures, []);
    assert.ok(responses.length >= 8, `${responses.length} responses`);
    for (const response of responses) assert.ok(response.fromServiceWorker(), `${response.url()} came from the network`);
    assert.equal(await game.page.evaluate(() => navigator.onLine), false);

    await game.start();
    await reachMainMenu(game);
    await startNewGame(game);
    await game.waitForScreen(showsGameScreen, 'the game screen');
    assert.deepEqual(game.errors, []);
  } finally {
    await session.close();
  }
});

// Sets the date of every file of `folder` `age` milliseconds back.
function backdate(folder, age) {
  const then = new Date(Date.now() - age);
  for (const entry of readdirSync(folder, { recursive: true })) utimesSync(join(folder, entry), then, then);
}

test('a new build takes over once no game runs, and its cache replaces the old one whole', async () => {
  // Served as static hosts serve, with the files' dates, and the first
  // build a day old: the browser keeps its files fresh in the HTTP cache for
  // hours, so the next build's must be fetched past that cache.
  const site = copySite();
  backdate(site, 24 * 3600 * 1000);
  const session = await openSession({ site, lastModified: true });
  try {
    const game = await session.newPage();
    const first = await waitForWorker(game.page);
    assert.deepEqual(await cacheNames(game.page), [`velmor-${first}`]);
    await game.start();
    await reachMainMenu(game);

    // The next build, with one file changed, while the game runs.
    appendFileSync(join(site, 'page.js'), '// the next build\n');
    const second = rebuild(site);
    assert.notEqual(second, first);
    await game.page.evaluate(async (timeout) => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const giveUp = Date.now() + timeout;
      while (!registration.waiting) {
        if (Date.now() > giveUp) throw new Error('the next build never waited');
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      window.sameDocument = true;
    }, longWait);
    // The running game keeps its build and plays on.
    assert.equal(await waitForWorker(game.page), first);
    await game.press('n');
    await game.waitForScreen(showsGameScreen, 'the game screen');
    assert.equal(await game.page.evaluate(() => window.sameDocument), true);

    // The game ends; the page takes the new build and reloads on it.
    const reloaded = game.page.waitForNavigation({ timeout: longWait });
    await game.press('Escape');
    await game.waitForScreen(showsMainMenu, 'the menu');
    await game.press('Escape');
    assert.equal(await game.ended(), 0);
    await reloaded;
    await game.ready();
    assert.equal(await waitForWorker(game.page, second), second);
    assert.deepEqual(await cacheNames(game.page), [`velmor-${second}`]);
    const served = await game.page.evaluate(async () => (await fetch('page.js')).text());
    assert.ok(served.endsWith('// the next build\n'));
    const cached = await game.page.evaluate(async (name) => {
      const cache = await caches.open(name);
      return (await (await cache.match('page.js')).text()).endsWith('// the next build\n');
    }, `velmor-${second}`);
    assert.ok(cached);
  } finally {
    await session.close();
    rmSync(site, { recursive: true, force: true });
  }
});

test('a fixed build replaces one whose module fails to load', async () => {
  const site = copySite();
  const module = readFileSync(join(site, 'velmor.wasm'));
  writeFileSync(join(site, 'velmor.wasm'), 'not a module');
  const broken = rebuild(site);
  const session = await openSession({ site });
  try {
    const game = await session.newPage();
    assert.equal(await waitForWorker(game.page), broken);
    await game.page.waitForFunction(() => !/^Loading/.test(document.getElementById('status').textContent),
      { timeout: longWait });
    assert.equal(await game.page.$eval('#start', (button) => button.hidden), true, 'nothing to start');

    // The fix goes up; the page takes it at once, with no game to wait for.
    writeFileSync(join(site, 'velmor.wasm'), module);
    const fixed = rebuild(site);
    const reloaded = game.page.waitForNavigation({ timeout: longWait });
    await game.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await reloaded;
    await game.ready();
    assert.equal(await waitForWorker(game.page, fixed), fixed);
    await game.page.waitForSelector('#start:not([hidden])', { timeout: longWait });
    await game.start();
    await reachMainMenu(game);
  } finally {
    await session.close();
    rmSync(site, { recursive: true, force: true });
  }
});
