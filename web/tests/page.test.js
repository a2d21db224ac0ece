// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the terminal: the first page (the game's name, its title
// as the game draws it, a Start that fills the eye), the page's own words in
// the player's language, the palette the widget paints with, the keys handed
// back to the game after every control, and the browser's question before
// leaving a game in play.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  at, goldenDir, longWait, newGame, openSession, reachMainMenu, showsMainMenu, siteDir, useSession, vgaPalette,
} from './harness.js';

const session = useSession();

// Where the first page's parts lie, and whether each is seen whole.
const firstPage = (page) => page.evaluate(() => {
  const box = (id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, bottom: r.bottom, right: r.right };
  };
  const picture = document.getElementById('welcome-picture');
  return {
    name: document.getElementById('welcome-name').textContent,
    nameSize: parseFloat(getComputedStyle(document.getElementById('welcome-name')).fontSize),
    picture: box('welcome-picture'),
    drawn: picture.complete && picture.naturalWidth === 800 && picture.naturalHeight === 340,
    start: box('start'),
    startText: document.getElementById('start').textContent,
    startFocused: document.activeElement.id === 'start',
    view: { width: window.innerWidth, height: window.innerHeight },
  };
});

test('the first page shows the game\'s name, its title as drawn, and a Start that cannot be missed', async () => {
  const game = await session.newPage();
  const page = game.page;
  for (const viewport of [
    { width: 1920, height: 1080 },
    { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
  ]) {
    await page.setViewport(viewport);
    await game.ready();
    await page.waitForSelector('#start:not([hidden])');
    const shown = await page.waitForFunction(() => document.getElementById('welcome-picture').complete)
      .then(() => firstPage(page));
    const what = JSON.stringify(shown);
    assert.equal(shown.name, 'Velmor');
    assert.ok(shown.nameSize >= 32, what);
    assert.ok(shown.drawn, what);
    assert.ok(shown.picture.width >= viewport.width / 3, what);
    assert.equal(shown.startText, 'Start');
    assert.ok(shown.startFocused, what);
    assert.ok(shown.start.height >= 44 && shown.start.width >= 150, what);
    // Whole and in sight, in the middle of the page.
    for (const part of [shown.picture, shown.start]) {
      assert.ok(part.left >= 0 && part.top >= 0 && part.right <= viewport.width && part.bottom <= viewport.height, what);
    }
    assert.ok(Math.abs(shown.start.left + shown.start.width / 2 - viewport.width / 2) < 2, what);
  }
  // The start takes the first page away and leaves the terminal.
  await page.click('#start');
  await game.waitForScreen((s) => s.text.some((row) => row.includes('DAX')), 'the intro');
  assert.equal(await page.$eval('#welcome', (welcome) => welcome.hidden), true);
});

test('the terminal paints with the VGA palette in the ANSI colours\' order', async () => {
  const game = await session.newPage();
  const theme = await game.page.evaluate(() => window.velmor.term.options.theme);
  const ansi = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
  // PC colour numbers 1 (blue) and 4 (red) trade places in the ANSI order.
  const pc = [0, 4, 2, 6, 1, 5, 3, 7];
  ansi.forEach((name, i) => {
    assert.equal(theme[name].toUpperCase(), vgaPalette[pc[i]], name);
    const bright = `bright${name[0].toUpperCase()}${name.slice(1)}`;
    assert.equal(theme[bright].toUpperCase(), vgaPalette[pc[i] + 8], bright);
  });
  assert.equal(theme.foreground.toUpperCase(), vgaPalette[7]);
  assert.equal(theme.background.toUpperCase(), vgaPalette[0]);
  // Text in the ANSI colours shows them: a full block in bright yellow (PC
  // 14), a blank on red (PC 4), and one in the terminal's own colours.
  const shown = await game.page.evaluate(() => new Promise((resolve) => {
    const term = window.velmor.term;
    const done = term.onRender(() => {
      done.dispose();
      const grid = document.querySelector('.velmor-grid');
      const cellW = grid.width / term.cols;
      const cellH = grid.height / term.rows;
      const pixels = grid.getContext('2d').getImageData(0, 0, grid.width, grid.height).data;
      resolve([0, 1, 2].map((column) => {
        const i = 4 * (Math.floor(cellH / 2) * grid.width + Math.floor((column + 0.5) * cellW));
        return `#${[0, 1, 2].map((k) => pixels[i + k].toString(16).padStart(2, '0')).join('')}`.toUpperCase();
      }));
    });
    term.write('\x1b[H\x1b[93m\u2588\x1b[41m \x1b[0m ');
  }));
  assert.deepEqual(shown, [vgaPalette[14], vgaPalette[4], vgaPalette[0]]);
});

test('the page speaks Russian to a Russian browser and English to any other', async () => {
  const words = (page) => page.evaluate(() => ({
    lang: document.documentElement.lang,
    start: document.getElementById('start').textContent,
    status: document.getElementById('status').textContent,
    controls: [...document.querySelectorAll('#controls summary, #controls .switch')].map((c) => c.textContent.trim()),
    heads: [...document.querySelectorAll('#saves th')].map((th) => th.textContent),
    empty: document.querySelector('#saves tbody').textContent,
    upload: document.querySelector('#saves .button').textContent,
  }));
  const english = await session.newPage();
  await english.page.waitForSelector('#start:not([hidden])');
  await english.page.click('#saves summary');
  await english.page.waitForFunction(() => document.querySelector('#saves tbody').textContent !== '');
  assert.deepEqual(await words(english.page), {
    lang: 'en', start: 'Start', status: 'Press a key or Start to play (with sound).',
    controls: ['Saved games', 'Sound', 'Screen reader'], heads: ['Name', 'Size', 'Date', ''],
    empty: 'No saved games yet.', upload: 'Upload a saved game…',
  });

  const russian = await openSession({ language: 'ru-RU' });
  try {
    const game = await russian.newPage();
    const page = game.page;
    await page.waitForSelector('#start:not([hidden])');
    await page.click('#saves summary');
    await page.waitForFunction(() => document.querySelector('#saves tbody').textContent !== '');
    assert.deepEqual(await words(page), {
      lang: 'ru', start: 'Начать', status: 'Нажмите любую клавишу или «Начать», чтобы играть (со звуком).',
      controls: ['Сохранённые игры', 'Звук', 'Чтение с экрана'], heads: ['Имя', 'Размер', 'Дата', ''],
      empty: 'Сохранённых игр пока нет.', upload: 'Загрузить сохранённую игру…',
    });
    // A refusal, a question, and the status line in play and at the end.
    const dir = mkdtempSync(join(tmpdir(), 'velmor-words-'));
    try {
      writeFileSync(join(dir, 'game.txt'), ' 1\r\n');
      await (await page.$('#saves-upload')).uploadFile(join(dir, 'game.txt'));
      await page.waitForFunction(() => document.getElementById('saves-message').textContent !== '');
      assert.equal(await page.$eval('#saves-message', (m) => m.textContent),
        '«game.txt» — не имя сохранённой игры: Velmor загружает только файлы ИМЯ.sav.');
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    await game.writeFile('A.SAV', [32, 49, 13, 10]);
    const asked = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.message());
      dialog.dismiss();
    });
    await page.waitForSelector('#saves tr[data-name="A.SAV"] button.delete');
    assert.equal(await page.$eval('#saves tr[data-name="A.SAV"] td.size', (cell) => cell.textContent), '4 Б');
    await page.click('#saves tr[data-name="A.SAV"] button.delete');
    assert.deepEqual(asked, ['Удалить сохранённую игру A.SAV?']);
    await game.start();
    await reachMainMenu(game);
    assert.equal(await page.$eval('#status', (s) => s.textContent), 'F9 — к кнопкам страницы');
    await game.press('Escape');
    assert.equal(await game.ended(), 0);
    assert.equal(await page.$eval('#status', (s) => s.textContent), 'Игра окончена.');
    assert.equal(await page.$eval('#start', (s) => s.textContent), 'Играть снова');
  } finally {
    await russian.close();
  }
});

test('every control hands the keys back to the game once it has done its part', async () => {
  const game = await newGame(session);
  const page = game.page;
  await game.writeFile('A.SAV', [32, 49, 13, 10]);
  const dir = mkdtempSync(join(tmpdir(), 'velmor-focus-'));
  writeFileSync(join(dir, 'b.sav'), ' 2\r\n');
  page.on('dialog', (dialog) => dialog.dismiss());
  await page.evaluate(() => {
    window.keyEvents = [];
    window.addEventListener('keydown', (event) => window.keyEvents.push(event), { capture: true });
  });
  let potatoes = 5;
  // After `action`: the widget's input has the focus, the game takes a key,
  // and F5 stays from the browser.
  const keysGoBack = async (what, action) => {
    await action();
    const handed = await page.waitForFunction(() => document.activeElement === window.velmor.term.textarea,
      { timeout: longWait }).then(() => true, () => false);
    if (!handed) assert.fail(`${what}: the focus stayed on ${await page.evaluate(() => document.activeElement.outerHTML)}`);
    await page.evaluate(() => { window.keyEvents = []; });
    await game.press('F5');
    assert.deepEqual(await page.evaluate(() => window.keyEvents.map((e) => [e.key, e.defaultPrevented])),
      [['F5', true]], what);
    await game.press('e');
    potatoes += 1;
    await game.waitForText(11, 2, ` ${potatoes} `);
  };
  try {
    await keysGoBack('opening the panel', () => page.click('#saves summary'));
    await page.waitForSelector('#saves tr[data-name="A.SAV"]');
    await keysGoBack('a download', () => page.click('#saves tr[data-name="A.SAV"] button.download'));
    await keysGoBack('a delete not confirmed', () => page.click('#saves tr[data-name="A.SAV"] button.delete'));
    await keysGoBack('an upload', async () => {
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#saves .button')]);
      await chooser.accept([join(dir, 'b.sav')]);
      await page.waitForSelector('#saves tr[data-name="B.SAV"]');
    });
    await keysGoBack('closing the panel', () => page.click('#saves summary'));
    await keysGoBack('the sound switch', () => page.click('#sound-switch'));
    await keysGoBack('the screen reader switch', () => page.click('#reader-switch'));
    // The panel, open over the game, closes at a click on the terminal.
    await page.click('#saves summary');
    await page.waitForSelector('#saves .saves-body', { visible: true });
    await page.click('#terminal');
    assert.equal(await page.$eval('#saves', (panel) => panel.open), false);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

// Whether leaving the page now brings the browser's question; the question
// is answered "stay", so the page stays.
async function asksBeforeLeaving(page) {
  const asked = new Promise((resolve) => {
    page.once('dialog', async (dialog) => {
      resolve(dialog.type() === 'beforeunload');
      await dialog.dismiss();
    });
  });
  const left = new Promise((resolve) => page.once('framenavigated', () => resolve(false)));
  await page.evaluate(() => window.location.reload());
  return Promise.race([asked, left]);
}

test('the browser asks before the page is left while a game is in play, and only then', async () => {
  const game = await session.newPage();
  const page = game.page;
  await game.start();
  await reachMainMenu(game);
  assert.equal(await page.evaluate(() => window.velmor.inPlay), false);
  assert.equal(await asksBeforeLeaving(page), false, 'at the menu');
  await game.ready();

  const play = await newGame(session);
  assert.equal(await asksBeforeLeaving(play.page), true, 'in play');
  // The guide is still the game; it runs in the same page, so where it left
  // the cursor is known, never asked of the widget.
  await play.page.evaluate(() => {
    window.cursorAsked = false;
    const term = window.velmor.term;
    const write = term.write.bind(term);
    term.write = (data, callback) => {
      const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
      for (let i = 0; i + 3 < bytes.length; i++) {
        if (bytes[i] === 0x1b && bytes[i + 1] === 0x5b && bytes[i + 2] === 0x36 && bytes[i + 3] === 0x6e) {
          window.cursorAsked = true;
        }
      }
      return write(data, callback);
    };
  });
  await play.press('F1');
  await play.waitForText(10, 6, 'F6');
  assert.equal(await asksBeforeLeaving(play.page), true, 'in the guide');
  await play.press('Escape');
  await play.waitForScreen((s) => at(s, 15, 13, 5) === 'Налог', 'the game again');
  assert.equal(await play.page.evaluate(() => window.cursorAsked), false, 'the cursor asked of the widget');
  await play.press('Escape');
  await play.waitForScreen(showsMainMenu, 'the menu');
  await play.page.waitForFunction(() => !window.velmor.inPlay);
  assert.equal(await asksBeforeLeaving(play.page), false, 'back at the menu');
  await play.ready();
  await play.start();
  await reachMainMenu(play);
  await play.press('n');
  await play.page.waitForFunction(() => window.velmor.inPlay);
  await play.press('Escape');
  await play.waitForScreen(showsMainMenu, 'the menu');
  await play.press('Escape');
  assert.equal(await play.ended(), 0);
  assert.equal(await asksBeforeLeaving(play.page), false, 'after the end');
});

// The site with the game frame's borders of rows 1 and 3 drawn in single
// lines: the module's own bytes of those rows (code page 866) replaced, and
// the service worker told the new module's hash.
function siteWithOtherBorders() {
  const site = mkdtempSync(join(tmpdir(), 'velmor-borders-'));
  cpSync(siteDir, site, { recursive: true });
  const cp866 = { '╔': 0xc9, '═': 0xcd, '╦': 0xcb, '╤': 0xd1, '╗': 0xbb, '╠': 0xcc, '╬': 0xce, '╪': 0xd8, '╣': 0xb9 };
  const single = { '╔': '┌', '═': '─', '╦': '┬', '╤': '┬', '╗': '┐', '╠': '├', '╬': '┼', '╪': '┼', '╣': '┤' };
  const single866 = { '┌': 0xda, '─': 0xc4, '┬': 0xc2, '┐': 0xbf, '├': 0xc3, '┼': 0xc5, '┤': 0xb4 };
  const module = join(site, 'velmor.wasm');
  const bytes = readFileSync(module);
  const before = createHash('sha256').update(bytes).digest('hex');
  const frame = readFileSync(join(goldenDir, 'game_frame.txt'), 'utf8').split('\n');
  for (const row of [frame[0], frame[2]]) {
    const from = Buffer.from([...row].map((glyph) => cp866[glyph]));
    const at = bytes.indexOf(from);
    assert.ok(at >= 0 && bytes.indexOf(from, at + 1) < 0, `the module holds ${row} once`);
    Buffer.from([...row].map((glyph) => single866[single[glyph]])).copy(bytes, at);
  }
  writeFileSync(module, bytes);
  const worker = join(site, 'sw.js');
  const after = createHash('sha256').update(bytes).digest('hex');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(before, after));
  return site;
}

test('the browser asks before leaving as the program says, whatever its frame looks like', async () => {
  const site = siteWithOtherBorders();
  const other = await openSession({ site });
  try {
    const menu = await other.newPage();
    await menu.start();
    await reachMainMenu(menu);
    assert.equal(await asksBeforeLeaving(menu.page), false, 'at the menu');
    // A page of its own, which no question has been answered on.
    const game = await newGame(other);
    await game.waitForScreen((s) => s.text[0].startsWith('┌───') && s.text[2].startsWith('├───')
      && at(s, 15, 13, 5) === 'Налог', 'the game screen in single lines');
    assert.equal(await asksBeforeLeaving(game.page), true, 'in play');
    await game.press('Escape');
    await game.waitForScreen(showsMainMenu, 'the menu');
    await game.page.waitForFunction(() => !window.velmor.inPlay);
    assert.equal(await asksBeforeLeaving(game.page), false, 'back at the menu');
    assert.deepEqual(game.errors, []);
  } finally {
    await other.close();
    rmSync(site, { recursive: true, force: true });
  }
});
