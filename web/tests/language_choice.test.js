// SPDX-License-Identifier: GPL-3.0-or-later
// The page chooses the game's language: ?lang= in the address, else the
// language switch's remembered choice, else Russian, whatever the browser's
// language; an address's language the game lacks is refused on the status
// line; a choice made while a game runs waits for its next start; the page's
// own words and the title's picture follow a chosen language; and held
// sideways or upright, the phone's control bar keeps every control whole
// with the switch in it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { goldenDir, longWait, openSession, reachMainMenu, screenText } from './harness.js';

const englishFrame = readFileSync(join(goldenDir, 'en', 'game_frame.txt'), 'utf8').split('\n').slice(0, 23);

// Every glyph of the English frame, its labels and box lines, where the game
// screen has it; the day's numbers stand on its blanks.
const showsEnglishFrame = (screen) => englishFrame.every((row, r) => [...row]
  .every((glyph, c) => glyph === ' ' || screen.text[r][c] === glyph));
const menuWord = (screen) => screen.text[16].slice(37, 41);

// What the page says in its own words, and what the switch shows.
const pageWords = (page) => page.evaluate(() => {
  const choice = document.getElementById('language-switch');
  return {
    lang: document.documentElement.lang,
    start: document.getElementById('start').textContent,
    controls: [...document.querySelectorAll('#controls summary, #controls .switch')].map((c) => c.textContent.trim()),
    switchLabel: choice.getAttribute('aria-label'),
    choice: choice.value,
  };
});
const englishWords = {
  lang: 'en', start: 'Start', controls: ['Saved games', 'Sound', 'Screen reader'], switchLabel: 'The game\'s language',
};
const russianWords = {
  lang: 'ru', start: 'Начать', controls: ['Сохранённые игры', 'Звук', 'Чтение с экрана'], switchLabel: 'Язык игры',
};

const statusText = (page) => page.$eval('#status', (status) => status.textContent);

// The title's picture once it has loaded: its file and its alt text.
async function titlePicture(page) {
  await page.waitForFunction(() => {
    const picture = document.getElementById('welcome-picture');
    return picture.complete && picture.naturalWidth > 0;
  }, { timeout: longWait });
  return page.$eval('#welcome-picture', (picture) => [new URL(picture.src).pathname.split('/').pop(), picture.alt]);
}
const englishPicture = ['title-en.png', 'The game\'s title: VELMOR 2 in a red frame, above MENU'];
const russianPicture = ['title.png', 'Заставка игры: VELMOR 2 в красной рамке, под ней МЕНЮ'];

async function offered(game) {
  await game.page.waitForSelector('#start:not([hidden])', { timeout: longWait });
}

// Starts the game as a player does, and waits for its menu.
async function startToMenu(game) {
  await game.page.click('#start');
  const giveUp = Date.now() + longWait;
  for (;;) {
    const screen = await game.screen();
    if (screen.text[0][3] === '╔') break;
    if (Date.now() > giveUp) assert.fail(`the title did not show:\n${screenText(screen)}`);
    await game.press(' ');
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  return game.waitForScreen((s) => ['МЕНЮ', 'MENU'].includes(menuWord(s)), 'the main menu');
}

async function withSession(language, body) {
  const session = await openSession({ language });
  try {
    await body(session);
  } finally {
    await session.close();
  }
}

test('?lang=en plays the game in English, in the English frame, and the page speaks English to a Russian browser',
  async () => withSession('ru-RU', async (session) => {
    const game = await session.newPage({ query: '?lang=en' });
    await offered(game);
    assert.deepEqual(await pageWords(game.page), { ...englishWords, choice: 'en' });
    assert.deepEqual(await titlePicture(game.page), englishPicture);
    assert.equal(await statusText(game.page), 'Press a key or Start to play (with sound).');
    await game.page.click('#reader-switch');
    assert.equal(menuWord(await startToMenu(game)), 'MENU');
    // What a screen reader speaks of the game, it speaks as English.
    assert.deepEqual(await game.page.evaluate(() => [document.getElementById('terminal').lang,
      document.getElementById('reader-live').lang, document.querySelector('#reader-rows [role="listitem"]').lang]),
    ['en', 'en', 'en']);
    await game.press('n');
    await game.waitForScreen(showsEnglishFrame, 'the English game frame');
    // A game in English is in play as one in Russian is, until its menu.
    assert.equal(await game.page.evaluate(() => window.velmor.inPlay), true);
    await game.press('Escape');
    await game.waitForScreen((s) => menuWord(s) === 'MENU', 'the menu');
    await game.page.waitForFunction(() => !window.velmor.inPlay, { timeout: longWait });
    assert.deepEqual(game.errors, []);
  }));

test('the switch, worked from the keyboard, turns the page English at once, and a reload keeps the choice',
  async () => withSession('ru-RU', async (session) => {
    const game = await session.newPage();
    const page = game.page;
    await offered(game);
    assert.deepEqual(await pageWords(page), { ...russianWords, choice: 'ru' });
    assert.deepEqual(await titlePicture(page), russianPicture);
    await page.focus('#language-switch');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.documentElement.lang === 'en', { timeout: longWait });
    assert.deepEqual(await pageWords(page), { ...englishWords, choice: 'en' });
    // The game will start in English: its title is the English one.
    assert.deepEqual(await titlePicture(page), englishPicture);
    assert.equal(await statusText(page), 'Press a key or Start to play (with sound).');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'language-switch');
    assert.equal(await page.$eval('#start', (button) => button.hidden), false, 'the key started nothing');

    await game.reload();
    await offered(game);
    assert.deepEqual(await pageWords(page), { ...englishWords, choice: 'en' });
    assert.equal(menuWord(await startToMenu(game)), 'MENU');
    assert.deepEqual(game.errors, []);
  }));

test('the address wins over the remembered choice without changing it, until the switch is turned',
  async () => withSession('en-US', async (session) => {
    const chooser = await session.newPage();
    await offered(chooser);
    await chooser.page.select('#language-switch', 'en');

    const russian = await session.newPage({ query: '?lang=ru' });
    await offered(russian);
    assert.deepEqual(await pageWords(russian.page), { ...russianWords, choice: 'ru' });
    assert.equal(menuWord(await startToMenu(russian)), 'МЕНЮ');

    const again = await session.newPage();
    await offered(again);
    assert.deepEqual(await pageWords(again.page), { ...englishWords, choice: 'en' });

    // Turned on a page the address chose for, the switch takes the address's
    // choice out, so that a reload keeps the player's.
    const turned = await session.newPage({ query: '?lang=en' });
    await offered(turned);
    await turned.page.select('#language-switch', 'ru');
    assert.equal(await turned.page.evaluate(() => window.location.search), '');
    await turned.reload();
    await offered(turned);
    assert.deepEqual(await pageWords(turned.page), { ...russianWords, choice: 'ru' });
  }));

test('an address\'s language the game lacks is refused on the status line, and the game plays in the one chosen before',
  async () => withSession('en-US', async (session) => {
    const plain = await session.newPage({ query: '?lang=xx' });
    await offered(plain);
    assert.equal(await statusText(plain.page), 'Press a key or Start to play (with sound). '
      + 'The game has no language "xx" (from the address): it plays in Russian.');
    assert.deepEqual(await pageWords(plain.page), { ...englishWords, choice: 'ru' });
    await plain.page.select('#language-switch', 'en');

    const game = await session.newPage({ query: '?lang=xx' });
    await offered(game);
    assert.match(await statusText(game.page),
      /The game has no language "xx" \(from the address\): it plays in English\.$/);
    assert.equal(menuWord(await startToMenu(game)), 'MENU');
    assert.equal(await game.page.evaluate(() => window.velmor.running), true);
    assert.deepEqual(game.errors, []);
  }));

test('a choice made in play waits for the next start, and the status line says so', async () => withSession('en-US',
  async (session) => {
    const game = await session.newPage();
    const page = game.page;
    await offered(game);
    assert.equal(menuWord(await startToMenu(game)), 'МЕНЮ');
    // The page's key, then Tab past Saved games, Sound and Screen reader.
    await page.keyboard.press('F9');
    for (let i = 0; i < 3; i++) await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'language-switch');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.getElementById('language-switch').value === 'en', { timeout: longWait });
    assert.equal(await statusText(page),
      'F9: to the page\'s controls · The game changes to English at its next start.');
    assert.equal(menuWord(await game.screen()), 'МЕНЮ');
    // Turned back, the game's own language needs no word; the page's words
    // follow the choice either way.
    await page.keyboard.press('ArrowUp');
    await page.waitForFunction(() => document.getElementById('language-switch').value === 'ru', { timeout: longWait });
    assert.equal(await statusText(page), 'F9 — к кнопкам страницы');
    await page.keyboard.press('ArrowDown');

    await page.focus('.velmor-input');
    await game.press('Escape');
    assert.equal(await game.ended(), 0);
    assert.equal(await page.$eval('#start', (button) => button.textContent), 'Play again');
    await page.click('#start');
    await game.waitForScreen((s) => menuWord(s) === 'MENU', 'the English menu');
    assert.equal(await statusText(page), 'F9: to the page\'s controls');
    assert.deepEqual(game.errors, []);
  }));

// The page's controls on a phone, and the key buttons: each control whole
// (its words within its box), finger-sized, in the view, and clear of every
// other control and key.
const barShape = (page) => page.evaluate(() => {
  const shown = (element) => element.getClientRects().length > 0;
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  };
  const screen = document.querySelector('#terminal .velmor-screen').getBoundingClientRect();
  const controls = [...document.querySelectorAll(
    '#controls button, #controls summary, #controls .switch, #controls select, #welcome #start')].filter(shown);
  return {
    row: screen.height / 25,
    view: { width: window.visualViewport.width, height: window.visualViewport.height },
    controls: controls.map((element) => ({
      what: element.id || element.textContent.trim(),
      whole: element.scrollWidth <= element.clientWidth + 1,
      ...box(element),
    })),
    keys: [...document.querySelectorAll('#touch-keys button')].filter(shown).map(box),
  };
});

const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5
  && b.top < a.bottom - 0.5;

// `keys`: whether key buttons show (none while no program runs).
function barFits(shown, rows, keys) {
  const parts = [...shown.controls, ...shown.keys];
  // Start or Play again shows exactly while no program runs.
  return shown.row >= rows && (shown.keys.length > 0) === keys && shown.controls.length === (keys ? 4 : 5)
    && shown.controls.some((c) => c.what === 'language-switch')
    && shown.controls.every((c) => c.whole && c.right - c.left >= 44 && c.bottom - c.top >= 44
      && c.left >= 0 && c.top >= 0 && c.right <= shown.view.width + 0.5 && c.bottom <= shown.view.height + 0.5
      && parts.every((other) => other === c || !overlap(c, other)));
}

async function waitForBar(game, rows, keys, what) {
  const giveUp = Date.now() + longWait;
  for (;;) {
    const shown = await barShape(game.page);
    if (barFits(shown, rows, keys)) return;
    if (Date.now() > giveUp) assert.fail(`${what}: ${JSON.stringify(shown)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

test('held sideways or upright, the Russian words and the language switch keep every control whole and in view',
  async () => withSession('en-US', async (session) => {
    // Sideways the terminal keeps rows of 13 px; upright it spans the width.
    for (const [width, height, rows] of [[844, 390, 13], [390, 844, 0]]) {
      const what = `${width}x${height}`;
      const game = await session.newPage({ query: '?lang=ru' });
      await game.resize({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
      await offered(game);
      // Before the start Start stands on the first page; after the end Play
      // again joins the bar, which then holds the most.
      await waitForBar(game, rows, false, `${what} before the start`);
      await game.start();
      await reachMainMenu(game);
      await waitForBar(game, rows, true, `${what} in play`);
      await game.press('Escape');
      assert.equal(await game.ended(), 0);
      await waitForBar(game, rows, false, `${what} after the end`);
      assert.deepEqual(game.errors, []);
    }
  }));
