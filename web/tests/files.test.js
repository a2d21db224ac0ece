// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games in the browser's store: a save that outlasts a reload and a
// closed tab and loads back into the same game, the files as the page's
// object shows them, and a full store that refuses a save with the terminal
// edition's report while the previous save stays whole.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { at, reachMainMenu, screenText, showsMainMenu, startNewGame, useSession } from './harness.js';

// The first market at the frozen time of day (see tests/e2e/game_session.h).
const potatoes = { stock: 4096, price: 12 };
const text = (bytes) => Buffer.from(bytes).toString('latin1');

const session = useSession();

// From the menu: S, the name, Enter, and the menu again.
async function save(game, name) {
  await game.press('s');
  await game.waitForText(13, 1, 'В него будет сохранена игра : ');
  await game.type(name);
  await game.press('Enter');
}

test('a save outlasts a reload and a closed tab, and loads back into the same game', async () => {
  let game = await session.newPage();
  assert.deepEqual(await game.listFiles(), []);
  await game.start();
  await reachMainMenu(game);
  await startNewGame(game);
  await game.press('e');
  await game.waitForText(11, 2, ' 6 ');
  const saved = await game.screen();
  const day = Number(at(saved, 2, 25, 3));
  await game.press('Escape');
  await game.waitForScreen(showsMainMenu, 'the menu');
  await save(game, 'trip');
  await game.waitForScreen(showsMainMenu, 'the menu after the save');

  // Latin letters reach the store in upper case; the scratch file is gone.
  assert.deepEqual(await game.listFiles(), ['TRIP.SAV']);
  const content = text(await game.readFile('TRIP.SAV'));
  assert.match(content, /^[^\r\n]*\r\n$/);
  const numbers = content.trim().split(/ +/);
  assert.equal(numbers.length, 26, content);
  assert.deepEqual(numbers.slice(0, 11),
    [String(100 - potatoes.price), '10', '10', '10', '105', '5', '6', '0', '0', '1', '1']);
  assert.equal(numbers[11], String(day));
  assert.equal(numbers[20], String(potatoes.stock - 1));

  // The tab closed at once after the save, and the page opened again.
  await game.page.close();
  game = await session.newPage();
  assert.deepEqual(await game.listFiles(), ['TRIP.SAV']);
  assert.equal(text(await game.readFile('TRIP.SAV')), content);
  await game.reload();
  assert.equal(text(await game.readFile('TRIP.SAV')), content);

  await game.start();
  await reachMainMenu(game);
  await startNewGame(game);
  assert.equal(at(await game.screen(), 11, 2, 3), ' 5 ');
  await game.press('Escape');
  await game.waitForScreen(showsMainMenu, 'the menu');
  await game.press('l');
  await game.waitForText(13, 1, 'для загрузки : ');
  await game.type('trip');
  await game.press('Enter');
  // The load's own tick moves on by one day.
  const loaded = await game.waitForScreen((s) => at(s, 11, 2, 3) === ' 6 ' && at(s, 13, 2, 4) === ` ${100 - potatoes.price} `,
    'the loaded game');
  const week = day < 7 ? 1 : 2;
  assert.equal(at(loaded, 2, 17, 3), ` ${week} `, screenText(loaded));
  assert.equal(at(loaded, 2, 25, 3), ` ${day < 7 ? day + 1 : 1} `, screenText(loaded));
});

test('the page\'s object writes a file the game then loads', async () => {
  const game = await session.newPage();
  const values = [777, 10, 10, 10, 105, 5, 5, 0, 0, 3, 9, 2, 0, 0, 12, 5, 7, 151, 33, 4096, 4096, 9947, 7448, 332, 0.5, 0];
  const line = `${values.map((v) => (v < 1 && v > 0 ? ' .5' : ` ${v}`)).join('')}\r\n`;
  await game.writeFile('PLACED.SAV', [...Buffer.from(line, 'latin1')]);
  await game.start();
  await reachMainMenu(game);
  await game.press('l');
  await game.waitForText(13, 1, 'для загрузки : ');
  await game.type('placed');
  await game.press('Enter');
  const loaded = await game.waitForScreen((s) => at(s, 13, 2, 5) === ' 777 ', 'the placed game');
  assert.equal(at(loaded, 2, 6, 3), ' 3 ', screenText(loaded));
  assert.equal(at(loaded, 2, 17, 3), ' 9 ', screenText(loaded));
});

// The report the terminal edition shows for a full disk.
function expectDiskFullReport(report) {
  const row = report.text.findIndex((r) => r.startsWith('Disk full'));
  assert.ok(row >= 0, screenText(report));
  assert.match(report.text[row], /^Disk full in line [0-9]+ of module VELMOR3 {2}at address [0-9A-F]{4}:[0-9A-F]{4} *$/);
  assert.ok(report.text[row + 2].startsWith('Hit any key to return to system'), screenText(report));
}

const showsReport = (s) => s.text.some((row) => row.startsWith('Hit any key to return to system'));

test('a full store refuses a save and the scratch file with the report; the previous save stays', async () => {
  let game = await session.newPage();
  const previous = [...Buffer.from(' 12345 10 10 10 105 5 5 0 0 1 1 1 0 0 12 5 7 151 33 4096 9947 7448 332 1500 .5 0 \r\n', 'latin1')];
  await game.writeFile('GAME.SAV', previous);
  const filesBefore = await game.listFiles();

  game = await session.fillStore();
  assert.deepEqual(await game.readFile('GAME.SAV'), previous);
  await game.start();
  await reachMainMenu(game);
  await save(game, 'game');
  expectDiskFullReport(await game.waitForScreen(showsReport, 'the report'));
  assert.deepEqual(await game.readFile('GAME.SAV'), previous);
  assert.deepEqual(await game.listFiles(), filesBefore, 'no temporary file is left');
  await game.press(' ');
  assert.equal(await game.ended(), 0);

  // Played again: the first day's scratch file cannot be written either.
  await game.page.click('#start');
  await reachMainMenu(game);
  await game.press('n');
  expectDiskFullReport(await game.waitForScreen(showsReport, 'the report'));
  assert.deepEqual(await game.listFiles(), filesBefore, 'no scratch file is left');
  await game.press(' ');
  assert.equal(await game.ended(), 0);

  await session.emptyStore();
  await game.reload();
  assert.deepEqual(await game.readFile('GAME.SAV'), previous);
  assert.deepEqual(await game.listFiles(), filesBefore);
});
