// SPDX-License-Identifier: GPL-3.0-or-later
// The widget's cells drawn on one canvas, in place of the widget's own DOM
// rows. A game day changes a few cells; the DOM rows rebuilt a whole line of
// spans for them, and its style, layout and paint cost the page more than
// everything else a day does. Here each cell that differs from what the
// canvas shows is copied from a glyph drawn once per colour pair, and nothing
// else is touched. The box-drawing and block glyphs are drawn as lines and
// rectangles on the cell's own pixels, so that frames meet across cells as
// on a PC text screen, whatever the font's metrics.
//
// It takes the widget's place through the widget's render service, which the
// pinned widget version (package-lock.json) has; the browser tests read the
// screen from the widget's buffer and hold the picture to it
// (web/tests/grid_renderer.test.js).

// Box-drawing glyphs as their four arms (up, right, down, left): 0 none,
// 1 single, 2 double.
const boxArms = new Map([
  [0x2500, [0, 1, 0, 1]], [0x2502, [1, 0, 1, 0]], [0x250c, [0, 1, 1, 0]], [0x2510, [0, 0, 1, 1]],
  [0x2514, [1, 1, 0, 0]], [0x2518, [1, 0, 0, 1]], [0x251c, [1, 1, 1, 0]], [0x2524, [1, 0, 1, 1]],
  [0x252c, [0, 1, 1, 1]], [0x2534, [1, 1, 0, 1]], [0x253c, [1, 1, 1, 1]],
  [0x2550, [0, 2, 0, 2]], [0x2551, [2, 0, 2, 0]], [0x2552, [0, 2, 1, 0]], [0x2553, [0, 1, 2, 0]],
  [0x2554, [0, 2, 2, 0]], [0x2555, [0, 0, 1, 2]], [0x2556, [0, 0, 2, 1]], [0x2557, [0, 0, 2, 2]],
  [0x2558, [1, 2, 0, 0]], [0x2559, [2, 1, 0, 0]], [0x255a, [2, 2, 0, 0]], [0x255b, [1, 0, 0, 2]],
  [0x255c, [2, 0, 0, 1]], [0x255d, [2, 0, 0, 2]], [0x255e, [1, 2, 1, 0]], [0x255f, [2, 1, 2, 0]],
  [0x2560, [2, 2, 2, 0]], [0x2561, [1, 0, 1, 2]], [0x2562, [2, 0, 2, 1]], [0x2563, [2, 0, 2, 2]],
  [0x2564, [0, 2, 1, 2]], [0x2565, [0, 1, 2, 1]], [0x2566, [0, 2, 2, 2]], [0x2567, [1, 2, 0, 2]],
  [0x2568, [2, 1, 0, 1]], [0x2569, [2, 2, 0, 2]], [0x256a, [1, 2, 1, 2]], [0x256b, [2, 1, 2, 1]],
  [0x256c, [2, 2, 2, 2]],
]);

// Block glyphs as the part of the cell they fill (fractions of its width and
// height: left, top, right, bottom).
const blocks = new Map([
  [0x2588, [0, 0, 1, 1]], [0x2580, [0, 0, 1, 0.5]], [0x2584, [0, 0.5, 1, 1]],
  [0x258c, [0, 0, 0.5, 1]], [0x2590, [0.5, 0, 1, 1]],
]);

// The shades as the PC's dot patterns: two rows of eight dots, repeated.
const shades = new Map([[0x2591, [0x22, 0x88]], [0x2592, [0x55, 0xaa]], [0x2593, [0xdd, 0x77]]]);

// Draws the box glyph `arms` in a w x h cell. A line is 1/16 of the cell
// high or 1/8 wide, as on the PC's 8x16 cell; a double arm is two such lines
// with a line's width between them. Where arms meet, each line runs on over
// the line it joins, so corners close and crossings of doubles stay open.
function drawBox(ctx, [up, right, down, left], w, h) {
  const t = Math.max(1, Math.round(h / 16)); // a horizontal line's thickness
  const tw = Math.max(1, Math.round(w / 8)); // a vertical line's
  const cx = Math.floor((w - tw) / 2);
  const cy = Math.floor((h - t) / 2);
  // An arm of `style` beside the `opposite` one, with the arms across it
  // double before and after it (up and down for a horizontal arm, left and
  // right for a vertical one). `line(from, offset)` draws from `from` to the
  // cell's edge; the stops are where a line starts, seen from the arm's side:
  // the middle line, and the near and far lines of a double across it.
  const arm = (style, opposite, doubleBefore, doubleAfter, stops, line) => {
    const across = doubleBefore || doubleAfter;
    if (style === 1) {
      // Straight through a single opposite arm; up to a double that runs
      // through; over to the far line of a double that only turns.
      if (opposite === 1) line(stops.middle, 0);
      else if (doubleBefore && doubleAfter) line(stops.near, 0);
      else if (across) line(stops.far, 0);
      else line(stops.middle, 0);
    } else if (style === 2) {
      // Each of the two lines turns into a double on its side, runs on into
      // the opposite double, or closes the outer corner.
      const stop = (turnsHere) => {
        if (turnsHere) return stops.near;
        if (opposite === 2 || !across) return stops.middle;
        return stops.far;
      };
      line(stop(doubleBefore), -1);
      line(stop(doubleAfter), 1);
    }
  };
  const gx = tw; // a double line's distance from the middle line
  const gy = t;
  // `offset` -1 and 1 are a double's two lines, 0 the single line.
  const horizontal = (edge) => (from, offset) => ctx.fillRect(Math.min(from, edge), cy + offset * gy, Math.abs(edge - from), t);
  const vertical = (edge) => (from, offset) => ctx.fillRect(cx + offset * gx, Math.min(from, edge), tw, Math.abs(edge - from));
  arm(right, left, up === 2, down === 2, { middle: cx, near: cx + gx, far: cx - gx }, horizontal(w));
  arm(left, right, up === 2, down === 2, { middle: cx + tw, near: cx - gx + tw, far: cx + gx + tw }, horizontal(0));
  arm(down, up, left === 2, right === 2, { middle: cy, near: cy + gy, far: cy - gy }, vertical(h));
  arm(up, down, left === 2, right === 2, { middle: cy + t, near: cy - gy + t, far: cy + gy + t }, vertical(0));
}

function drawShade(ctx, rows, w, h, fg, bg) {
  const image = ctx.createImageData(w, h);
  const pixels = new Uint32Array(image.data.buffer);
  // ImageData is RGBA in memory: on little-endian machines ABGR as a word.
  const word = (rgb) => 0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff);
  const on = word(fg);
  const off = word(bg);
  for (let y = 0; y < h; y++) {
    const bits = rows[y % 2];
    for (let x = 0; x < w; x++) pixels[y * w + x] = bits & (0x80 >> (x % 8)) ? on : off;
  }
  ctx.putImageData(image, 0, 0);
}

const css = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;

const number = (text) => parseInt(text.slice(1), 16);

export function useGridRenderer(term, theme) {
  const core = term._core;
  const renderService = core._renderService;
  const charSize = core._charSizeService;
  const browser = core._coreBrowserService;
  const screen = core.screenElement;
  // The program paints every cell in 24-bit colours; a cell it has not
  // painted yet shows the theme's.
  const defaultFg = number(theme.foreground);
  const defaultBg = number(theme.background);

  const canvas = document.createElement('canvas');
  canvas.className = 'velmor-grid';
  const ctx = canvas.getContext('2d', { alpha: false });
  const cursor = document.createElement('div');
  cursor.className = 'velmor-cursor';
  cursor.hidden = true;
  const selection = document.createElement('div');
  selection.className = 'velmor-selection';
  screen.append(canvas, selection, cursor);

  const dimensions = {
    css: { canvas: { width: 0, height: 0 }, cell: { width: 0, height: 0 } },
    device: { canvas: { width: 0, height: 0 }, cell: { width: 0, height: 0 }, char: { width: 0, height: 0, left: 0, top: 0 } },
  };
  let cols = term.cols;
  let rows = term.rows;
  let cellW = 1;
  let cellH = 1;
  let baseline = 0;
  // What the canvas shows in each cell; -1 where it must be drawn again.
  let shownCode = new Int32Array(0);
  let shownFg = new Int32Array(0);
  let shownBg = new Int32Array(0);
  let glyphs = new Map(); // `${code} ${fg} ${bg}` -> a cell-sized canvas
  let cursorKey = '';
  const cell = term.buffer.active.getNullCell();

  function forgetShown() {
    shownCode.fill(-1);
  }

  function measure() {
    const dpr = browser.dpr;
    cellW = Math.max(1, Math.round(charSize.width * dpr));
    cellH = Math.max(1, Math.ceil(charSize.height * dpr));
    const cssW = (cellW * cols) / dpr;
    const cssH = (cellH * rows) / dpr;
    Object.assign(dimensions.device.canvas, { width: cellW * cols, height: cellH * rows });
    Object.assign(dimensions.device.cell, { width: cellW, height: cellH });
    Object.assign(dimensions.device.char, { width: cellW, height: cellH });
    Object.assign(dimensions.css.canvas, { width: cssW, height: cssH });
    Object.assign(dimensions.css.cell, { width: cssW / cols, height: cssH / rows });
    canvas.width = cellW * cols;
    canvas.height = cellH * rows;
    for (const element of [canvas, screen]) {
      element.style.width = `${cssW}px`;
      element.style.height = `${cssH}px`;
    }
    const fontPx = term.options.fontSize * dpr;
    ctx.font = `${fontPx}px ${term.options.fontFamily}`;
    const metrics = ctx.measureText('W');
    // The glyph's line box centred in the cell, as the text of a DOM row is.
    baseline = Math.round((cellH - metrics.fontBoundingBoxAscent - metrics.fontBoundingBoxDescent) / 2
      + metrics.fontBoundingBoxAscent);
    glyphs = new Map();
    const count = cols * rows;
    if (shownCode.length !== count) {
      shownCode = new Int32Array(count);
      shownFg = new Int32Array(count);
      shownBg = new Int32Array(count);
    }
    forgetShown();
    cursorKey = '';
  }

  function glyph(code, chars, fg, bg) {
    const key = `${code} ${fg} ${bg}`;
    let image = glyphs.get(key);
    if (image) return image;
    image = document.createElement('canvas');
    image.width = cellW;
    image.height = cellH;
    const g = image.getContext('2d', { alpha: false });
    g.fillStyle = css(bg);
    g.fillRect(0, 0, cellW, cellH);
    g.fillStyle = css(fg);
    if (boxArms.has(code)) {
      drawBox(g, boxArms.get(code), cellW, cellH);
    } else if (blocks.has(code)) {
      const [l, t, r, b] = blocks.get(code);
      const x0 = Math.round(l * cellW);
      const y0 = Math.round(t * cellH);
      g.fillRect(x0, y0, Math.round(r * cellW) - x0, Math.round(b * cellH) - y0);
    } else if (shades.has(code)) {
      drawShade(g, shades.get(code), cellW, cellH, fg, bg);
    } else if (chars !== '' && chars !== ' ') {
      g.font = ctx.font;
      g.fillText(chars, 0, baseline, cellW);
    }
    glyphs.set(key, image);
    return image;
  }

  function renderRows(start, end) {
    const buffer = term.buffer.active;
    for (let y = start; y <= end; y++) {
      const line = buffer.getLine(buffer.viewportY + y);
      if (!line) continue;
      for (let x = 0; x < cols; x++) {
        line.getCell(x, cell);
        const code = cell.getCode();
        const fg = cell.isFgRGB() ? cell.getFgColor() : defaultFg;
        const bg = cell.isBgRGB() ? cell.getBgColor() : defaultBg;
        const i = y * cols + x;
        if (shownCode[i] === code && shownFg[i] === fg && shownBg[i] === bg) continue;
        shownCode[i] = code;
        shownFg[i] = fg;
        shownBg[i] = bg;
        ctx.drawImage(glyph(code, cell.getChars(), fg, bg), x * cellW, y * cellH);
      }
    }
    placeCursor();
  }

  // The cursor as the PC draws it: the cell's own foreground colour over its
  // lower lines (overwrite) or the whole cell (insert), blinking while the
  // terminal has the focus. The blink is a compositor animation, so a
  // waiting cursor costs the page no frames.
  function placeCursor() {
    const buffer = term.buffer.active;
    const hidden = core.coreService.isCursorHidden || buffer.viewportY !== buffer.baseY;
    const x = Math.min(buffer.cursorX, cols - 1);
    const y = buffer.cursorY;
    const i = y * cols + x;
    const style = core.coreService.decPrivateModes.cursorStyle ?? term.options.cursorStyle;
    const blink = core.coreService.decPrivateModes.cursorBlink ?? term.options.cursorBlink;
    const key = hidden ? 'hidden' : `${x} ${y} ${style} ${blink} ${shownFg[i]} ${cellW} ${cellH}`;
    if (key === cursorKey) return;
    cursorKey = key;
    cursor.hidden = hidden;
    if (hidden) return;
    const dpr = browser.dpr;
    const lines = style === 'block' ? cellH : Math.max(1, Math.round(cellH / 8));
    Object.assign(cursor.style, {
      left: `${(x * cellW) / dpr}px`,
      top: `${(y * cellH + cellH - lines) / dpr}px`,
      width: `${cellW / dpr}px`,
      height: `${lines / dpr}px`,
      backgroundColor: css(shownFg[i]),
    });
    cursor.classList.toggle('blink', blink);
  }

  function showSelection(start, end, columnMode) {
    selection.replaceChildren();
    if (!start || !end) return;
    const top = term.buffer.active.viewportY;
    const dpr = browser.dpr;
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

  const renderer = {
    dimensions,
    // The selection and the cursor draw themselves: no redraw is asked for.
    onRequestRedraw: () => ({ dispose() {} }),
    dispose() {
      canvas.remove();
      cursor.remove();
      selection.remove();
    },
    handleDevicePixelRatioChange: measure,
    handleResize(newCols, newRows) {
      cols = newCols;
      rows = newRows;
      measure();
    },
    handleCharSizeChanged: measure,
    handleBlur() {
      screen.classList.remove('velmor-focus');
    },
    handleFocus() {
      screen.classList.add('velmor-focus');
    },
    handleSelectionChanged: showSelection,
    handleCursorMove: placeCursor,
    clear: forgetShown,
    renderRows,
  };
  measure();
  renderService.setRenderer(renderer);
  if (document.activeElement === core.textarea) screen.classList.add('velmor-focus');
  return renderer;
}
