// SPDX-License-Identifier: GPL-3.0-or-later
// The page's terminal: the terminal widget's headless package (npm
// @xterm/headless) parses what the program writes into its buffer, the
// page's picture (grid_renderer.js) draws that buffer's cells, and an input
// element of the page's own takes the keys (key_bytes.js). The headless
// package has the widget's parser and buffer without a renderer, and it is
// used through its public API alone; the page, its modules and the tests read
// the screen through that buffer API.
//
// The object it makes has the widget's public calls that the page uses:
// buffer, cols, rows, options (fontSize, fontFamily, theme), element (the
// picture's box) and textarea (the input element), write(data, callback),
// input(data), focus(), refresh(start, end), attachCustomKeyEventHandler,
// and the events onData, onBell, onCursorMove, onWriteParsed and onRender.
import { Terminal } from './xterm/xterm-headless.mjs';
import { useGridRenderer } from './grid_renderer.js';
import { keyBytes } from './key_bytes.js';

function emitter() {
  const listeners = new Set();
  return {
    event: (listener) => {
      listeners.add(listener);
      return { dispose: () => listeners.delete(listener) };
    },
    fire: (value) => {
      for (const listener of [...listeners]) listener(value);
    },
  };
}

// DECSCUSR's shapes by number: 0 is the terminal's own, a blinking block.
function cursorShape(number) {
  const style = number <= 2 ? 'block' : number <= 4 ? 'underline' : 'bar';
  return { style, blink: number === 0 || number % 2 === 1 };
}

export function createTerminal({ cols, rows, theme, fontFamily, fontSize }) {
  // The parser hooks, which tell the cursor's modes, are proposed API.
  const parser = new Terminal({ cols, rows, scrollback: 0, allowProposedApi: true });
  const cursor = { hidden: false, ...cursorShape(0) };
  // Seen and passed on to the parser's own handling (false: not consumed).
  const privateMode = (set) => (params) => {
    if (params.includes(25)) cursor.hidden = !set;
    return false;
  };
  parser.parser.registerCsiHandler({ prefix: '?', final: 'h' }, privateMode(true));
  parser.parser.registerCsiHandler({ prefix: '?', final: 'l' }, privateMode(false));
  parser.parser.registerCsiHandler({ intermediates: ' ', final: 'q' }, ([shape]) => {
    Object.assign(cursor, cursorShape(typeof shape === 'number' ? shape : 0));
    return false;
  });

  const screen = document.createElement('div');
  screen.className = 'velmor-screen';
  const input = document.createElement('textarea');
  input.className = 'velmor-input';
  for (const [name, value] of [['autocomplete', 'off'], ['autocorrect', 'off'], ['autocapitalize', 'off'],
    ['spellcheck', 'false'], ['aria-multiline', 'false']]) {
    input.setAttribute(name, value);
  }
  screen.append(input);

  const measure = document.createElement('canvas').getContext('2d');
  const options = { theme, fontFamily, fontSize };
  const rendered = emitter();
  let picture = null;
  let keyHandler = () => true;

  const send = (data) => parser.input(data, true);
  input.addEventListener('keydown', (event) => {
    if (keyHandler(event) === false) return;
    if (event.isComposing) return; // the composition's end brings the text
    const bytes = keyBytes(event, parser.modes.applicationCursorKeysMode);
    if (bytes === null) return;
    event.preventDefault();
    send(bytes);
  });
  // Text that no keydown gave: a phone's keyboard, an input method, dictation.
  input.addEventListener('input', (event) => {
    if (event.isComposing) return;
    if (event.inputType === 'insertText' && event.data) send(event.data);
    if (event.inputType === 'insertLineBreak') send('\r');
    if (event.inputType === 'deleteContentBackward') send('\x7f');
    input.value = '';
  });
  input.addEventListener('compositionend', (event) => {
    if (event.data) send(event.data);
    input.value = '';
  });
  input.addEventListener('paste', (event) => {
    event.preventDefault();
    const text = event.clipboardData.getData('text/plain');
    if (text) send(text.replace(/\r?\n/g, '\r'));
  });
  input.addEventListener('focus', () => picture?.focus(true));
  input.addEventListener('blur', () => picture?.focus(false));
  // A press on the picture gives the keys to the terminal, as on a terminal.
  screen.addEventListener('mousedown', (event) => {
    event.preventDefault();
    input.focus();
  });

  // Each parse ends in a render of what changed, once the program's frame is
  // complete (a synchronized update holds it back).
  parser.onWriteParsed(() => {
    if (picture && !parser.modes.synchronizedOutputMode) picture.render(0, rows - 1);
  });

  const term = {
    get buffer() {
      return parser.buffer;
    },
    cols,
    rows,
    element: screen,
    textarea: input,
    options: {
      get theme() {
        return options.theme;
      },
      get fontFamily() {
        return options.fontFamily;
      },
      get fontSize() {
        return options.fontSize;
      },
      set fontSize(size) {
        options.fontSize = size;
        picture?.remeasure();
      },
    },
    write: (data, callback) => parser.write(data, callback),
    input: (data) => send(data),
    focus: () => input.focus(),
    refresh: (start, end) => picture?.render(start, end),
    // `handler(event)` sees each keydown first; false keeps it from the program.
    attachCustomKeyEventHandler(handler) {
      keyHandler = handler;
    },
    onData: (listener) => parser.onData(listener),
    onBell: (listener) => parser.onBell(listener),
    onCursorMove: (listener) => parser.onCursorMove(listener),
    onWriteParsed: (listener) => parser.onWriteParsed(listener),
    onRender: rendered.event,
    // Shows the terminal in `parent`, once the font is in.
    open(parent) {
      parent.append(screen);
      picture = useGridRenderer(screen, parser, theme, {
        cellSize() {
          measure.font = `${options.fontSize}px ${options.fontFamily}`;
          const metrics = measure.measureText('W');
          return { width: metrics.width, height: metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent };
        },
        font: (scale) => `${options.fontSize * scale}px ${options.fontFamily}`,
        cursorModes: () => cursor,
        input,
        rendered: (start, end) => rendered.fire({ start, end }),
      });
      picture.focus(document.activeElement === input);
      // A new device pixel ratio (a zoom, another screen) redraws the picture
      // at it.
      const followRatio = () => {
        window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
          picture.remeasure();
          followRatio();
        }, { once: true });
      };
      followRatio();
    },
  };
  return term;
}
