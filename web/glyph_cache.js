// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture keeps between renders: each glyph drawn once per colour
// pair at the cell size of the moment, in one atlas canvas, to be copied
// into every cell that shows it; and what the canvas shows in each cell, so
// that a render touches only the cells that differ. A game day changes a few
// cells, so a render is mostly comparisons. One atlas rather than a canvas
// per glyph: a new canvas and its context cost a frame more than the glyph.
import { drawGlyph } from './glyphs.js';

// Glyphs in a row of the atlas; rows are added as glyphs come.
const atlasColumns = 32;

// `metrics`: the cell's size in device pixels and the font's placement, as
// drawGlyph takes them. A new size needs a new cache.
export function glyphCache(metrics) {
  const canvas = document.createElement('canvas');
  canvas.width = atlasColumns * metrics.width;
  canvas.height = metrics.height;
  return {
    metrics,
    canvas,
    ctx: canvas.getContext('2d', { alpha: false }),
    slots: new Map(), // code -> (fg * 2^24 + bg) -> slot
    count: 0,
  };
}

function newSlot(cache) {
  const { width, height } = cache.metrics;
  const slot = cache.count;
  cache.count += 1;
  const rows = Math.ceil(cache.count / atlasColumns);
  if (rows * height > cache.canvas.height) {
    // Twice the rows, the glyphs so far copied over.
    const grown = document.createElement('canvas');
    grown.width = cache.canvas.width;
    grown.height = 2 * cache.canvas.height;
    const ctx = grown.getContext('2d', { alpha: false });
    ctx.drawImage(cache.canvas, 0, 0);
    cache.canvas = grown;
    cache.ctx = ctx;
  }
  return slot;
}

// Where the glyph of `cell` ({ code, chars, fg, bg }) lies in the atlas,
// drawn there first if it is new: { x, y } in device pixels.
function glyphSlot(cache, cell) {
  let byColours = cache.slots.get(cell.code);
  if (!byColours) {
    byColours = new Map();
    cache.slots.set(cell.code, byColours);
  }
  const colours = cell.fg * 0x1000000 + cell.bg;
  let slot = byColours.get(colours);
  if (slot === undefined) {
    slot = newSlot(cache);
    byColours.set(colours, slot);
    const { metrics } = cache;
    drawGlyph(cache.ctx, cell, metrics, (slot % atlasColumns) * metrics.width,
      Math.floor(slot / atlasColumns) * metrics.height);
  }
  return slot;
}

// Copies the glyph of `cell` into `ctx` at device pixels (x, y).
export function drawCachedGlyph(cache, cell, ctx, x, y) {
  const slot = glyphSlot(cache, cell);
  const { width, height } = cache.metrics;
  const sx = (slot % atlasColumns) * width;
  const sy = Math.floor(slot / atlasColumns) * height;
  ctx.drawImage(cache.canvas, sx, sy, width, height, x, y, width, height);
}

// What `count` cells show: code -1 where a cell must be drawn again.
export function shownCells(count) {
  return {
    code: new Int32Array(count).fill(-1),
    fg: new Int32Array(count),
    bg: new Int32Array(count),
    blink: new Uint8Array(count),
  };
}

export function forgetShown(shown) {
  shown.code.fill(-1);
}

export function showsAlready(shown, i, cell) {
  return shown.code[i] === cell.code && shown.fg[i] === cell.fg && shown.bg[i] === cell.bg
    && shown.blink[i] === cell.blink;
}

export function noteShown(shown, i, cell) {
  shown.code[i] = cell.code;
  shown.fg[i] = cell.fg;
  shown.bg[i] = cell.bg;
  shown.blink[i] = cell.blink;
}
