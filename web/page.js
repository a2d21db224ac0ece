// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's page: the terminal widget (80x25, the VGA palette on
// black, the page's own font scaled to the window), the keys it hands over,
// tones through Web Audio, and the module that runs the game. The page's own
// messages stay outside the terminal, which after the start shows only what
// the program writes.
import { Terminal } from './xterm/xterm.mjs';
import { useGridRenderer } from './grid_renderer.js';
import createVelmor from './velmor.js';
import * as files from './store.js';

// The VGA text palette in the widget's ANSI order (the PC numbers swap blue
// and red). The program sends its colours in 24 bits anyway.
const theme = {
  background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000',
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
};
const fontFamily = '"Velmor Mono", monospace';
// A tone's loudness: a quarter of full scale, as the terminal edition plays it.
const toneGain = 6000 / 32768;

const term = new Terminal({
  cols: 80, rows: 25, scrollback: 0, theme, fontFamily, fontSize: 16,
  lineHeight: 1, letterSpacing: 0, cursorBlink: true, allowTransparency: false,
  drawBoldTextInBrightColors: false,
});
const statusLine = document.getElementById('status');
const startButton = document.getElementById('start');
const terminalBox = document.getElementById('terminal');
const encoder = new TextEncoder();

// The keys the browser would take for itself: help, find, reload, the address
// bar, going back, closing the tab (where the browser lets a page keep it).
function isGameKey(event) {
  if (['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'Backspace', 'Escape', 'Tab'].includes(event.key)) return true;
  return event.ctrlKey && ['w', 'W', 'c', 'C'].includes(event.key);
}

// ---------------------------------------------------------------------------
// The program's side of the page: what the module calls (Module.velmorHost).

let audio = null;
let toneOut = null;
let tone = null; // { node, endsAt } of the tone last started
let soundOn = true; // the page's sound switch (web/options.js)

// A running context renders silence between tones, which kept the audio
// service busy (about 1 % of a core) while the game waited: it rests while
// no tone sounds, and a tone wakes it.
function restAudio() {
  if (audio && !tone) audio.suspend();
}

function unlockAudio() {
  if (audio) {
    audio.resume().then(restAudio);
    return;
  }
  try {
    audio = new AudioContext();
    toneOut = audio.createGain();
    toneOut.gain.value = toneGain;
    toneOut.connect(audio.destination);
    audio.resume().then(restAudio);
  } catch (error) {
    audio = null; // no Web Audio: the tones fall back to the bell
  }
}

let keyBytes = [];
let wake = null;
let running = false;

const host = {
  write(bytes) {
    term.write(bytes);
  },
  keyByteCount() {
    return keyBytes.length;
  },
  takeKeyBytes(count) {
    return Uint8Array.from(keyBytes.splice(0, count));
  },
  // Resolves on the next key, or after `milliseconds` when that is not
  // negative; without a time no timer is set at all.
  waitForKeys(milliseconds) {
    return new Promise((resolve) => {
      let timer = null;
      wake = () => {
        wake = null;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (milliseconds >= 0) timer = setTimeout(wake, milliseconds);
    });
  },
  // A new tone cuts the one sounding short; 0 Hz is silence.
  startTone(hertz, seconds) {
    if (!soundOn) return true; // silent, never kept for later
    if (!audio) return false;
    const now = audio.currentTime;
    if (tone && now < tone.endsAt) tone.node.stop();
    tone = null;
    if (hertz === 0) return true;
    const node = audio.createOscillator();
    node.type = 'square';
    node.frequency.value = hertz;
    node.connect(toneOut);
    node.start(now);
    node.stop(now + seconds);
    node.onended = () => {
      if (tone && tone.node !== node) return;
      tone = null;
      restAudio();
    };
    tone = { node, endsAt: now + seconds };
    audio.resume();
    return true;
  },
  stopTone() {
    if (tone && audio.currentTime < tone.endsAt) tone.node.stop();
    tone = null;
    restAudio();
  },
  keepFiles() {
    return files.keep(current.mod).finally(() => window.dispatchEvent(new Event('velmor-files')));
  },
  ended(status) {
    running = false;
    current.settle(status);
  },
};

term.onData((data) => {
  if (!running) return;
  for (const byte of encoder.encode(data)) keyBytes.push(byte);
  if (wake) wake();
});

term.onBell(() => {
  terminalBox.classList.add('bell');
  setTimeout(() => terminalBox.classList.remove('bell'), 100);
});

// ---------------------------------------------------------------------------
// Runs of the program. Each run has a fresh instance of the module, with the
// store's files in its folder.

function loadInstance() {
  const run = { mod: null, started: false, over: false };
  run.ended = new Promise((resolve, reject) => {
    run.settle = resolve;
    run.fail = reject;
  });
  run.ended.then((status) => {
    run.over = true;
    statusLine.textContent = 'The game has ended.';
    startButton.textContent = 'Play again';
    startButton.hidden = false;
    startButton.focus();
  }, () => {
    run.over = true;
  });
  run.ready = createVelmor({
    velmorHost: host,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => crashed(run, what),
  }).then(async (mod) => {
    await files.mount(mod);
    run.mod = mod;
    return mod;
  });
  return run;
}

function crashed(run, what) {
  running = false;
  run.over = true;
  statusLine.textContent = `The game stopped with a fault: ${what}`;
  run.fail(new Error(String(what)));
}

let current = loadInstance();
const firstRun = current;
current.ready.then(() => {
  if (firstRun.started) return;
  statusLine.textContent = 'Press a key or Start to play (with sound).';
  startButton.hidden = false;
}, (error) => {
  statusLine.textContent = `The game could not be loaded: ${error}`;
});

// Starts the program, or starts it again once it has ended, with the game's
// command line (['--language=en'] for English). The first step of the click
// or key that asks for it unlocks the sound, so that the opening tones are
// heard.
async function start(programArguments = []) {
  if (current.over) current = loadInstance();
  const run = current;
  if (run.started) return;
  run.started = true;
  unlockAudio();
  startButton.hidden = true;
  statusLine.textContent = '';
  term.focus();
  const mod = await run.ready;
  keyBytes = [];
  running = true;
  try {
    mod.callMain(programArguments);
  } catch (error) {
    if (!(error instanceof mod.ExitStatus)) crashed(run, error);
  }
}

// Before the first run any key starts it, wherever the focus is; after a run
// only the button does. True when the key started the run.
function startOnKey(event) {
  if (current !== firstRun || current.started || !current.mod) return false;
  event.preventDefault();
  start();
  return true;
}

startButton.addEventListener('click', () => start());
window.addEventListener('keydown', (event) => {
  // The page's own controls under the terminal keep their keys (Tab, Space,
  // Enter), so they can be reached and used without a mouse.
  if (event.target instanceof Element && event.target.closest('#controls')) return;
  if (isGameKey(event)) event.preventDefault();
  startOnKey(event);
});
// The widget keeps the keys it takes from the window.
term.attachCustomKeyEventHandler((event) => {
  if (event.type !== 'keydown') return true;
  if (isGameKey(event)) event.preventDefault();
  return !startOnKey(event);
});

// For tests and tools.
window.velmor = {
  term,
  files: {
    list: async () => files.list(await current.ready),
    read: async (name) => files.read(await current.ready, name),
    write: async (name, bytes) => files.write(await current.ready, name, bytes),
    remove: async (name) => files.remove(await current.ready, name),
    stat: async (name) => files.stat(await current.ready, name),
  },
  start,
  // Off cuts the tone sounding short and keeps the next ones silent.
  sound: {
    get on() {
      return soundOn;
    },
    set on(value) {
      soundOn = value;
      if (!value) host.stopTone();
    },
  },
  get ended() {
    return current.ended;
  },
};

// ---------------------------------------------------------------------------
// The widget in the window: the font scaled, never the grid.

function fit() {
  const screen = term.element.querySelector('.xterm-screen');
  const spare = document.getElementById('controls').offsetHeight + 8;
  let size = term.options.fontSize;
  const fits = () => {
    const box = screen.getBoundingClientRect();
    return box.width <= window.innerWidth && box.height <= window.innerHeight - spare;
  };
  // From the current size up while it fits, then down until it does.
  while (fits() && size < 200) term.options.fontSize = ++size;
  while (!fits() && size > 4) term.options.fontSize = --size;
}

await document.fonts.load(`16px ${fontFamily}`);
term.open(terminalBox);
useGridRenderer(term, theme);
fit();
window.addEventListener('resize', fit);
