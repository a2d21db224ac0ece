// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture draws: one cell's glyph in its two colours on a canvas of
// the cell's size. The box-drawing and block glyphs are drawn as lines and
// rectangles on the cell's own pixels, so that frames meet across cells as
// on a PC text screen, whatever the font's metrics; the shades are the PC's
// dot patterns; every other glyph is the font's.

// A 24-bit colour as CSS has it.
export const css = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;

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


// Draws the glyph `code` (`chars` as text) in `fg` on `bg` over the whole of
// `ctx`'s canvas, a cell of `width` x `height` device pixels; `font` and
// `baseline` place a glyph of text.
export function drawGlyph(ctx, { code, chars, fg, bg }, { width, height, font, baseline }) {
  ctx.fillStyle = css(bg);
  ctx.fillRect(0, 0, width, height);
  ctx.fillStyle = css(fg);
  if (boxArms.has(code)) {
    drawBox(ctx, boxArms.get(code), width, height);
  } else if (blocks.has(code)) {
    const [l, t, r, b] = blocks.get(code);
    const x0 = Math.round(l * width);
    const y0 = Math.round(t * height);
    ctx.fillRect(x0, y0, Math.round(r * width) - x0, Math.round(b * height) - y0);
  } else if (shades.has(code)) {
    drawShade(ctx, shades.get(code), width, height, fg, bg);
  } else if (chars !== '' && chars !== ' ') {
    ctx.font = font;
    ctx.fillText(chars, 0, baseline, width);
  }
}
