// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal in the window: the font scaled, never the grid, into what the
// page's other parts leave, in the visual viewport (the part of the page the
// browser shows, which the system keyboard shortens on a phone).
// - With a keyboard and mouse: the terminal above the control bar.
// - On a touch screen held sideways: the key buttons in the side margins.
// - Held upright: the terminal across the width, the key buttons below.
// - With the system keyboard up (a short viewport): the terminal at a
//   readable size alone, moved so that the cursor's row stays in sight.
import { velmor } from './page.js';

const term = velmor.term;
const main = document.querySelector('main');
const stage = document.getElementById('stage');
const controls = document.getElementById('controls');
const keys = document.getElementById('touch-keys');
const touchOnly = window.matchMedia('(hover: none) and (pointer: coarse)');

// The smallest row that stays readable, in CSS pixels.
const kReadableRow = 13;
// Below this height the system keyboard is taken to be up.
const shortViewport = 260;

function viewport() {
  const view = window.visualViewport;
  return view ? { width: view.width, height: view.height, top: view.offsetTop, left: view.offsetLeft }
    : { width: window.innerWidth, height: window.innerHeight, top: 0, left: 0 };
}

function modeFor({ width, height }) {
  if (!touchOnly.matches) return 'desk';
  if (height < shortViewport) return 'short';
  return width > height ? 'sideways' : 'upright';
}

function screenBox() {
  return term.element.getBoundingClientRect();
}

// The font size, to a tenth of a pixel, where `holds(screen box)` turns: the
// largest that holds when `holds` holds for small fonts, else the smallest.
function boundaryFont(holds) {
  const at = (size) => {
    term.options.fontSize = size;
    return holds(screenBox());
  };
  const smallHolds = at(4);
  let low = 4;
  let high = 200;
  while (high - low > 0.1) {
    const size = (low + high) / 2;
    if (at(size) === smallHolds) {
      low = size;
    } else {
      high = size;
    }
  }
  term.options.fontSize = smallHolds ? Math.floor(low * 10) / 10 : Math.ceil(high * 10) / 10;
}

let mode = null;

// The cursor's row in the middle of the viewport, as far as the screen lets.
function followCursor() {
  if (mode !== 'short') return;
  const box = screenBox();
  const row = box.height / term.rows;
  const shown = viewport().height;
  const wanted = (term.buffer.active.cursorY + 0.5) * row - shown / 2;
  const offset = Math.max(0, Math.min(box.height - shown, wanted));
  stage.style.setProperty('--follow', `${-offset}px`);
}

function fit() {
  const view = viewport();
  mode = modeFor(view);
  main.dataset.layout = mode;
  // The page's parts follow the visual viewport, wherever the browser has
  // scrolled it to.
  Object.assign(main.style, {
    width: `${view.width}px`, height: `${view.height}px`, transform: `translate(${view.left}px, ${view.top}px)`,
  });
  // The page's own text grows with a large window, within reason.
  main.style.setProperty('--ui', `${Math.max(16, Math.min(24, Math.min(view.width, view.height) / 45))}px`);
  stage.style.removeProperty('--follow');
  const sides = mode === 'sideways' ? [...keys.children].reduce((sum, half) => sum + half.offsetWidth, 0) : 0;
  const below = mode === 'upright' ? keys.offsetHeight : 0;
  const bar = mode === 'short' ? 0 : controls.offsetHeight;
  const width = view.width - sides;
  const height = view.height - bar - below;
  if (mode === 'short') {
    // Readable rows, as wide as the viewport lets them; the rest of the
    // screen is out of sight above and below.
    boundaryFont((box) => box.height / term.rows >= kReadableRow);
    if (screenBox().width > width) boundaryFont((box) => box.width <= width);
    followCursor();
  } else {
    boundaryFont((box) => box.width <= width && box.height <= height);
  }
}

fit();
window.addEventListener('resize', fit);
window.visualViewport?.addEventListener('resize', fit);
window.visualViewport?.addEventListener('scroll', fit);
touchOnly.addEventListener('change', fit);
// The key buttons and the control bar change their size as they fill.
const resized = new ResizeObserver(() => fit());
resized.observe(controls);
for (const half of keys.children) resized.observe(half);
term.onCursorMove(followCursor);
term.onWriteParsed(followCursor);
