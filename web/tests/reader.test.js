// SPDX-License-Identifier: GPL-3.0-or-later
// The screen reader switch over a game week: the live region says what the
// game says (the intro's words once, the menu, a prompt and what is typed at
// it) and stays quiet while the days pass; the page's read key gives the
// estate's values with their captions; and the accessibility tree holds the
// screen's rows in Russian without the frame's glyphs. Remembered, as the
// sound switch is.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { at, longWait, reachMainMenu, screenText, showsMainMenu, useSession } from './harness.js';

const session = useSession();

const spoken = (page) => page.$$eval('#reader-live p', (lines) => lines.map((line) => line.textContent));
const frameGlyphs = /[\u2500-\u259f]/;

// Waits until the live region holds `count` lines more than `before`.
async function waitForSpoken(page, before, check, what) {
  const giveUp = Date.now() + longWait;
  for (;;) {
    const lines = (await spoken(page)).slice(before);
    if (check(lines)) return lines;
    if (Date.now() > giveUp) assert.fail(`the live region did not say ${what}: ${JSON.stringify(lines)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The nodes a screen reader gets: the browser's accessibility tree.
async function treeTexts(page) {
  const texts = [];
  const walk = (node) => {
    if (node.name) texts.push(node.name);
    for (const child of node.children ?? []) walk(child);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  return texts;
}

test('over a game week the screen reader hears what the game says, the estate on demand, and rows without frames', async () => {
  const game = await session.newPage();
  const page = game.page;
  await page.click('#reader-switch');
  await game.reload();
  assert.equal(await page.$eval('#reader-switch', (box) => box.checked), true, 'remembered');
  await page.evaluate(() => window.velmor.start());

  // The intro's two words, each once, though the game prints them 36000
  // times over; then the menu.
  await reachMainMenu(game);
  let lines = await waitForSpoken(page, 0, (l) => l.some((line) => line.includes('EXIT')), 'the menu');
  assert.equal(lines.filter((line) => line === 'DAX').length, 1, JSON.stringify(lines));
  assert.equal(lines.filter((line) => line === 'ПРЕДСТАВЛЯЕТ').length, 1, JSON.stringify(lines));
  assert.ok(lines.includes('МЕНЮ'), JSON.stringify(lines));
  assert.ok(lines.every((line) => !frameGlyphs.test(line)), JSON.stringify(lines));
  const rows = await page.$$eval('#reader-rows [role="listitem"]', (items) => items.map((item) => item.textContent));
  assert.ok(rows.includes('NEW GAME N') && rows.every((row) => !frameGlyphs.test(row)), JSON.stringify(rows));
  // The game's texts in the game's language; the region's labels are the page's words.
  assert.deepEqual(await page.evaluate(() => [document.getElementById('reader-live').lang,
    document.querySelector('#reader-rows [role="listitem"]').lang]), ['ru', 'ru']);

  // A new game, and a week of days without a word.
  let before = (await spoken(page)).length;
  await game.press('n');
  lines = await waitForSpoken(page, before, (l) => l.length > 0, 'the first day');
  assert.deepEqual(lines, ['Год 1 Неделя 1 День 1']);
  before += lines.length;
  await game.waitForScreen((s) => at(s, 2, 17, 3) === ' 2 ' && at(s, 2, 25, 3) === ' 2 ', 'day 2 of week 2',
    3 * longWait);
  assert.deepEqual((await spoken(page)).slice(before), [], 'the days and the market pass in silence');

  // A prompt under its subject, and what is typed at it.
  await game.press('q');
  lines = await waitForSpoken(page, before, (l) => l.length >= 2, 'the prompt');
  assert.deepEqual(lines, ['Картофель', 'Сколько?']);
  before += lines.length;
  await game.type('12');
  lines = await waitForSpoken(page, before, (l) => l.join('').length >= 2, 'the digits typed');
  assert.equal(lines.join(''), '12');
  before += lines.length;
  await game.press('Backspace');
  await game.press('Enter');
  await game.waitForText(11, 2, ' 6 ');
  // What the purchase did, which the screen shows only in its numbers.
  lines = await waitForSpoken(page, before, (l) => l.length > 0, 'the purchase');
  assert.equal(lines.length, 1, JSON.stringify(lines));
  assert.match(lines[0], /^Куплено: Картофель 1, в казне \d+$/);
  before += lines.length;

  // The read key: the values with their captions.
  await game.press('F8');
  lines = await waitForSpoken(page, before, (l) => l.some((line) => line.endsWith('монет')), 'the estate');
  const screen = await game.screen();
  const week = Number(at(screen, 2, 17, 3));
  assert.match(lines[0], new RegExp(`^Год 1 Неделя ${week} День \\d$`));
  assert.ok(lines.includes(`${at(screen, 4, 2, 14).trim()} соток земли`), JSON.stringify(lines));
  assert.ok(lines.some((line) => /^\d+ монет$/.test(line)), JSON.stringify(lines));
  assert.ok(lines.includes('Налог = 50 %'), JSON.stringify(lines));
  assert.ok(lines.some((line) => /^Картофель: В продаже \d+, Цена \d+, Купить Q,W,E, Продать R,T,Y$/.test(line)),
    JSON.stringify(lines));
  assert.ok(lines.every((line) => !frameGlyphs.test(line)), JSON.stringify(lines));

  // What the browser hands to assistive technology: the rows, cleaned.
  const tree = await treeTexts(page);
  assert.ok(tree.some((text) => text.includes('Содержание одного человека стоит 50 монет в год!')), tree.join('\n'));
  assert.ok(tree.some((text) => text.includes('Картофель: В продаже')), tree.join('\n'));
  assert.ok(!tree.some((text) => frameGlyphs.test(text)), tree.filter((text) => frameGlyphs.test(text)).join('\n'));
  assert.deepEqual(game.errors, [], screenText(screen));
});

test('over a game week a purchase, a refused sale and the tax step are each said once, as the game tells them', async () => {
  const game = await session.newPage();
  const page = game.page;
  // The switch is remembered from the test before, when it ran.
  if (!(await page.$eval('#reader-switch', (box) => box.checked))) await page.click('#reader-switch');
  await game.start();
  await reachMainMenu(game);
  await game.press('n');
  await game.waitForScreen((s) => at(s, 2, 25, 3) === ' 1 ' && at(s, 13, 2, 5) === ' 100 ', 'a new game');
  const told = ['Куплено: Картофель 1, в казне 88', 'Зерно: у вас столько нет', 'Налог: 60%'];
  await game.press('e');
  await game.press('g');
  await game.press('6');
  await waitForSpoken(page, 0, (l) => told.every((line) => l.includes(line)), JSON.stringify(told));
  const start = await game.screen();
  const week = Number(at(start, 2, 17, 3));
  // A week later, every day drawn again and the market with it.
  await game.waitForScreen((s) => Number(at(s, 2, 17, 3)) === week + 1 && at(s, 2, 25, 3) === at(start, 2, 25, 3),
    'a week later', 3 * longWait);
  const lines = await spoken(page);
  for (const line of told) assert.equal(lines.filter((said) => said === line).length, 1, `${line}: ${JSON.stringify(lines)}`);

  // The guide in the game's place, as the program tells: its rows are
  // spoken; back in the game, only the message area is, and not the frame.
  const before = lines.length;
  await game.press('F1');
  await waitForSpoken(page, before, (l) => l.includes('Энциклопедия Velmor'), 'the guide');
  await game.press('Escape');
  await game.waitForScreen((s) => at(s, 15, 13, 5) === 'Налог', 'the game again');
  await game.press('6');
  const after = await waitForSpoken(page, before, (l) => l.includes('Налог: 70%'), 'the tax step after the guide');
  assert.ok(!after.some((line) => line.includes('РЫНОК') || line.includes('соток земли')), JSON.stringify(after));
  assert.deepEqual(game.errors, []);
});

test('with the switch off nothing of it is in the page', async () => {
  const game = await session.newPage();
  if (await game.page.$eval('#reader-switch', (box) => box.checked)) await game.page.click('#reader-switch');
  await game.start();
  await reachMainMenu(game);
  await game.waitForScreen(showsMainMenu, 'the menu');
  assert.equal(await game.page.$('#reader'), null);
});
