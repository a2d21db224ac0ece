// SPDX-License-Identifier: GPL-3.0-or-later
// The page in the visual viewport (the part of the page the browser shows,
// which the system keyboard shortens on a phone), by one rule at every size:
// the terminal, the control bar and the key buttons each whole in the view
// and apart, and the terminal's font (never its grid) as large as the room
// the others leave allows.
// - The key buttons show on a touch screen while the program runs. They
//   stand in the margins beside the terminal or in rows below it, whichever
//   leaves the larger rows, and are as large as a finger unless the screen
//   is too small for that.
// - With the system keyboard up (the terminal's input has the focus and the
//   view has lost a good part of its height), the terminal stands alone, all
//   its rows in sight: the system keyboard types what the game asks for.
// - The status line keeps to one line of a width of its own, so that what it
//   says never moves anything.
// The sizes come from the boxes of the page's own parts, so the terminal
// widget's insides are none of this module's business.
import { velmor } from './page.js';

const term = velmor.term;
const main = document.querySelector('main');
const stage = document.getElementById('stage');
const terminalBox = document.getElementById('terminal');
const controls = document.getElementById('controls');
const keypad = document.getElementById('touch-keys');
const halves = [...keypad.children];
const touchOnly = window.matchMedia('(hover: none) and (pointer: coarse)');

// A key button as large as a finger, and the smallest it may become on a
// screen too small for that; the space between buttons and around them.
const kFingerKey = 44;
const kSmallestKey = 24;
const kGap = 4;
// Buttons shrink only when finger-sized ones would leave rows smaller than
// this, in CSS pixels.
const kLeastRow = 6;
// The terminal's smallest font size, in CSS pixels.
const kSmallestFont = 2;
// The view has lost this share of its height when the system keyboard is up.
const kKeyboardShare = 0.8;

function viewport() {
  const view = window.visualViewport;
  return view ? { width: view.width, height: view.height, top: view.offsetTop, left: view.offsetLeft }
    : { width: window.innerWidth, height: window.innerHeight, top: 0, left: 0 };
}

// The tallest view seen at each width: what the system keyboard takes from.
const tallest = new Map();

function keyboardUp(view) {
  const seen = Math.max(tallest.get(view.width) ?? 0, view.height);
  tallest.set(view.width, seen);
  return touchOnly.matches && terminalBox.contains(document.activeElement) && view.height < kKeyboardShare * seen;
}

function terminalSize(fontSize) {
  term.options.fontSize = fontSize;
  const box = terminalBox.getBoundingClientRect();
  return { width: box.width, height: box.height };
}

// The largest font, to a tenth of a pixel, whose terminal fits in `room`;
// the smallest font when none does.
function fitFont(room) {
  const fits = (size) => {
    const box = terminalSize(size);
    return box.width <= room.width && box.height <= room.height;
  };
  let low = kSmallestFont;
  if (!fits(low)) return terminalSize(low);
  // The box grows with the font, a row at most as tall as the font is.
  let high = Math.max(kSmallestFont, (room.height / term.rows) * 2);
  while (high < room.height && fits(high)) high *= 2;
  while (high - low > 0.1) {
    const size = (low + high) / 2;
    if (fits(size)) {
      low = size;
    } else {
      high = size;
    }
  }
  return terminalSize(Math.floor(low * 10) / 10);
}

// The most key buttons each half has shown in this run.
const mostKeys = halves.map(() => 0);
// The key buttons a half shows (each wait of the program has its own).
const shownKeys = (half) => [...half.children].filter((key) => !key.hidden && getComputedStyle(key).display !== 'none')
  .length;

// A half's block of buttons of `key` px in `columns` columns.
function block(count, columns, key) {
  const rows = Math.ceil(count / columns);
  return { columns, width: columns * key + (columns - 1) * kGap, height: rows * key + (rows - 1) * kGap };
}

// The fewest columns (so the narrowest block) whose rows fit in `height`.
function narrowest(count, key, height) {
  for (let columns = 1; columns <= count; columns++) {
    const shape = block(count, columns, key);
    if (shape.height <= height) return shape;
  }
  return null;
}

// The ways to lay the parts out, each as the room left to the terminal and
// what stands where: `counts` are the buttons of each half (none when the
// keys do not show), `bar(width)` the control bar's height at a width.
function plans(view, counts, key, bar) {
  if (counts.every((count) => count === 0)) {
    const barHeight = bar(view.width);
    return [{ name: 'alone', room: { width: view.width, height: view.height - barHeight }, barHeight }];
  }
  const found = [];
  // Below: the halves one under the other, each as wide as the view lets.
  const columns = Math.floor((view.width - kGap) / (key + kGap));
  if (columns >= 1) {
    const blocks = counts.map((count) => (count > 0 ? block(count, columns, key) : null));
    const keysHeight = blocks.reduce((sum, b) => sum + (b ? b.height + kGap : 0), kGap);
    const barHeight = bar(view.width);
    found.push({ name: 'below', blocks, barHeight,
      room: { width: view.width, height: view.height - keysHeight - barHeight } });
  }
  // Beside: a half in each margin, the bar under all three or under the
  // terminal alone.
  for (const barUnder of ['all', 'terminal']) {
    const barAll = barUnder === 'all' ? bar(view.width) : 0;
    const blocks = counts.map((count) => (count > 0 ? narrowest(count, key, view.height - barAll) : null));
    if (blocks.some((b, i) => b === null && counts[i] > 0)) continue;
    const width = view.width - blocks.reduce((sum, b) => sum + (b ? b.width + 2 * kGap : 0), 0);
    if (width <= 0) continue;
    const barHeight = barUnder === 'all' ? barAll : bar(width);
    found.push({ name: `beside-${barUnder}`, blocks, barHeight, room: { width, height: view.height - barHeight } });
  }
  return found.filter((plan) => plan.room.height > 0);
}

const place = (element, left, top, width = null) => {
  Object.assign(element.style, { left: `${left}px`, top: `${top}px` });
  if (width !== null) element.style.width = `${width}px`;
};

function fit() {
  const view = viewport();
  const touch = touchOnly.matches;
  const typing = keyboardUp(view);
  const keysShown = touch && velmor.running && !typing;
  // The page's parts follow the visual viewport, wherever the browser has
  // scrolled it to.
  Object.assign(main.style, {
    width: `${view.width}px`, height: `${view.height}px`, transform: `translate(${view.left}px, ${view.top}px)`,
  });
  // The page's own text grows with a large window, within reason.
  main.style.setProperty('--ui', `${Math.max(16, Math.min(24, Math.min(view.width, view.height) / 45))}px`);
  let mode = 'desk';
  if (typing) {
    mode = 'short';
  } else if (touch) {
    mode = view.width > view.height ? 'sideways' : 'upright';
  }
  main.dataset.layout = mode;
  main.toggleAttribute('data-keys', keysShown);
  main.toggleAttribute('data-idle', !velmor.running);
  controls.hidden = typing;

  const barHeights = new Map();
  const bar = (width) => {
    if (typing) return 0;
    if (!barHeights.has(width)) {
      controls.style.width = `${width}px`;
      barHeights.set(width, controls.offsetHeight);
    }
    return barHeights.get(width);
  };
  // Room for the most buttons each half has shown in this run, so that the
  // terminal keeps its size from one wait to the next.
  if (!velmor.running) mostKeys.fill(0);
  const counts = halves.map((half, i) => {
    mostKeys[i] = Math.max(mostKeys[i], shownKeys(half));
    return keysShown ? mostKeys[i] : 0;
  });

  // The largest rows, with buttons as large as a finger where that leaves
  // rows of a readable size, else with the largest buttons that do.
  let chosen = null;
  for (let key = kFingerKey; key >= kSmallestKey && !(chosen && chosen.row >= kLeastRow); key -= 4) {
    for (const plan of plans(view, counts, key, bar)) {
      const screen = fitFont(plan.room);
      const row = screen.height / term.rows;
      if (!chosen || row > chosen.row) chosen = { ...plan, key, screen, row, fontSize: term.options.fontSize };
    }
  }
  // A view too small for any block of buttons shows the terminal alone.
  const plan = chosen ?? (() => {
    const [alone] = plans(view, [0, 0], kSmallestKey, bar);
    const screen = fitFont(alone.room);
    return { ...alone, key: kSmallestKey, screen, fontSize: term.options.fontSize };
  })();
  term.options.fontSize = plan.fontSize;
  const { screen, key } = plan;

  // A half without a block shows no button, so it takes no room.
  for (const [i, half] of halves.entries()) {
    const shape = plan.blocks?.[i];
    if (shape) {
      half.style.setProperty('--columns', shape.columns);
      half.style.setProperty('--key', `${key}px`);
      half.style.setProperty('--key-gap', `${kGap}px`);
    }
  }
  // What stands where; the space left over is shared out evenly.
  const even = (total, sizes) => {
    const gap = Math.max(0, total - sizes.reduce((sum, s) => sum + s, 0)) / (sizes.length + 1);
    let at = gap;
    return sizes.map((s) => {
      const start = at;
      at += s + gap;
      return start;
    });
  };
  if (plan.name === 'alone') {
    Object.assign(stage.style, { width: `${plan.room.width}px`, height: `${plan.room.height}px` });
    place(stage, 0, 0);
    place(controls, 0, plan.room.height, view.width);
  } else {
    Object.assign(stage.style, { width: `${screen.width}px`, height: `${screen.height}px` });
    const blocks = plan.blocks.filter(Boolean);
    if (plan.name === 'below') {
      // The halves one block of keys, under the terminal, over the bar.
      const keysHeight = blocks.reduce((sum, b) => sum + b.height, (blocks.length - 1) * kGap);
      const [stageTop, keysTop, barTop] = even(view.height, [screen.height, keysHeight, plan.barHeight]);
      place(stage, (view.width - screen.width) / 2, stageTop);
      let top = keysTop;
      for (const b of blocks) {
        place(halves[plan.blocks.indexOf(b)], (view.width - b.width) / 2, top);
        top += b.height + kGap;
      }
      place(controls, 0, barTop, view.width);
    } else {
      // The halves at the view's edges, the terminal in the middle between
      // them, the bar under all three or under the middle alone.
      const barAll = plan.name === 'beside-all';
      const height = view.height - (barAll ? plan.barHeight : 0);
      const middle = plan.blocks[0] ? plan.blocks[0].width + 2 * kGap : 0;
      plan.blocks.forEach((b, i) => {
        if (b) place(halves[i], i === 0 ? kGap : view.width - kGap - b.width, (height - b.height) / 2);
      });
      const stageLeft = middle + (plan.room.width - screen.width) / 2;
      if (barAll) {
        place(stage, stageLeft, (height - screen.height) / 2);
        place(controls, 0, height, view.width);
      } else {
        const [stageTop, barTop] = even(view.height, [screen.height, plan.barHeight]);
        place(stage, stageLeft, stageTop);
        place(controls, middle, barTop, plan.room.width);
      }
    }
  }
}

fit();
window.addEventListener('resize', fit);
window.visualViewport?.addEventListener('resize', fit);
window.visualViewport?.addEventListener('scroll', fit);
touchOnly.addEventListener('change', fit);
// The system keyboard comes and goes with the terminal's focus; the keys
// with the program.
terminalBox.addEventListener('focusin', fit);
terminalBox.addEventListener('focusout', fit);
velmor.addEventListener('running', fit);
velmor.addEventListener('ended', fit);
// The key buttons and the control bar change their size as they fill.
const resized = new ResizeObserver(() => fit());
resized.observe(controls);
for (const half of halves) resized.observe(half);
