// SPDX-License-Identifier: GPL-3.0-or-later
// The sound switch (silent at once, no tone kept for later, remembered), the
// page's controls worked from the keyboard, and the game's keys kept alive
// wherever a click or Tab leaves the focus.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { at, reachMainMenu, startNewGame, useSession } from './harness.js';

const session = useSession();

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

// What has the focus: a control's id, "terminal" for the widget's input, or
// the summary's text for the saved-games panel.
const focused = (page) => page.evaluate(() => {
  const active = document.activeElement;
  if (active === window.velmor.term.textarea) return 'terminal';
  if (active.tagName === 'SUMMARY') return 'saves';
  return active.id || active.tagName;
});

test('before the start Tab walks every control of the page and starts nothing', async () => {
  const game = await session.newPage();
  const page = game.page;
  await page.waitForSelector('#start:not([hidden])');
  const walked = [await focused(page)];
  for (let i = 0; i < 6; i++) {
    await page.keyboard.press('Tab');
    walked.push(await focused(page));
  }
  // The terminal's hidden input is no stop before the start, and Tab goes
  // round the page's controls, either way.
  assert.deepEqual(walked, ['start', 'saves', 'sound-switch', 'reader-switch', 'language-switch', 'start', 'saves']);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(page), 'language-switch');
  assert.equal(await page.$eval('#start', (button) => button.hidden), false);
  assert.ok((await game.screen()).text.every((row) => row.trim() === ''), 'the program has not started');
  // Enter on Start starts it.
  await page.focus('#start');
  await page.keyboard.press('Enter');
  await game.waitForScreen((s) => s.text.some((row) => row.includes('DAX')), 'the intro');
});

test('in play the page key takes the focus to the page\'s controls, and the page says which key it is', async () => {
  const game = await session.newPage();
  const page = game.page;
  await game.start();
  await reachMainMenu(game);
  await startNewGame(game);
  assert.match(await page.$eval('#status', (status) => status.textContent), /^F9: to the page's controls/);
  assert.equal(await page.evaluate(() => window.velmor.term.textarea.getAttribute('aria-describedby')), 'status');
  // The key itself never reaches the game.
  await page.evaluate(() => {
    window.keyData = [];
    window.velmor.term.onData((data) => window.keyData.push(data));
  });
  assert.equal(await focused(page), 'terminal');
  await page.keyboard.press('F9');
  assert.equal(await focused(page), 'saves');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'sound-switch');
  await page.keyboard.press(' ');
  assert.equal(await page.evaluate(() => window.velmor.sound.on), false);
  assert.equal(await focused(page), 'sound-switch', 'from the keyboard the focus stays');
  assert.deepEqual(await page.evaluate(() => window.keyData), []);
  // Back to the terminal, and the game takes its keys again.
  await page.focus('.velmor-input');
  await game.press('e');
  await game.waitForText(11, 2, ' 6 ');
});

test('in play a click beside the controls, or Tab past the last of them, leaves the keys with the game', async () => {
  const game = await session.newPage();
  const page = game.page;
  await game.start();
  await reachMainMenu(game);
  await startNewGame(game);
  const inTerminal = () => page.evaluate(() => document.getElementById('terminal').contains(document.activeElement));
  // Each way, then a key that buys a bag of potatoes more.
  const ways = [
    ['a click on the status line', () => page.click('#status')],
    ['a click on the margin', async () => {
      const terminal = await page.$eval('#terminal', (box) => box.getBoundingClientRect().toJSON());
      await page.mouse.click(terminal.left / 2, terminal.top + terminal.height / 2);
    }],
    ['Tab past the last control', async () => {
      await page.keyboard.press('F9');
      for (let i = 0; i < 4; i++) await page.keyboard.press('Tab');
    }],
  ];
  let potatoes = 5;
  for (const [what, way] of ways) {
    await way();
    assert.ok(await inTerminal(), what);
    await game.press('e');
    potatoes += 1;
    await game.waitForText(11, 2, ` ${potatoes} `);
  }
});
