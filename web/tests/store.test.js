// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's store of saved games: the saves that earlier editions of the
// page kept are there for this one; every tab lists and loads what the
// store holds now, whichever tab kept it; and the open panel lists the files
// of one moment while the game deletes one of its own.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  at, longWait, openSession, reachMainMenu, showsGameScreen, showsMainMenu, startNewGame, useSession,
} from './harness.js';

const session = useSession();

async function save(game, name) {
  await game.press('s');
  await game.waitForScreen((s) => at(s, 13, 1, 30) === 'В него будет сохранена игра : ', 'the save dialog');
  await game.type(name);
  await game.press('Enter');
  await game.waitForScreen(showsMainMenu, 'the menu after the save');
}

// Loads `name` from the menu and returns the game screen it shows.
async function load(game, name) {
  await game.press('l');
  await game.waitForScreen((s) => at(s, 13, 1, 15) === 'для загрузки : ', 'the load dialog');
  await game.type(name);
  await game.press('Enter');
  return game.waitForScreen(showsGameScreen, `the game loaded from ${name}`);
}

async function openPanel(game) {
  await game.page.click('#saves summary');
  await game.page.waitForSelector('#saves .saves-body', { visible: true });
}

const listed = (game) => game.page.$$eval('#saves tbody tr', (rows) => rows.map((row) => row.dataset.name ?? ''));

async function waitForListing(game, check, what) {
  const giveUp = Date.now() + longWait;
  for (;;) {
    const names = await listed(game);
    if (check(names)) return names;
    if (Date.now() > giveUp) assert.fail(`${what}: the panel lists ${JSON.stringify(names)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// In a page of the site's origin: keeps `files` ([path, millis, bytes]) as the
// page kept them before it had a store module of its own, through
// emscripten's IDBFS: its database of the game's folder, at IDBFS's version,
// with its index, and each file as IDBFS's record.
function keepAsEarlierPages(files) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('/velmor', 21);
    request.onupgradeneeded = () => {
      request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      for (const [path, millis, bytes] of files) {
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(millis), mode: 33206, contents: new Uint8Array(bytes) }, path);
      }
      tx.oncomplete = () => {
        db.close();
        resolve();
      };
      tx.onabort = () => reject(tx.error);
    };
  });
}

test('the saved games that earlier editions of the page kept are listed and load', async () => {
  // A game with one bag of potatoes bought (6 in store), saved here.
  const maker = await session.newPage();
  await maker.start();
  await reachMainMenu(maker);
  await startNewGame(maker);
  await maker.press('e');
  await maker.waitForScreen((s) => at(s, 11, 2, 3) === ' 6 ', 'the bag bought');
  await maker.press('Escape');
  await maker.waitForScreen(showsMainMenu, 'the menu');
  await save(maker, 'bought');
  const bytes = await maker.readFile('BOUGHT.SAV');
  await maker.page.close();

  // A browser whose store an earlier page left, before this page's first visit.
  const earlier = await openSession();
  try {
    const seeding = await earlier.browser.newPage();
    await seeding.goto(`${earlier.address}no-page-here`);
    const kept = Date.UTC(2025, 11, 31, 23, 59);
    await seeding.evaluate(keepAsEarlierPages, [['/velmor/OLD.SAV', kept, bytes]]);
    await seeding.close();

    const game = await earlier.newPage();
    assert.deepEqual(await game.listFiles(), ['OLD.SAV']);
    assert.deepEqual(await game.readFile('OLD.SAV'), bytes);
    await openPanel(game);
    const date = await game.page.waitForSelector('#saves tr[data-name="OLD.SAV"] .date');
    assert.equal(await date.evaluate((cell) => cell.textContent), '2025-12-31 23:59');
    await game.start();
    await reachMainMenu(game);
    const loaded = await load(game, 'old');
    assert.equal(at(loaded, 11, 2, 3), ' 6 ', 'the potatoes of the saved game');
    assert.deepEqual(game.errors, []);
  } finally {
    await earlier.close();
  }
});

test('what one tab saves, another tab lists and loads; what one deletes, the other no longer lists', async () => {
  const second = await session.newPage();
  await second.start();
  await reachMainMenu(second);
  await openPanel(second);
  assert.ok(!(await listed(second)).includes('FROMA.SAV'));

  const first = await session.newPage();
  await first.start();
  await reachMainMenu(first);
  await startNewGame(first);
  await first.press('Escape');
  await first.waitForScreen(showsMainMenu, 'the menu');
  await save(first, 'froma');

  await second.page.bringToFront();
  await waitForListing(second, (names) => names.includes('FROMA.SAV'), 'the other tab\'s save');
  assert.ok((await load(second, 'froma')).text[1].includes('Год 1'));

  await first.page.evaluate(() => window.velmor.files.remove('FROMA.SAV'));
  await waitForListing(second, (names) => !names.includes('FROMA.SAV'), 'the file the other tab deleted');
  assert.deepEqual([...first.errors, ...second.errors], []);
});

test('the open panel lists the files of one moment while the game deletes one of them', async () => {
  const game = await session.newPage();
  await openPanel(game);
  // As the weekly step does with its scratch file: written, and deleted
  // right after its keep, while the panel reads the store for the keep.
  await game.page.evaluate(async () => {
    const { files } = window.velmor;
    let removed = null;
    window.velmor.addEventListener('files', () => {
      removed = files.remove('SCRATCH.TMP');
    }, { once: true });
    await files.write('SCRATCH.TMP', new Uint8Array([32, 13, 10]));
    await removed;
  });
  await waitForListing(game, (names) => !names.includes('SCRATCH.TMP'), 'the deleted file');
  assert.deepEqual(game.errors.map(String), []);
});
