// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's picture on its canvas held to the widget's buffer, cell by
// cell: blanks in their background alone, glyphs in their two colours, the
// box-drawing and block glyphs crisp and joined to their neighbours across
// every cell edge; and the cursor where the buffer has it, shaped as the
// program asks.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { reachMainMenu, showsMainMenu, startNewGame, useSession } from './harness.js';
import { checkPicture } from './picture.js';

const session = useSession();

// The cursor overlay against the buffer's cursor, in cells.
function cursorPlace() {
  return new Promise((resolve) => {
    const term = window.velmor.term;
    const done = term.onRender(() => {
      done.dispose();
      const overlay = document.querySelector('.velmor-cursor');
      const grid = document.querySelector('.velmor-grid').getBoundingClientRect();
      const box = overlay.getBoundingClientRect();
      const cellW = grid.width / term.cols;
      const cellH = grid.height / term.rows;
      resolve({
        hidden: overlay.hidden,
        blinks: overlay.classList.contains('blink'),
        column: Math.round((box.left - grid.left) / cellW) + 1,
        row: Math.floor((box.top - grid.top) / cellH) + 1,
        bottom: Math.round((box.bottom - grid.top) / cellH),
        height: box.height / cellH,
        buffer: { row: term.buffer.active.cursorY + 1, column: term.buffer.active.cursorX + 1 },
      });
    });
    term.refresh(0, term.rows - 1);
  });
}

test('every cell of the menu and the game screen shows its glyph in its colours, frames joined', async () => {
  const game = await session.newPage();
  await game.start();
  await reachMainMenu(game);
  for (const place of ['menu', 'game screen', 'game screen at a new font size']) {
    if (place === 'game screen') await startNewGame(game);
    if (place === 'game screen at a new font size') {
      // Several sizes in one task, as the page's fit tries them: what shows
      // is drawn at the last, with a bitmap of the size it is shown at.
      const sharp = await game.page.evaluate(() => {
        const term = window.velmor.term;
        const size = term.options.fontSize;
        for (const next of [2 * size, size / 2, size + 3]) term.options.fontSize = next;
        return new Promise((resolve) => {
          setTimeout(() => {
            const grid = document.querySelector('.velmor-grid');
            resolve(grid.width / grid.getBoundingClientRect().width / window.devicePixelRatio);
          });
        });
      });
      assert.ok(Math.abs(sharp - 1) < 0.01, `the canvas has ${sharp} device pixels to a shown one`);
    }
    const { faults, boxes, joins } = await game.page.evaluate(checkPicture, '.velmor-grid');
    assert.deepEqual(faults, [], `the ${place}`);
    assert.ok(boxes > 100 && joins > 100, `the ${place} has ${boxes} box glyphs and ${joins} joins`);
  }
});

test('the cursor sits where the buffer has it, an underline blinking while a name is typed, and hides after', async () => {
  const game = await session.newPage();
  await game.start();
  await reachMainMenu(game);
  const hidden = await game.page.evaluate(cursorPlace);
  assert.equal(hidden.hidden, true, 'no cursor in the menu');

  await game.press('s');
  await game.waitForText(13, 1, 'В него будет сохранена игра : ');
  await game.type('ab');
  await game.waitForScreen((s) => s.text[12].slice(30, 32).toLowerCase() === 'ab', 'the typed name');
  const typing = await game.page.evaluate(cursorPlace);
  assert.equal(typing.hidden, false);
  assert.deepEqual({ row: typing.row, column: typing.column }, typing.buffer);
  assert.deepEqual(typing.buffer, { row: 13, column: 33 });
  assert.equal(typing.bottom, typing.row, 'the underline lies on the cell\'s bottom lines');
  assert.ok(typing.height > 0 && typing.height < 0.5, `an underline, ${typing.height} of the cell high`);
  assert.equal(typing.blinks, true);

  await game.press('Enter');
  await game.waitForScreen(showsMainMenu, 'the menu after the save');
  assert.equal((await game.page.evaluate(cursorPlace)).hidden, true, 'no cursor back in the menu');
});

// In the page: writes `data` into the widget and, after the render that
// shows it, reads the cells at `cells` ([row, column], 1-based) on the grid
// and on the blink layer: whether the grid shows any ink there, whether the
// layer holds the cell (opaque) and any ink in it.
function writeAndRead(data, cells) {
  return new Promise((resolve) => {
    const term = window.velmor.term;
    const done = term.onRender(() => {
      done.dispose();
      const read = (canvas) => canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const grid = document.querySelector('.velmor-grid');
      const layer = document.querySelector('.velmor-blink');
      const gridPixels = read(grid);
      const layerPixels = read(layer);
      const cellW = grid.width / term.cols;
      const cellH = grid.height / term.rows;
      resolve({
        layerHidden: layer.hidden,
        animations: document.getAnimations().filter((a) => a.effect.target === layer).map((a) => {
          const { duration, iterations } = a.effect.getComputedTiming();
          const state = a.playState;
          const animated = a.effect.getKeyframes().flatMap((k) => Object.keys(k))
            .filter((key) => !['offset', 'computedOffset', 'easing', 'composite'].includes(key));
          // The layer's opacity through one period, and in the next.
          const opacities = [0.05, 0.45, 0.55, 0.95, 1.05].map((part) => {
            a.currentTime = part * duration;
            return Number(getComputedStyle(layer).opacity);
          });
          return { state, duration, iterations: String(iterations), animated: [...new Set(animated)], opacities };
        }),
        cells: cells.map(([row, column]) => {
          let gridInk = false;
          let layerOpaque = true;
          let layerInk = false;
          for (let y = (row - 1) * cellH; y < row * cellH; y++) {
            for (let x = (column - 1) * cellW; x < column * cellW; x++) {
              const i = 4 * (y * grid.width + x);
              if (gridPixels[i] || gridPixels[i + 1] || gridPixels[i + 2]) gridInk = true;
              if (layerPixels[i + 3] !== 255) layerOpaque = false;
              if (layerPixels[i] || layerPixels[i + 1] || layerPixels[i + 2]) layerInk = true;
            }
          }
          return { gridInk, layerOpaque, layerInk };
        }),
      });
    });
    term.write(data);
  });
}

test('blinking text blinks at the PC\'s rate on a layer the compositor animates, and only while there is some', async () => {
  const game = await session.newPage();
  const yellow = '38;2;255;255;85;48;2;0;0;0';
  const blinking = { gridInk: false, layerOpaque: true, layerInk: true };
  const steady = { gridInk: true, layerOpaque: false, layerInk: false };

  const shown = await game.page.evaluate(writeAndRead, `\x1b[3;5H\x1b[0;5;${yellow}mAB\x1b[0;${yellow}mCD`,
    [[3, 5], [3, 6], [3, 7], [3, 8]]);
  assert.deepEqual(shown.cells, [blinking, blinking, steady, steady]);
  assert.equal(shown.layerHidden, false);
  // Shown for 16 frames of the VGA's 70 Hz text mode and hidden for 16, by
  // opacity alone, which the compositor runs without the page.
  assert.equal(shown.animations.length, 1);
  const [blink] = shown.animations;
  assert.equal(blink.state, 'running');
  assert.ok(Math.abs(blink.duration - (32 / 70.087) * 1000) < 0.5, `a period of ${blink.duration} ms`);
  assert.equal(blink.iterations, 'Infinity'); // as a text: Infinity does not pass as JSON
  assert.deepEqual(blink.animated, ['opacity']);
  assert.deepEqual(blink.opacities, [1, 1, 0, 0, 1]);

  // While it blinks the page renders nothing.
  const renders = await game.page.evaluate(() => new Promise((resolve) => {
    let count = 0;
    const counting = window.velmor.term.onRender(() => {
      count += 1;
    });
    setTimeout(() => {
      counting.dispose();
      resolve(count);
    }, 1200);
  }));
  assert.equal(renders, 0);

  // Steady text over the blinking cells: the layer empties and stops.
  const after = await game.page.evaluate(writeAndRead, `\x1b[3;5H\x1b[0;${yellow}mEF`, [[3, 5], [3, 6]]);
  assert.deepEqual(after.cells, [steady, steady]);
  assert.equal(after.layerHidden, true);
  assert.deepEqual(after.animations, []);
});
