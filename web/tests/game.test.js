// SPDX-License-Identifier: GPL-3.0-or-later
// Playing in the page: the game frame and the first day's numbers to the cell
// and colour, a short session of trades and the guide on F1 with every topic
// and back (the key scripts tests/scripts/trade.keys and guide.keys, which the
// terminal edition runs too), the error tone, and the browser's own keys kept
// from the browser.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { at, goldenDir, newGame, readGoldenScreens, screenText, useSession } from './harness.js';
import { runKeyScript } from './scripts.js';

const gameFrame = readFileSync(join(goldenDir, 'game_frame.txt'), 'utf8').split('\n').slice(0, 23);
const reminder = 'Содержание одного человека стоит 50 монет в год!';
// The first market at the frozen time of day (see tests/e2e/game_session.h).
const potatoes = { stock: 4096, price: 12 };

const session = useSession();

const number = (value) => ` ${value} `;

// Glyphs and colours of rows 1 to 23: the frame in green, with the reminder
// and every field of the first day over it.
function expectedFirstDay(screen) {
  const text = gameFrame.map((row) => [...row]);
  const colours = gameFrame.map((row) => [...row].map((glyph) => (glyph === ' ' ? '.' : '2')));
  const overlay = (row, column, piece, colour) => {
    [...piece].forEach((glyph, i) => {
      text[row - 1][column - 1 + i] = glyph;
      colours[row - 1][column - 1 + i] = glyph === ' ' ? '.' : colour;
    });
  };
  overlay(22, 30, reminder, 'C');
  const fields = [
    [15, 20, ' 50 %  ', 'E'], [2, 6, ' 1 ', 'E'], [2, 17, ' 1 ', 'E'], [2, 25, at(screen, 2, 25, 3), 'E'],
    [4, 2, ' 10 ', 'A'], [5, 2, ' 10 ', 'A'], [6, 2, ' 0 ', 'A'], [7, 2, ' 0 ', 'A'],
    [8, 2, ' 10 ', '4'], [9, 2, ' 105 ', '4'], [10, 2, ' 10 ', '4'], [11, 2, ' 5 ', '3'],
    [12, 2, ' 5 ', '3'], [13, 2, ' 100 ', 'E'],
  ];
  assert.match(fields[3][2], /^ [1-7] $/);
  for (let row = 4; row <= 8; row++) {
    for (const column of [41, 53]) {
      const value = at(screen, row, column, 7).match(/^ [1-9][0-9]* /);
      assert.ok(value, `row ${row} column ${column}:\n${screenText(screen)}`);
      fields.push([row, column, value[0], 'E']);
    }
  }
  for (const [row, column, piece, colour] of fields) overlay(row, column, piece, colour);
  return { text: text.map((row) => row.join('')), colours: colours.map((row) => row.join('')) };
}

test('a new game shows the frame and the first day\'s numbers in their colours', async () => {
  const game = await newGame(session);
  const screen = await game.screen();
  const expected = expectedFirstDay(screen);
  assert.deepEqual(screen.text.slice(0, 23), expected.text);
  assert.deepEqual(screen.colours.slice(0, 23), expected.colours);
  assert.deepEqual(screen.text.slice(23), [' '.repeat(80), ' '.repeat(80)]);
  assert.equal(at(screen, 4, 41, 6), number(potatoes.stock));
  assert.equal(at(screen, 4, 53, 4), number(potatoes.price));
});

test('a new game and a short session of trades, as in the terminal', async () => {
  const game = await session.newPage();
  // A key the line editor has no use for rings the terminal's bell.
  await game.page.evaluate(() => {
    window.bells = 0;
    window.velmor.term.onBell(() => { window.bells += 1; });
  });
  await runKeyScript(game, 'trade.keys');
  assert.equal(await game.page.evaluate(() => window.bells), 1);
});

test('a purchase the treasury cannot pay sounds the error tone and changes nothing', async () => {
  const game = await newGame(session);
  const before = await game.tones();
  await game.press('i'); // one slave at 151 coins, with 100 in the treasury
  const tones = await game.waitForTones(before.length + 1);
  assert.equal(tones.length, before.length + 1);
  const tone = tones[tones.length - 1];
  assert.equal(tone.type, 'square');
  assert.equal(tone.hertz, 500);
  assert.ok(Math.abs(tone.stop - tone.start - 0.1 / 18.2) < 1e-6, JSON.stringify(tone));
  const screen = await game.screen();
  assert.equal(at(screen, 13, 2, 5), ' 100 ');
  assert.equal(at(screen, 8, 2, 4), ' 10 ');
});

test('F1 opens the guide in the page; every topic and Esc lead back to the game', async () => {
  const shown = await runKeyScript(await session.newPage(), 'guide.keys');
  // The page shows whole updates only: what the guide showed, from its first
  // menu to its last, is the golden walk with nothing between.
  const golden = readGoldenScreens('guide.txt');
  const first = shown.findIndex((s) => s.text.join() === golden[0].text.join());
  assert.ok(first >= 0, 'the guide\'s menu showed');
  const walk = shown.slice(first, first + golden.length);
  for (let i = 0; i < golden.length; i++) {
    assert.deepEqual(walk[i]?.text, golden[i].text, `guide screen ${i + 1}`);
    assert.deepEqual(walk[i]?.colours, golden[i].colours, `guide screen ${i + 1}`);
  }
});

test('the browser\'s own keys stay with the game and the page stays', async () => {
  const game = await newGame(session);
  const page = game.page;
  // Each key event is looked at once its dispatch is over.
  await page.evaluate(() => {
    window.keyEvents = [];
    window.addEventListener('keydown', (event) => window.keyEvents.push(event), { capture: true });
  });
  for (const key of ['F3', 'F5', 'F6', 'Backspace']) await game.press(key);
  await page.keyboard.down('Control');
  await page.keyboard.press('w');
  await page.keyboard.up('Control');
  const kept = await page.evaluate(() => window.keyEvents.filter((event) => event.key !== 'Control')
    .map((event) => [event.key, event.defaultPrevented]));
  assert.deepEqual(kept, [['F3', true], ['F5', true], ['F6', true], ['Backspace', true], ['w', true]]);
  // Still the same game, which ignores those keys.
  await game.press('e');
  await game.waitForText(11, 2, ' 6 ');
  assert.equal(await page.evaluate(() => window.keyEvents !== undefined), true, 'the page was not reloaded');
});
