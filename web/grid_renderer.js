// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's cells drawn on one canvas. A game day changes a few cells:
// each cell that differs from what the canvas shows is copied from its
// cached glyph (glyph_cache.js, drawn by glyphs.js), and nothing else is
// touched. Above the canvas lie the blinking cells' glyphs and the cursor,
// each animated by the compositor, so that nothing waiting on the screen
// costs the page a frame.
//
// It draws from the parser's public buffer (web/terminal.js); the browser
// tests hold the picture to that buffer (web/tests/grid_renderer.test.js).
import { drawCachedGlyph, forgetShown, glyphCache, noteShown, showsAlready, shownCells } from './glyph_cache.js';
import { css } from './glyphs.js';

// The theme's colours (the widget's ITheme form, '#rrggbb') by their ANSI
// names, in the order of the colour numbers.
export const ansiNames = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
export const brightName = (name) => `bright${name[0].toUpperCase()}${name.slice(1)}`;

// Text with the blink attribute (SGR 5) blinks as on the PC: shown for 16
// frames of the VGA's 70 Hz text mode and hidden for 16.
export const blinkPeriodMs = (32 / 70.087) * 1000;

function overlay(className) {
  const element = document.createElement('div');
  element.className = className;
  return element;
}

function layer(className, options) {
  const canvas = document.createElement('canvas');
  canvas.className = className;
  return { canvas, ctx: canvas.getContext('2d', options) };
}

// A cell's colour as a 24-bit number: the program paints every cell in 24
// bits; a palette colour is the theme's, and a cell not painted yet shows the
// theme's own colour.
function colour(isRGB, isPalette, value, palette, fallback) {
  if (isRGB) return value;
  return isPalette ? palette[value] ?? fallback : fallback;
}

// The cell at `x` of `line` as the picture compares it, read through
// `into`; its text is read only to draw it.
function readCell(line, x, into, colours, cell) {
  line.getCell(x, into);
  cell.code = into.getCode();
  cell.fg = colour(into.isFgRGB(), into.isFgPalette(), into.getFgColor(), colours.palette, colours.fg);
  cell.bg = colour(into.isBgRGB(), into.isBgPalette(), into.getBgColor(), colours.palette, colours.bg);
  cell.blink = into.isBlink() ? 1 : 0;
  return cell;
}

// Draws `term`'s cells (the parser, whose public buffer is read) in
// `screen`. `view` tells what the picture cannot read from the buffer:
//   cellSize()        one cell in CSS pixels at the font of the moment
//   font(scale)       the CSS font at `scale` times its size
//   cursorModes()     { hidden, style ('block', 'underline' or 'bar'), blink }
//   input             the input element, kept over the shown cursor, where an
//                     input method shows what is being composed
//   rendered(start, end)  called after each render
// Returns the picture: render(startRow, endRow) draws the cells that changed
// in those rows, remeasure() follows a new font size or pixel ratio,
// focus(focused) shows whether the keys come to the terminal.
export function useGridRenderer(screen, term, theme, view) {
  const rgb = (cssColour) => parseInt(cssColour.slice(1), 16);
  const colours = {
    fg: rgb(theme.foreground),
    bg: rgb(theme.background),
    palette: [...ansiNames, ...ansiNames.map(brightName)].map((name) => rgb(theme[name])),
  };
  // Desynchronized: the browser shows what is drawn without a frame of the
  // page and without a copy of the whole canvas, where a normal canvas is
  // copied twice a frame (before the first draw after one, and for it) to
  // change a cell or two; that and the frame were most of a game day's cost.
  const grid = layer('velmor-grid', { alpha: false, desynchronized: true });
  // The blinking cells' glyphs, over their blanks on the grid; clear
  // elsewhere. Its opacity blinks while it holds any: even a paused
  // animation costs each frame a style update.
  const blinking = layer('velmor-blink', { alpha: true });
  blinking.canvas.hidden = true;
  let blink = null;
  function blinkWhileAny(any) {
    blinking.canvas.hidden = !any;
    if (any) {
      blink = blinking.canvas.animate(
        [{ opacity: 1, easing: 'step-end' }, { opacity: 0, offset: 0.5, easing: 'step-end' }, { opacity: 0 }],
        { duration: blinkPeriodMs, iterations: Infinity });
    } else {
      blink.cancel();
      blink = null;
    }
  }
  const cursor = overlay('velmor-cursor');
  cursor.hidden = true;
  screen.append(grid.canvas, blinking.canvas, cursor);

  const { cols, rows } = term;
  let cellW = 1;
  let cellH = 1;
  let glyphs = null;
  let shown = shownCells(0);
  let blinkingCells = 0;
  let cursorKey = '';
  const into = term.buffer.active.getNullCell();
  const cell = { code: 0, chars: '', fg: 0, bg: 0, blink: 0 };

  function forget() {
    forgetShown(shown);
    blinking.ctx.clearRect(0, 0, blinking.canvas.width, blinking.canvas.height);
    if (blinkingCells > 0) blinkWhileAny(false);
    blinkingCells = 0;
    cursorKey = '';
  }

  // A new cell size lays the picture out at once, since the page fits the
  // terminal to the window by it, but the canvases are drawn anew only once
  // the task's changes are done: a fit tries a dozen font sizes in one go,
  // and a full redraw at each made the first frame wait most of a second.
  let redrawDue = false;
  let drawnAt = ''; // the canvases' size and font
  function remeasure() {
    const dpr = window.devicePixelRatio;
    const size = view.cellSize();
    cellW = Math.max(1, Math.round(size.width * dpr));
    cellH = Math.max(1, Math.ceil(size.height * dpr));
    const cssW = (cellW * cols) / dpr;
    const cssH = (cellH * rows) / dpr;
    for (const element of [grid.canvas, blinking.canvas, screen]) {
      element.style.width = `${cssW}px`;
      element.style.height = `${cssH}px`;
    }
    cursorKey = '';
    if (!redrawDue) {
      redrawDue = true;
      queueMicrotask(redraw);
    }
  }

  // The canvases at the cell size of the moment, and every cell on them; at
  // the size they already have, only the cells that changed meanwhile.
  function redraw() {
    redrawDue = false;
    const font = view.font(window.devicePixelRatio);
    const at = `${cellW} ${cellH} ${cols} ${rows} ${font}`;
    if (at !== drawnAt) {
      drawnAt = at;
      for (const { canvas } of [grid, blinking]) {
        canvas.width = cellW * cols;
        canvas.height = cellH * rows;
      }
      grid.ctx.font = font;
      const metrics = grid.ctx.measureText('W');
      // The glyph's line box centred in the cell, as the text of a DOM row is.
      const baseline = Math.round((cellH - metrics.fontBoundingBoxAscent - metrics.fontBoundingBoxDescent) / 2
        + metrics.fontBoundingBoxAscent);
      glyphs = glyphCache({ width: cellW, height: cellH, font, baseline });
      if (shown.code.length !== cols * rows) shown = shownCells(cols * rows);
      forget();
    }
    render(0, rows - 1);
  }

  // A blinking cell shows its blank on the grid and its glyph on the layer
  // above; the layer runs its animation only while it holds a glyph.
  function draw(i, x, y) {
    cell.chars = into.getChars();
    const px = x * cellW;
    const py = y * cellH;
    if (shown.code[i] !== -1 && shown.blink[i]) {
      blinking.ctx.clearRect(px, py, cellW, cellH);
      blinkingCells -= 1;
    }
    if (cell.blink) {
      drawCachedGlyph(glyphs, { code: 32, chars: ' ', fg: cell.fg, bg: cell.bg }, grid.ctx, px, py);
      drawCachedGlyph(glyphs, cell, blinking.ctx, px, py);
      blinkingCells += 1;
    } else {
      drawCachedGlyph(glyphs, cell, grid.ctx, px, py);
    }
    noteShown(shown, i, cell);
  }

  function render(start, end) {
    if (redrawDue) return; // the redraw draws every row
    const buffer = term.buffer.active;
    const blinkedBefore = blinkingCells > 0;
    for (let y = start; y <= end; y++) {
      const line = buffer.getLine(buffer.viewportY + y);
      if (!line) continue;
      for (let x = 0; x < cols; x++) {
        const i = y * cols + x;
        if (!showsAlready(shown, i, readCell(line, x, into, colours, cell))) draw(i, x, y);
      }
    }
    if (blinkedBefore !== blinkingCells > 0) blinkWhileAny(blinkingCells > 0);
    moveCursor();
    view.rendered(start, end);
  }

  // The cursor as the PC draws it: the cell's own foreground colour over its
  // lower lines (overwrite) or the whole cell (insert), blinking while the
  // terminal has the focus.
  function moveCursor() {
    const buffer = term.buffer.active;
    const modes = view.cursorModes();
    const hidden = modes.hidden || buffer.viewportY !== buffer.baseY;
    const x = Math.min(buffer.cursorX, cols - 1);
    const y = buffer.cursorY;
    const i = y * cols + x;
    const key = hidden ? 'hidden' : `${x} ${y} ${modes.style} ${modes.blink} ${shown.fg[i]} ${cellW} ${cellH}`;
    if (key === cursorKey) return;
    cursorKey = key;
    cursor.hidden = hidden;
    if (hidden) return;
    const dpr = window.devicePixelRatio;
    const lines = modes.style === 'block' ? cellH : Math.max(1, Math.round(cellH / 8));
    const left = `${(x * cellW) / dpr}px`;
    Object.assign(view.input.style, { left, top: `${(y * cellH) / dpr}px` });
    Object.assign(cursor.style, {
      left,
      top: `${(y * cellH + cellH - lines) / dpr}px`,
      width: `${cellW / dpr}px`,
      height: `${lines / dpr}px`,
      backgroundColor: css(shown.fg[i]),
    });
    cursor.classList.toggle('blink', modes.blink);
  }

  const focus = (focused) => screen.classList.toggle('velmor-focus', focused);

  remeasure();
  redraw();
  return { render, remeasure, focus };
}
