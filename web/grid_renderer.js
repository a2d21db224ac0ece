// SPDX-License-Identifier: GPL-3.0-or-later
// The widget's cells drawn on one canvas, in place of the widget's own DOM
// rows. A game day changes a few cells; the DOM rows rebuilt a whole line of
// spans for them, and its style, layout and paint cost the page more than
// everything else a day does. Here each cell that differs from what the
// canvas shows is copied from its cached glyph (glyph_cache.js, drawn by
// glyphs.js), and nothing else is touched. Above the canvas lie the blinking
// cells' glyphs, the selection and the cursor, each animated by the
// compositor, so that nothing waiting on the screen costs the page a frame.
//
// It plugs into the widget through widget_internals.js; the browser tests
// read the screen from the widget's buffer and hold the picture to it
// (web/tests/grid_renderer.test.js).
import { drawCachedGlyph, forgetShown, glyphCache, noteShown, showsAlready, shownCells } from './glyph_cache.js';
import { css } from './glyphs.js';
import {
  cellSize, cursorModes, devicePixelRatio, drawRefreshesAtOnce, hasFocus, inputBoxFollowsShownCursorOnly,
  parseWritesAtOnce, replaceRenderer, screenElement,
} from './widget_internals.js';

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

// The cell at `x` of `line` as the picture compares it, read through
// `into`; its text is read only to draw it. The program paints every cell
// in 24-bit colours; a cell it has not painted yet shows the theme's.
function readCell(line, x, into, defaults, cell) {
  line.getCell(x, into);
  cell.code = into.getCode();
  cell.fg = into.isFgRGB() ? into.getFgColor() : defaults.fg;
  cell.bg = into.isBgRGB() ? into.getBgColor() : defaults.bg;
  cell.blink = into.isBlink() ? 1 : 0;
  return cell;
}

export function useGridRenderer(term, theme) {
  const screen = screenElement(term);
  const defaults = { fg: parseInt(theme.foreground.slice(1), 16), bg: parseInt(theme.background.slice(1), 16) };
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
  const selection = overlay('velmor-selection');
  const cursor = overlay('velmor-cursor');
  cursor.hidden = true;
  screen.append(grid.canvas, blinking.canvas, selection, cursor);

  const dimensions = {
    css: { canvas: { width: 0, height: 0 }, cell: { width: 0, height: 0 } },
    device: { canvas: { width: 0, height: 0 }, cell: { width: 0, height: 0 }, char: { width: 0, height: 0, left: 0, top: 0 } },
  };
  let cols = term.cols;
  let rows = term.rows;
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
    const dpr = devicePixelRatio(term);
    const size = cellSize(term);
    cellW = Math.max(1, Math.round(size.width * dpr));
    cellH = Math.max(1, Math.ceil(size.height * dpr));
    const cssW = (cellW * cols) / dpr;
    const cssH = (cellH * rows) / dpr;
    Object.assign(dimensions.device.canvas, { width: cellW * cols, height: cellH * rows });
    Object.assign(dimensions.device.cell, { width: cellW, height: cellH });
    Object.assign(dimensions.device.char, { width: cellW, height: cellH });
    Object.assign(dimensions.css.canvas, { width: cssW, height: cssH });
    Object.assign(dimensions.css.cell, { width: cssW / cols, height: cssH / rows });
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
    const font = `${term.options.fontSize * devicePixelRatio(term)}px ${term.options.fontFamily}`;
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
        if (!showsAlready(shown, i, readCell(line, x, into, defaults, cell))) draw(i, x, y);
      }
    }
    if (blinkedBefore !== blinkingCells > 0) blinkWhileAny(blinkingCells > 0);
    moveCursor();
  }

  // The cursor as the PC draws it: the cell's own foreground colour over its
  // lower lines (overwrite) or the whole cell (insert), blinking while the
  // terminal has the focus.
  function moveCursor() {
    const buffer = term.buffer.active;
    const modes = cursorModes(term);
    const hidden = modes.hidden || buffer.viewportY !== buffer.baseY;
    const x = Math.min(buffer.cursorX, cols - 1);
    const y = buffer.cursorY;
    const i = y * cols + x;
    const key = hidden ? 'hidden' : `${x} ${y} ${modes.style} ${modes.blink} ${shown.fg[i]} ${cellW} ${cellH}`;
    if (key === cursorKey) return;
    cursorKey = key;
    cursor.hidden = hidden;
    if (hidden) return;
    const dpr = devicePixelRatio(term);
    const lines = modes.style === 'block' ? cellH : Math.max(1, Math.round(cellH / 8));
    Object.assign(cursor.style, {
      left: `${(x * cellW) / dpr}px`,
      top: `${(y * cellH + cellH - lines) / dpr}px`,
      width: `${cellW / dpr}px`,
      height: `${lines / dpr}px`,
      backgroundColor: css(shown.fg[i]),
    });
    cursor.classList.toggle('blink', modes.blink);
  }

  function select(start, end, columnMode) {
    selection.replaceChildren();
    if (!start || !end) return;
    const top = term.buffer.active.viewportY;
    const dpr = devicePixelRatio(term);
    const span = (x0, x1, y) => {
      if (y < 0 || y >= rows || x1 <= x0) return;
      const part = document.createElement('div');
      Object.assign(part.style, {
        left: `${(x0 * cellW) / dpr}px`, top: `${(y * cellH) / dpr}px`,
        width: `${((x1 - x0) * cellW) / dpr}px`, height: `${cellH / dpr}px`,
      });
      selection.append(part);
    };
    const [startX, startRow] = start;
    const [endX, endRow] = end;
    for (let row = startRow; row <= endRow; row++) {
      if (columnMode) {
        span(Math.min(startX, endX), Math.max(startX, endX), row - top);
      } else {
        span(row === startRow ? startX : 0, row === endRow ? endX : cols, row - top);
      }
    }
  }

  const focus = (focused) => screen.classList.toggle('velmor-focus', focused);

  remeasure();
  redraw();
  replaceRenderer(term, {
    dimensions,
    render,
    forget,
    resize(newCols, newRows) {
      cols = newCols;
      rows = newRows;
      remeasure();
    },
    remeasure,
    focus,
    select,
    moveCursor,
    dispose() {
      blink?.cancel();
      for (const element of [grid.canvas, blinking.canvas, selection, cursor]) element.remove();
    },
  });
  parseWritesAtOnce(term);
  drawRefreshesAtOnce(term);
  inputBoxFollowsShownCursorOnly(term);
  focus(hasFocus(term));
}
