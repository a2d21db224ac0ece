// SPDX-License-Identifier: GPL-3.0-or-later
// The start: the page before the program, then every screen from the first
// frame to the main menu, exactly the golden ones the terminal edition is
// held to (tests/golden/start_up.txt, walked by the key script
// tests/scripts/start_up_to_end.keys), with the title's tones.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { readGoldenScreens, screenText, useSession } from './harness.js';
import { runKeyScript } from './scripts.js';

const session = useSession();

test('before the start the page offers it and the terminal is empty and 80x25', async () => {
  const game = await session.newPage();
  const page = game.page;
  await page.waitForSelector('#start:not([hidden])');
  const shape = await page.evaluate(() => ({
    cols: window.velmor.term.cols,
    rows: window.velmor.term.rows,
    font: window.velmor.term.options.fontFamily,
    loaded: document.fonts.check('16px "Velmor Mono"'),
  }));
  assert.deepEqual([shape.cols, shape.rows], [80, 25]);
  assert.match(shape.font, /^"Velmor Mono"/);
  assert.ok(shape.loaded, 'the page\'s own font is loaded');
  const screen = await game.screen();
  assert.ok(screen.text.every((row) => row === ' '.repeat(80)), screenText(screen));
  assert.deepEqual(await game.tones(), []);
});

test('the screens from the start to the menu are exactly the golden ones, with three tones', async () => {
  const game = await session.newPage();
  // The golden screens in order, and Esc leaving the menu standing at the end.
  const shown = await runKeyScript(game, 'start_up_to_end.keys');
  // The page shows whole updates only, so nothing comes between them.
  const golden = readGoldenScreens('start_up.txt');
  assert.equal(golden.length, 17);
  assert.equal(shown.length, golden.length,
    `${shown.length} screens, not ${golden.length}; the last:\n${screenText(shown[shown.length - 1])}`);
  for (let i = 0; i < golden.length; i++) {
    assert.deepEqual(shown[i].text, golden[i].text, `screen ${i + 1}`);
    assert.deepEqual(shown[i].colours, golden[i].colours, `screen ${i + 1}`);
  }

  // 100 Hz for 5 ticks of 18.2 a second, opening each piece of the title:
  // the banner 500 ms after the frame, the numeral 1000 ms after the banner.
  const tones = await game.tones();
  assert.equal(tones.length, 3, JSON.stringify(tones));
  for (const tone of tones) {
    assert.equal(tone.type, 'square');
    assert.equal(tone.hertz, 100);
    assert.ok(Math.abs(tone.stop - tone.start - 5 / 18.2) < 1e-6, JSON.stringify(tone));
    assert.equal(tone.stops, 1);
  }
  assert.ok(Math.abs(tones[1].at - tones[0].at - 0.5) < 0.1, JSON.stringify(tones));
  assert.ok(Math.abs(tones[2].at - tones[1].at - 1.0) < 0.1, JSON.stringify(tones));
  assert.deepEqual(game.errors, []);
});

test('the widget fits the window by its font, keeping 80x25', async () => {
  const game = await session.newPage();
  const page = game.page;
  const measure = () => page.evaluate(() => {
    const box = document.querySelector('.velmor-screen').getBoundingClientRect();
    const term = window.velmor.term;
    return { cols: term.cols, rows: term.rows, size: term.options.fontSize, width: box.width, height: box.height };
  });
  const large = await measure();
  await page.setViewport({ width: 500, height: 400 });
  const small = await game.page.waitForFunction(
    (size) => window.velmor.term.options.fontSize < size, {}, large.size).then(measure);
  for (const shape of [large, small]) assert.deepEqual([shape.cols, shape.rows], [80, 25]);
  assert.ok(large.width <= 1000 && large.height <= 700, JSON.stringify(large));
  assert.ok(small.width <= 500 && small.height <= 400, JSON.stringify(small));
  assert.ok(small.width > 400, `the font is as large as fits: ${JSON.stringify(small)}`);
});

test('any key starts the first run, in the page or in the widget', async () => {
  for (const focusWidget of [false, true]) {
    const game = await session.newPage();
    await game.page.waitForSelector('#start:not([hidden])');
    if (focusWidget) await game.page.evaluate(() => window.velmor.term.focus());
    await game.press('x');
    await game.waitForScreen((s) => s.text.some((row) => row.includes('DAX')), 'the intro');
    assert.equal(await game.page.evaluate(() => document.getElementById('start').hidden), true);
    await game.page.close();
  }
});
