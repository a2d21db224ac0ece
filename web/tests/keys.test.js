// SPDX-License-Identifier: GPL-3.0-or-later
// Sound and keys beyond the keyboard: the sound switch (silent at once, no
// tone kept for later, remembered); the screen reader switch, whose
// accessibility tree holds the screen's rows (remembered too); and a phone
// held sideways, touch only, that plays a trade and the guide through the
// row of key buttons, with the 80x25 terminal fitted to its width.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { longWait, openSession, reachMainMenu, screenText, showsMainMenu, startNewGame } from './harness.js';

const at = (screen, row, column, length) => screen.text[row - 1].slice(column - 1, column - 1 + length);

let session;
before(async () => {
  session = await openSession();
});
after(async () => {
  await session.close();
});

const switchOn = (page, id) => page.$eval(`#${id}`, (box) => box.checked);

test('sound off silences the tone sounding at once, plays none later, and is remembered', async () => {
  const game = await session.newPage();
  const page = game.page;
  assert.equal(await switchOn(page, 'sound-switch'), true);
  // The switch is turned off within the task that starts the first tone.
  await page.evaluate(() => {
    const push = window.recordedTones.push;
    window.recordedTones.push = function (record) {
      window.recordedTones.push = push;
      const count = push.call(this, record);
      queueMicrotask(() => document.getElementById('sound-switch').click());
      return count;
    };
  });
  await game.start();
  await reachMainMenu(game);
  let tones = await game.tones();
  assert.equal(tones.length, 1, JSON.stringify(tones));
  assert.equal(tones[0].stops, 2, 'stopped at once as well as at its end');
  assert.ok(tones[0].stop - tones[0].start < 5 / 18.2, JSON.stringify(tones[0]));
  assert.equal(await page.evaluate(() => window.velmor.sound.on), false);

  // A treasury too poor for a slave: the error tone, silent; the purchase
  // after it shows that the key was taken.
  await startNewGame(game);
  await game.press('i');
  await game.press('e');
  await game.waitForText(11, 2, ' 6 ');
  assert.equal((await game.tones()).length, 1);

  // Remembered across a visit; on again, only the next tone sounds.
  await game.reload();
  assert.equal(await switchOn(page, 'sound-switch'), false);
  assert.equal(await page.evaluate(() => window.velmor.sound.on), false);
  await game.start();
  await reachMainMenu(game);
  await startNewGame(game);
  await page.click('#sound-switch');
  assert.equal(await page.evaluate(() => localStorage.getItem('velmor.sound')), 'on');
  assert.deepEqual(await game.tones(), []);
  await game.press('i');
  tones = await game.waitForTones(1);
  await game.press('e');
  await game.waitForText(11, 2, ' 6 ');
  tones = await game.tones();
  assert.equal(tones.length, 1, JSON.stringify(tones));
  assert.equal(tones[0].hertz, 500);
});

// The rows of the widget's accessibility tree, as a screen reader gets them.
const readerRows = (page) => page.evaluate(() => [...document.querySelectorAll('.xterm-accessibility-tree > div')]
  .map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd()));

async function waitForReaderRows(game, what) {
  const giveUp = Date.now() + longWait;
  for (;;) {
    const screen = await game.screen();
    const rows = await readerRows(game.page);
    const expected = screen.text.map((row) => row.trimEnd());
    if (JSON.stringify(rows) === JSON.stringify(expected)) return rows;
    if (Date.now() > giveUp) {
      assert.fail(`the accessibility tree does not hold ${what}:\n${rows.join('\n')}\nthe screen:\n${screenText(screen)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

test('the screen reader switch puts the screen\'s rows in the accessibility tree, and is remembered', async () => {
  const game = await session.newPage();
  const page = game.page;
  assert.equal(await switchOn(page, 'reader-switch'), false);
  assert.equal(await page.$('.xterm-accessibility-tree'), null);
  await page.click('#reader-switch');
  await game.reload();
  assert.equal(await switchOn(page, 'reader-switch'), true);
  assert.equal(await page.evaluate(() => window.velmor.term.options.screenReaderMode), true);
  await game.start();
  await reachMainMenu(game);
  const menu = await waitForReaderRows(game, 'the menu');
  assert.ok(menu.some((row) => row.includes('МЕНЮ')));
  await startNewGame(game);
  const rows = await waitForReaderRows(game, 'the game');
  assert.ok(rows.some((row) => row.includes('Содержание одного человека стоит 50 монет в год!')));
  // What the browser hands to assistive technology holds the Russian rows.
  const tree = JSON.stringify(await page.accessibility.snapshot({ interestingOnly: false }));
  assert.ok(tree.includes('Содержание одного человека стоит 50 монет в год!'), 'the browser\'s accessibility tree');
});

test('on a phone held sideways the key buttons play a trade and the guide', async () => {
  const game = await session.newPage();
  const page = game.page;
  assert.equal(await page.$eval('#touch-keys', (row) => getComputedStyle(row).display), 'none',
    'no key row beside a keyboard and mouse');
  await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  await game.ready();
  await page.waitForFunction(() => getComputedStyle(document.getElementById('touch-keys')).display === 'flex',
    { timeout: longWait });
  const labels = await page.$$eval('#touch-keys button', (buttons) => buttons.map((b) => b.dataset.key));
  assert.deepEqual(labels, ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'Esc', 'Enter', '⌫', '1', '2', '3', '4', '5', '6',
    ...'QWERTYASDFGHZXCVBNUMIOLPJK']);

  // The whole 80x25 terminal fits the width, above the key row.
  const fitted = async () => page.evaluate(() => {
    const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const keys = document.getElementById('touch-keys').getBoundingClientRect();
    const term = window.velmor.term;
    return { cols: term.cols, rows: term.rows, left: screen.left, right: screen.right, bottom: screen.bottom,
      keysTop: keys.top, keysBottom: keys.bottom, width: window.innerWidth, height: window.innerHeight };
  });
  const giveUp = Date.now() + longWait;
  let box = await fitted();
  while (!(box.right <= box.width && box.keysBottom <= box.height && box.bottom <= box.keysTop)) {
    if (Date.now() > giveUp) assert.fail(`the terminal does not fit: ${JSON.stringify(box)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
    box = await fitted();
  }
  assert.deepEqual([box.cols, box.rows], [80, 25]);
  assert.ok(box.left >= 0 && box.right - box.left > box.width / 2, JSON.stringify(box));

  const tap = (key) => page.tap(`#touch-keys button[data-key="${key}"]`);
  await page.tap('#start');
  // With no key to cut them short, the intro and the title run their course.
  await game.waitForScreen(showsMainMenu, 'the main menu', 3 * longWait);
  await tap('N');
  await game.waitForScreen((s) => at(s, 13, 2, 5) === ' 100 ' && s.text[1].includes('Год 1'), 'a new game');
  await tap('E');
  await game.waitForText(11, 2, ' 6 ');
  await tap('F1');
  await game.waitForText(10, 6, 'F6');
  await tap('F3');
  await game.waitForScreen((s) => !s.text[9].startsWith('     F6'), 'a topic');
  await tap('Enter');
  await game.waitForText(10, 6, 'F6');
  await tap('Esc');
  await game.waitForScreen((s) => at(s, 11, 2, 3) === ' 6 ' && s.text[21].includes('монет в год'), 'the game again');
  await tap('Y');
  await game.waitForText(11, 2, ' 5 ');

  // A tap on the terminal gives its input the focus, for the system keyboard.
  await page.evaluate(() => document.activeElement.blur());
  await page.tap('#terminal');
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')), true);
  assert.deepEqual(game.errors, []);
});

test('the page\'s controls keep Tab and Space, and reach no key to the game', async () => {
  const game = await session.newPage();
  const page = game.page;
  await page.waitForSelector('#start:not([hidden])');
  await page.focus('#sound-switch');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'reader-switch');
  const was = await switchOn(page, 'reader-switch');
  await page.keyboard.press(' ');
  assert.equal(await switchOn(page, 'reader-switch'), !was);
  await page.keyboard.press(' ');
  assert.equal(await switchOn(page, 'reader-switch'), was);
  // Nothing of it started the game.
  assert.equal(await page.$eval('#start', (button) => button.hidden), false);
  assert.deepEqual(await game.tones(), []);
});
