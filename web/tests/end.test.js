// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run: Esc from the menu leaves the last screen standing (on a
// phone dimmed, with no key buttons for a program that has ended) and the
// page offers a new run, which starts from the intro; the break key ends with
// its report; and a game that waits for a key sets no timer at all.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { longWait, newGame, reachMainMenu, screenText, showsMainMenu, startNewGame, useSession } from './harness.js';

const session = useSession();

const status = (game) => game.page.evaluate(() => document.getElementById('status').textContent);
const startOffered = (game) => game.page.evaluate(() => !document.getElementById('start').hidden);

test('Esc from the menu ends the run, the menu stays, and the page starts a new run', async () => {
  const game = await session.newPage();
  await game.start();
  await reachMainMenu(game);
  assert.equal(await startOffered(game), false);
  const menu = await game.screen();
  await game.press('Escape');
  assert.equal(await game.ended(), 0);
  const last = await game.screen();
  assert.deepEqual(last.text, menu.text, 'nothing is cleared at the end');
  assert.deepEqual(last.colours, menu.colours);
  // The cursor is shown below the picture, as the terminal edition leaves it.
  assert.deepEqual(last.cursor, { row: 25, column: 1 });
  assert.match(await status(game), /ended/);
  assert.equal(await startOffered(game), true);

  await game.page.click('#start');
  await game.waitForScreen((s) => s.text.every((row) => row.trim() === '' || row.includes('DAX')),
    'the intro of the new run');
  await reachMainMenu(game);
  await startNewGame(game);
  await game.press('Escape');
  await game.waitForScreen(showsMainMenu, 'the menu');
  await game.press('Escape');
  assert.equal(await game.ended(), 0);
  assert.deepEqual(game.errors, []);
});

test('on a phone the end leaves the last screen dimmed, with no key buttons beside it', async () => {
  const game = await session.newPage();
  await game.page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  await game.ready();
  const shown = () => game.page.evaluate(() => ({
    keys: [...document.querySelectorAll('#touch-keys button')].filter((key) => key.getClientRects().length > 0).length,
    opacity: Number(getComputedStyle(document.getElementById('terminal')).opacity),
  }));
  await game.page.tap('#start');
  await reachMainMenu(game);
  const before = await shown();
  assert.ok(before.keys > 0 && before.opacity === 1, JSON.stringify(before));
  await game.page.tap('#touch-keys button[data-key="Esc"]');
  assert.equal(await game.ended(), 0);
  await game.page.waitForSelector('#start:not([hidden])');
  assert.equal(await status(game), 'The game has ended.');
  const after = await shown();
  assert.equal(after.keys, 0, JSON.stringify(after));
  assert.ok(after.opacity < 1, JSON.stringify(after));
});

test('the break key ends the game with its report and a key', async () => {
  const game = await newGame(session);
  await game.page.keyboard.down('Control');
  await game.page.keyboard.press('c');
  await game.page.keyboard.up('Control');
  const report = await game.waitForScreen(
    (s) => s.text.some((row) => row.startsWith('Hit any key to return to system')), 'the break report');
  assert.ok(report.text.some((row) => row.includes('*Break*')), screenText(report));
  assert.equal(await startOffered(game), false);
  await game.press(' ');
  assert.equal(await game.ended(), 0);
  assert.equal(await startOffered(game), true);
});

test('the break key in the guide ends the guide alone, and the game goes on', async () => {
  const game = await newGame(session);
  await game.press('F1');
  await game.waitForText(10, 6, 'F6');
  await game.page.keyboard.down('Control');
  await game.page.keyboard.press('c');
  await game.page.keyboard.up('Control');
  const report = await game.waitForScreen(
    (s) => s.text.some((row) => row.startsWith('Hit any key to return to system')), 'the guide\'s break report');
  assert.ok(report.text.some((row) => row.includes('*Break*')), screenText(report));
  assert.ok(report.text[0].includes('Энциклопедия  Velmor'), screenText(report));
  await game.press(' ');
  await game.waitForScreen((s) => s.text[1].includes('Год 1') && s.text[12].slice(1, 6) === ' 100 ', 'the game again');
  await game.press('e');
  await game.waitForText(11, 2, ' 6 ');
  assert.equal(await startOffered(game), false);
});

test('waiting for a key at the menu sets no timer', async () => {
  const game = await session.newPage();
  await game.start();
  await reachMainMenu(game);
  // The menu waits for a key alone: once the title's last timer has run,
  // none is left to wake the page, however long the menu stands.
  await game.page.waitForFunction(() => window.pendingPageTimers.size === 0, { timeout: longWait });
  const before = await game.page.evaluate(() => window.pageTimers);
  // While the game plays, it paces its passes with timers.
  await startNewGame(game);
  assert.ok(await game.page.evaluate(() => window.pageTimers) > before);
});
