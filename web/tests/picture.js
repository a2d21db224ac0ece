// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's picture held to the terminal's buffer, cell by cell:
// blanks in their background alone, glyphs in their two colours, the
// box-drawing and block glyphs crisp and joined to their neighbours across
// every cell edge. The renderer's test holds the page's picture to it.

// In the page, right after a render of the whole screen: every cell of the
// buffer against its pixels on the canvas `selector` names (copied at once).
// Returns the faults found (at most `limit`, one a cell or a join), the box
// glyphs seen and the joins between them.
export function checkPicture(selector, limit = 5) {
  return new Promise((resolve) => {
    const term = window.velmor.term;
    const shown = document.querySelector(selector);
    const done = term.onRender(() => {
      done.dispose();
      const canvas = document.createElement('canvas');
      canvas.width = shown.width;
      canvas.height = shown.height;
      const ctx = canvas.getContext('2d');
      ctx.drawImage(shown, 0, 0);
      const pixels = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      const cellW = canvas.width / term.cols;
      const cellH = canvas.height / term.rows;
      const rgb = (x, y) => {
        const i = 4 * (y * canvas.width + x);
        return (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      };
      const channels = (c) => [c >> 16, (c >> 8) & 255, c & 255];
      const between = (c, a, b) => channels(c).every((v, k) => v >= Math.min(channels(a)[k], channels(b)[k]) - 2
        && v <= Math.max(channels(a)[k], channels(b)[k]) + 2);
      // Box drawing U+2500-U+257F and the blocks and shades U+2580-U+259F.
      const drawnGlyph = (code) => code >= 0x2500 && code <= 0x259f;
      const buffer = term.buffer.active;
      const cell = buffer.getNullCell();
      const faults = [];
      let faultCount = 0;
      const fault = (text) => {
        faultCount += 1;
        if (faults.length < limit) faults.push(text);
      };
      const cells = [];
      let boxes = 0;
      for (let row = 0; row < term.rows; row++) {
        const line = buffer.getLine(row);
        cells.push([]);
        for (let col = 0; col < term.cols; col++) {
          line.getCell(col, cell);
          const code = cell.getCode();
          // The program paints in 24 bits; cells it never painted keep the
          // theme's colours.
          const fg = cell.isFgRGB() ? cell.getFgColor() : cell.isFgDefault() ? 0xaaaaaa : -1;
          const bg = cell.isBgRGB() ? cell.getBgColor() : cell.isBgDefault() ? 0x000000 : -1;
          if (fg < 0 || bg < 0) fault(`row ${row + 1} column ${col + 1}: a palette colour`);
          cells[row].push({ code, fg });
          const x0 = col * cellW;
          const y0 = row * cellH;
          let inked = 0;
          for (let y = y0; y < y0 + cellH; y++) {
            for (let x = x0; x < x0 + cellW; x++) {
              const c = rgb(x, y);
              if (c !== bg) inked += 1;
              const allowed = code === 32 || code === 0 ? c === bg
                : drawnGlyph(code) ? c === bg || c === fg : between(c, fg, bg);
              if (!allowed) {
                fault(`row ${row + 1} column ${col + 1} "${cell.getChars()}": pixel ${c.toString(16)} at ${x - x0},${y - y0}`);
                y = y0 + cellH;
                break;
              }
            }
          }
          if (code > 32 && inked === 0) fault(`row ${row + 1} column ${col + 1} "${cell.getChars()}" is blank`);
          if (code >= 0x2500 && code <= 0x257f) boxes += 1;
        }
      }
      // Where a line leaves a box glyph's edge, the neighbouring glyph takes
      // it up at the very same pixels: frames have no gaps and no steps.
      const inkAlong = (row, col, edge) => {
        const x0 = col * cellW;
        const y0 = row * cellH;
        const { fg } = cells[row][col];
        const at = [];
        const length = edge === 'top' || edge === 'bottom' ? cellW : cellH;
        for (let k = 0; k < length; k++) {
          const x = edge === 'left' ? x0 : edge === 'right' ? x0 + cellW - 1 : x0 + k;
          const y = edge === 'top' ? y0 : edge === 'bottom' ? y0 + cellH - 1 : y0 + k;
          if (rgb(x, y) === fg) at.push(k);
        }
        return at.join();
      };
      const isBox = (row, col) => cells[row][col].code >= 0x2500 && cells[row][col].code <= 0x257f;
      let joins = 0;
      for (let row = 0; row < term.rows; row++) {
        for (let col = 0; col < term.cols; col++) {
          if (!isBox(row, col)) continue;
          if (col + 1 < term.cols && isBox(row, col + 1)) {
            const here = inkAlong(row, col, 'right');
            const there = inkAlong(row, col + 1, 'left');
            if (here !== there) fault(`row ${row + 1}: columns ${col + 1} and ${col + 2} meet at [${here}] and [${there}]`);
            if (here !== '') joins += 1;
          }
          if (row + 1 < term.rows && isBox(row + 1, col)) {
            const here = inkAlong(row, col, 'bottom');
            const there = inkAlong(row + 1, col, 'top');
            if (here !== there) fault(`column ${col + 1}: rows ${row + 1} and ${row + 2} meet at [${here}] and [${there}]`);
            if (here !== '') joins += 1;
          }
        }
      }
      resolve({ faults, faultCount, boxes, joins });
    });
    term.refresh(0, term.rows - 1);
  });
}
