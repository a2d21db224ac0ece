// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture keeps between renders: each glyph drawn once per colour
// pair at the cell size of the moment, on a canvas of its own, to be copied
// into every cell that shows it; and what the canvas shows in each cell, so
// that a render touches only the cells that differ. A game day changes a few
// cells, so a render is mostly comparisons. (One atlas canvas for all the
// glyphs cost the page about three times as much per copied cell.)
import { drawGlyph } from './glyphs.js';

// `metrics`: the cell's size in device pixels and the font's placement, as
// drawGlyph takes them. A new size needs a new cache.
export function glyphCache(metrics) {
  return { metrics, images: new Map() }; // code -> (fg * 2^24 + bg) -> canvas
}

// Copies the glyph of `cell` ({ code, chars, fg, bg }) into `ctx` at device
// pixels (x, y), drawn first on a canvas of its own if it is new.
export function drawCachedGlyph(cache, cell, ctx, x, y) {
  let byColours = cache.images.get(cell.code);
  if (!byColours) {
    byColours = new Map();
    cache.images.set(cell.code, byColours);
  }
  const colours = cell.fg * 0x1000000 + cell.bg;
  let image = byColours.get(colours);
  if (!image) {
    image = document.createElement('canvas');
    image.width = cache.metrics.width;
    image.height = cache.metrics.height;
    drawGlyph(image.getContext('2d', { alpha: false }), cell, cache.metrics);
    byColours.set(colours, image);
  }
  ctx.drawImage(image, x, y);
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
