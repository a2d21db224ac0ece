// SPDX-License-Identifier: GPL-3.0-or-later
// The page laid out by one rule at every size, read from the boxes of the
// page's own parts: from 320x320 to 3840x2160, either way up, at device
// pixel ratios 1 to 3, with a keyboard and mouse or on a touch screen, and
// with the system keyboard up (a viewport shortened by 40 to 60 %):
// - the terminal's 25 rows, every control and every key button lie whole in
//   the visible viewport, and none overlaps another;
// - a row is at least 13 px where there is room for that, otherwise as large
//   as the room left to the terminal allows, and never zero;
// - at a line being typed, that line is in sight;
// - nothing moves when the status line's text changes.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { at, longWait, openSession, reachMainMenu, showsMainMenu, startNewGame, useSession } from './harness.js';

const session = useSession();

// [width, height, device pixel ratio], with a keyboard and mouse.
const desks = [
  [3840, 2160, 2], [2560, 1440, 1], [1920, 1080, 1], [1440, 900, 2], [1366, 768, 1], [1280, 800, 1],
  [1024, 700, 2], [1000, 700, 1], [800, 600, 1], [700, 1000, 2], [640, 480, 3], [480, 320, 1], [320, 568, 2],
  [320, 320, 1],
];
// On a touch screen: the phones and tablets people hold, either way up.
const touches = [
  [390, 844, 3], [844, 390, 3], [375, 667, 2], [667, 375, 2], [360, 640, 3], [640, 360, 3], [412, 915, 3],
  [915, 412, 3], [740, 360, 3], [800, 360, 3], [320, 568, 2], [568, 320, 2], [1024, 1366, 2], [1366, 1024, 2],
  [768, 1024, 1], [360, 330, 3], [320, 320, 1],
];
// Touch screens with the system keyboard up: the whole height, then the
// part the keyboard leaves.
const keyboards = [
  [[390, 844], [390, 480]], [[390, 844], [390, 510]], [[390, 844], [390, 540]], [[412, 915], [412, 500]],
  [[360, 640], [360, 330]], [[844, 390], [844, 200]], [[740, 360], [740, 190]], [[320, 568], [320, 320]],
  [[1024, 1366], [1024, 700]],
];
// Where there is room for rows of 13 px beside keys a finger can hit.
const readable = new Set(['844x390', '915x412', '1366x1024', '1024x1366']);
// Where keys and controls a finger can hit leave the terminal readable
// rows; a smaller screen has smaller keys.
const phones = new Set(['390x844', '844x390', '375x667', '667x375', '360x640', '640x360', '412x915', '915x412',
  '740x360', '800x360', '1024x1366', '1366x1024', '768x1024']);

// The boxes of the page's own parts in the visual viewport, in CSS pixels.
const geometry = (page) => page.evaluate(() => {
  const view = window.visualViewport;
  const box = (element, what, kind = 'part') => {
    const r = element.getBoundingClientRect();
    return {
      what, kind, left: r.left - view.offsetLeft, top: r.top - view.offsetTop, right: r.right - view.offsetLeft,
      bottom: r.bottom - view.offsetTop, width: r.width, height: r.height,
    };
  };
  const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  const firstPage = shown(document.getElementById('welcome'));
  const parts = firstPage
    ? [...document.querySelectorAll('#welcome-name, #start')].filter(shown).map((e) => box(e, e.id))
    : [box(document.getElementById('terminal'), 'terminal')];
  for (const element of document.querySelectorAll(
    '#status, #controls button, #controls summary, #controls .switch, #controls select, #touch-keys button')) {
    if (!shown(element)) continue;
    parts.push(element.dataset.key ? box(element, element.dataset.key, 'key')
      : box(element, element.id || element.textContent.trim(), 'control'));
  }
  const bar = document.getElementById('controls');
  return {
    view: { width: view.width, height: view.height },
    firstPage,
    parts,
    // The control bar's own box, its margins within it.
    bar: shown(bar) ? box(bar, 'bar') : null,
    cursorRow: window.velmor.term.buffer.active.cursorY,
  };
});

const slack = 0.5;
const inside = (part, view) => part.left >= -slack && part.top >= -slack && part.right <= view.width + slack
  && part.bottom <= view.height + slack;
const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > slack
  && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > slack;

// The room the terminal has: from the nearest part or edge on each side of it.
function room(terminal, others, view) {
  const beside = (a, b) => Math.min(a.bottom, b.bottom) > Math.max(a.top, b.top);
  const above = (a, b) => Math.min(a.right, b.right) > Math.max(a.left, b.left);
  const rowBand = others.filter((part) => beside(part, terminal));
  const columnBand = others.filter((part) => above(part, terminal));
  const left = Math.max(0, ...rowBand.filter((p) => p.right <= terminal.left + slack).map((p) => p.right));
  const right = Math.min(view.width, ...rowBand.filter((p) => p.left >= terminal.right - slack).map((p) => p.left));
  const top = Math.max(0, ...columnBand.filter((p) => p.bottom <= terminal.top + slack).map((p) => p.bottom));
  const bottom = Math.min(view.height, ...columnBand.filter((p) => p.top >= terminal.bottom - slack).map((p) => p.top));
  return { width: right - left, height: bottom - top };
}

// Checks the rule on one layout; `what` names it in the failures.
// `keys`: the key buttons must show (on a touch screen in play).
function holdsRule(shown, what, { size, typing = false, keys = false } = {}) {
  const detail = `${what}: ${JSON.stringify(shown)}`;
  assert.equal(shown.parts.filter((part) => part.kind === 'key').length > 0, keys, `the key buttons; ${detail}`);
  for (const part of shown.parts) assert.ok(inside(part, shown.view), `${part.what} outside the view; ${detail}`);
  shown.parts.forEach((a, i) => shown.parts.slice(i + 1).forEach((b) => {
    assert.ok(!overlap(a, b), `${a.what} overlaps ${b.what}; ${detail}`);
  }));
  if (phones.has(size) && !typing) {
    for (const part of shown.parts.filter((p) => p.kind !== 'part' && p.what !== 'status')) {
      assert.ok(part.width >= 44 && part.height >= 44, `${part.what} too small for a finger; ${detail}`);
    }
  }
  if (shown.firstPage) return;
  const terminal = shown.parts[0];
  const row = terminal.height / 25;
  assert.ok(row >= 1, `rows of ${row} px; ${detail}`);
  if (readable.has(size) && !typing) assert.ok(row >= 13, `rows of ${row} px at ${size}; ${detail}`);
  if (row < 13) {
    // Rows a pixel taller would not fit in the terminal's room: they need
    // a pixel more for each of the 25 rows, and may need one more for each
    // of the 80 columns.
    const free = room(terminal, [...shown.parts.slice(1), ...(shown.bar ? [shown.bar] : [])], shown.view);
    assert.ok(free.width < terminal.width + 80 || free.height < terminal.height + 25,
      `rows of ${row} px in a room of ${JSON.stringify(free)}; ${detail}`);
  }
  if (typing) {
    const lineTop = terminal.top + shown.cursorRow * row;
    assert.ok(lineTop >= -slack && lineTop + row <= shown.view.height + slack, `the typed line out of sight; ${detail}`);
  }
}

// Waits for the page to settle at `viewport`, then checks the rule there and
// again with a long text on the status line, which must move nothing.
async function checkAt(game, viewport, options) {
  const { page } = game;
  await page.setViewport(viewport);
  await page.bringToFront();
  await game.ready();
  const what = `${viewport.width}x${viewport.height}@${viewport.deviceScaleFactor}${viewport.hasTouch ? ' touch' : ''}`;
  const shown = await geometry(page);
  holdsRule(shown, what, { size: `${viewport.width}x${viewport.height}`, ...options });
  const said = await page.$eval('#status', (line) => line.textContent);
  await page.$eval('#status', (line) => {
    line.textContent = `${line.textContent} ${'and a great deal more to say on the status line '.repeat(6)}`;
  });
  await game.ready();
  const moved = await geometry(page);
  await page.$eval('#status', (line, text) => {
    line.textContent = text;
  }, said);
  await game.ready();
  const place = (part) => [part.what, part.what === 'status' ? 0 : Math.round(part.left), Math.round(part.top),
    part.what === 'status' ? 0 : Math.round(part.width), Math.round(part.height)];
  assert.deepEqual(moved.parts.map(place), shown.parts.map(place), `${what}: the status line's text moved the page`);
}

const viewportOf = ([width, height, deviceScaleFactor], touch) => ({
  width, height, deviceScaleFactor, ...(touch ? { isMobile: true, hasTouch: true } : {}),
});

// A page on its first page and one in a game, at each size of `sizes`.
async function sweep(sizes, touch) {
  const firstPage = await session.newPage();
  const inGame = await session.newPage();
  await firstPage.page.setViewport(viewportOf(sizes[0], touch));
  await inGame.page.setViewport(viewportOf(sizes[0], touch));
  await firstPage.ready();
  await inGame.ready();
  // A tap leaves the system keyboard down.
  await (touch ? inGame.page.tap('#start') : inGame.start());
  await reachMainMenu(inGame);
  await startNewGame(inGame);
  // The keys typed on the way gave the terminal the focus, which on a touch
  // screen brings up the system keyboard: a tap elsewhere takes it down.
  if (touch) await inGame.page.evaluate(() => document.activeElement.blur());
  for (const size of sizes) {
    await checkAt(firstPage, viewportOf(size, touch));
    await checkAt(inGame, viewportOf(size, touch), { keys: touch });
  }
  assert.deepEqual([...firstPage.errors, ...inGame.errors], []);
  await firstPage.page.close();
  await inGame.page.close();
}

test('with a keyboard and mouse, at every size from 320x320 to 3840x2160', async () => {
  await sweep(desks, false);
});

test('on a touch screen, upright and sideways, at every size from 320x320 to 1366x1024', async () => {
  await sweep(touches, true);
});

test('with the system keyboard up, the line being typed stays in sight', async () => {
  const game = await session.newPage();
  const { page } = game;
  await page.setViewport(viewportOf([...keyboards[0][0], 3], true));
  await game.ready();
  await page.tap('#start');
  await reachMainMenu(game);
  for (const [[width, height], [shortWidth, shortHeight]] of keyboards) {
    await page.setViewport(viewportOf([width, height, 3], true));
    await game.ready();
    await page.tap('#touch-keys button[data-key="S"]');
    await game.waitForScreen((s) => at(s, 13, 1, 30) === 'В него будет сохранена игра : ', 'the save dialog');
    // A tap on the terminal brings up the system keyboard, which takes the
    // lower part of the screen.
    await page.tap('#terminal');
    await checkAt(game, viewportOf([shortWidth, shortHeight, 3], true), { typing: true });
    await game.type('x');
    await game.waitForText(13, 31, 'x');
    holdsRule(await geometry(page), `${shortWidth}x${shortHeight} after a key`, { typing: true });
    await game.press('Backspace');
    await game.press('Enter');
    await game.waitForScreen(showsMainMenu, 'the menu again', longWait);
    await page.evaluate(() => document.activeElement.blur());
  }
  assert.deepEqual(game.errors, []);
});

test('the start and the language switch turned in play move nothing, for a Russian browser too', async () => {
  const russian = await openSession({ language: 'ru-RU' });
  try {
    for (const [width, height] of [[1280, 800], [1024, 700]]) {
      const game = await russian.newPage();
      const { page } = game;
      await page.setViewport({ width, height });
      await game.ready();
      const terminal = () => page.$eval('#terminal', (box) => box.getBoundingClientRect().toJSON());
      const first = await terminal();
      await page.click('#start');
      await reachMainMenu(game);
      await game.ready();
      assert.deepEqual(await terminal(), first, `${width}x${height}: the start`);
      for (const language of ['en', 'ru']) {
        await page.select('#language-switch', language);
        await game.ready();
        assert.deepEqual(await terminal(), first, `${width}x${height}: the switch to ${language}`);
      }
      await page.close();
    }
  } finally {
    await russian.close();
  }
});
