// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's page: the terminal (80x25, the VGA palette on black,
// the page's own font; web/terminal.js), the keys it hands over, tones through Web
// Audio, and the module that runs the game. The page's own messages stay
// outside the terminal, which after the start shows only what the program
// writes.
//
// The other modules of the page take what they need from `velmor`, which
// tells them when the program runs and ends, what it waits for, when a game
// is in play and what the program says of the player's doings (as the
// program tells them: web/program_state.js), and keeps the files of the
// game's store; `window.velmor` is the same object, for tests and tools.
import { menuWords } from './game_languages.js';
import { ansiNames, brightName } from './grid_renderer.js';
import { gameLanguage, refusedLanguage } from './language.js';
import { vgaPalette } from './palette.js';
import { followProgram, waitsForEscAlone } from './program_state.js';
import * as store from './store.js';
import { createTerminal } from './terminal.js';
import { labelled, word } from './words.js';

// The VGA palette in the terminal's ANSI order: the PC numbers swap the bits of
// blue and red. The program sends its colours in 24 bits anyway.
const ansi = (pc) => vgaPalette[(pc & 8) | (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2)];
const theme = {
  background: vgaPalette[0], foreground: vgaPalette[7],
};
ansiNames.forEach((name, i) => {
  theme[name] = ansi(i);
  theme[brightName(name)] = ansi(i + 8);
});
const fontFamily = '"Velmor Mono", monospace';
// A tone's loudness: a quarter of full scale, as the terminal edition plays it.
const toneGain = 6000 / 32768;

const term = createTerminal({ cols: 80, rows: 25, theme, fontFamily, fontSize: 16 });
const statusLine = document.getElementById('status');
const startButton = document.getElementById('start');
const welcome = document.getElementById('welcome');
const controls = document.getElementById('controls');
const terminalBox = document.getElementById('terminal');
const encoder = new TextEncoder();

// The page's own words, in the player's language. The status line and Start
// keep what they say as the words' keys, to say it again in another.
let statusWords = () => word('loading');
let startWord = 'start';
labelled(() => {
  document.title = word('pageTitle');
  statusLine.textContent = statusWords();
  startButton.textContent = word(startWord);
  document.getElementById('welcome-tagline').textContent = word('tagline');
  // The title as the game will draw it at its start, in its language.
  const picture = document.getElementById('welcome-picture');
  const title = gameLanguage === 'ru' ? 'title.png' : `title-${gameLanguage}.png`;
  if (picture.getAttribute('src') !== title) picture.src = title;
  picture.alt = word('pictureAlt', menuWords[gameLanguage]);
});

function say(words) {
  statusWords = words;
  statusLine.textContent = words();
}

// Keys of the page itself, which the game never uses (F7 to F12 match no key
// of it): one takes the focus to the page's controls, one reads the screen
// out (web/reader.js).
const leaveKey = 'F9';
const readKey = 'F8';

// The keys the browser would take for itself: help, find, reload, the address
// bar, going back, closing the tab (where the browser lets a page keep it).
// Tab moves between the page's controls while no program runs.
function isGameKey(event) {
  if (['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'Backspace', 'Escape'].includes(event.key)) return true;
  if (event.key === 'Tab') return running;
  return event.ctrlKey && ['w', 'W', 'c', 'C'].includes(event.key);
}

// Touch alone, with no keyboard to press the page's keys with.
export const touchOnly = window.matchMedia('(hover: none) and (pointer: coarse)');

// ---------------------------------------------------------------------------
// The page's object: events `running` and `ended` (the program's), `wait`
// and `news` (web/program_state.js), `files` (the store changed, here or in
// another tab), `reader` (the switch turned) and `read` (the read key).

let running = false;
// The game's language as the page started it (null when the caller gave the
// program a command line of its own).
let runLanguage = null;
export const velmor = new EventTarget();
const program = followProgram(velmor);

function tell(type) {
  velmor.dispatchEvent(new Event(type));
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

const host = {
  write(bytes) {
    term.write(bytes, program.written());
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
    return store.keep(current.mod).finally(() => tell('files'));
  },
  ended(status) {
    current.settle(status);
  },
  ...program.host,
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

// Leaving the page loses a game in play, as the program says: the browser
// asks first.
window.addEventListener('beforeunload', (event) => {
  if (!program.state.inPlay) return;
  event.preventDefault();
  event.returnValue = '';
});

// ---------------------------------------------------------------------------
// Runs of the program. Each run has a fresh instance of the module, with the
// store's files in its folder.

function stopped(run) {
  run.over = true;
  running = false;
  program.ended();
  tell('ended');
}

function loadInstance() {
  const run = { mod: null, started: false, over: false };
  run.ended = new Promise((resolve, reject) => {
    run.settle = resolve;
    run.fail = reject;
  });
  run.ended.then(() => {
    stopped(run);
    say(() => word('ended'));
    startWord = 'playAgain';
    startButton.textContent = word(startWord);
    startButton.hidden = false;
    startButton.focus();
  }, () => stopped(run));
  // The module comes in by an import of its own, so that a build whose module
  // fails says so on the page.
  run.ready = import('./velmor.js').then(({ default: createVelmor }) => createVelmor({
    velmorHost: host,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => crashed(run, what),
  })).then(async (mod) => {
    await store.mount(mod, () => tell('files'));
    run.mod = mod;
    return mod;
  });
  return run;
}

function crashed(run, what) {
  say(() => word('fault', what));
  run.fail(new Error(String(what)));
}

let current = loadInstance();
const firstRun = current;
// Whether the first run's module has loaded or failed to: until then the page
// still changes its status line and may yet show Start.
let firstLoadSettled = false;
current.ready.then(() => {
  firstLoadSettled = true;
  if (firstRun.started) return;
  say(() => [word('offer'), ...(refusedLanguage === null ? [] : [refusal()])].join(' '));
  startButton.hidden = false;
  startButton.focus();
}, (error) => {
  firstLoadSettled = true;
  say(() => word('notLoaded', error));
});

// An address's language the game lacks leaves the choice as it was.
function refusal() {
  return word('unknownLanguage', refusedLanguage, word('languageName', gameLanguage));
}

// While the program runs the status line says how to reach the page, where
// there is a keyboard to do so, and that only Esc closes a message. A
// language chosen meanwhile waits for the next start, and the line says so.
export function showPlayHint() {
  if (!running) return;
  say(() => {
    const hints = [];
    if (waitsForEscAlone(program.state.wait)) hints.push(word('escCloses'));
    if (!touchOnly.matches) {
      hints.push(word('inPlay', leaveKey));
      if (velmor.screenReader) hints.push(word('readerKeys', readKey));
    }
    if (runLanguage !== null && runLanguage !== gameLanguage) {
      hints.push(word('languageAtNextStart', word('languageName', gameLanguage)));
    }
    return hints.join(' · ');
  });
}

// Starts the program, or starts it again once it has ended, in the language
// the page has chosen, or with the command line given (['--language=en'] for
// English). The first step of the click or key that asks for it unlocks the
// sound, so that the opening tones are heard.
async function start(programArguments = null) {
  if (current.over) current = loadInstance();
  const run = current;
  if (run.started) return;
  run.started = true;
  runLanguage = programArguments === null ? gameLanguage : null;
  const commandLine = programArguments ?? [`--language=${runLanguage}`];
  if (runLanguage !== null) terminalBox.lang = runLanguage;
  unlockAudio();
  startButton.hidden = true;
  welcome.hidden = true;
  controls.prepend(startButton);
  // Until the first start the terminal's input, under the first page, is
  // no stop for Tab.
  terminalBox.inert = false;
  keysToGame();
  const mod = await run.ready;
  keyBytes = [];
  running = true;
  showPlayHint();
  tell('running');
  try {
    mod.callMain(commandLine);
  } catch (error) {
    if (!(error instanceof mod.ExitStatus)) crashed(run, error);
  }
}

// Before the first run any key starts it, wherever the focus is, but Tab,
// which walks the page's controls; after a run only the button does. True
// when the key started the run.
function startOnKey(event) {
  if (current !== firstRun || current.started || !current.mod) return false;
  if (['Tab', 'Shift', 'Control', 'Alt', 'Meta'].includes(event.key)) return false;
  event.preventDefault();
  start();
  return true;
}

// The page's own keys: true when the key was one of them.
function pageKey(event) {
  if (event.key === leaveKey) {
    event.preventDefault();
    controls.querySelector('button:not([hidden]), summary, input')?.focus();
    return true;
  }
  if (event.key === readKey) {
    event.preventDefault();
    tell('read');
    return true;
  }
  return false;
}

startButton.addEventListener('click', () => start());
window.addEventListener('keydown', (event) => {
  // The terminal has seen the keys of its own input already.
  if (event.target === term.textarea) return;
  if (pageKey(event)) return;
  // The page's own controls keep the keys that walk and work them (the arrows
  // choose the language), so they can be reached and used without a mouse.
  const onControl = event.target instanceof Element && event.target.closest('#controls, #welcome');
  if (onControl && ['Tab', 'Enter', ' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'].includes(event.key)) {
    return;
  }
  if (isGameKey(event)) event.preventDefault();
  // A key that finds no control (the focus on the page's body) wakes the
  // game's keys: the rest of its typing goes to the terminal.
  if (running && !(event.target instanceof Element && event.target.closest(controlParts))) term.focus();
  startOnKey(event);
});
// The terminal keeps the keys it takes from the window.
term.attachCustomKeyEventHandler((event) => {
  if (event.key === leaveKey || event.key === readKey) {
    if (event.type === 'keydown') pageKey(event);
    return false;
  }
  // Before the first run, Tab leaves the terminal for the next control.
  if (event.key === 'Tab' && !firstRun.started) return false;
  if (event.type !== 'keydown') return true;
  if (isGameKey(event)) event.preventDefault();
  return !startOnKey(event);
});

// After a control has done its part, the keys go back to the game: at once
// after a click; after a tap the control lets go of the focus without giving
// it to the terminal, whose input would bring up the system keyboard; from
// the keyboard the focus stays where the player has put it.
let pointerType = null;
window.addEventListener('pointerdown', (event) => {
  pointerType = event.pointerType;
}, { capture: true });
window.addEventListener('keydown', () => {
  pointerType = null;
}, { capture: true });

// The keys to the game: the terminal's input takes the focus, but after a
// tap, where that would bring up the system keyboard: the key buttons need
// no focus.
function keysToGame() {
  if (pointerType === 'touch') {
    if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
  } else {
    term.focus();
  }
}

export function handBack() {
  if (pointerType !== null) keysToGame();
}

// A click beside the page's controls (on the margin, the status line) would
// leave the focus on the page's body, where the game's keys do nothing: while
// the program runs it gives them to the game instead.
const controlParts = 'button, summary, label, select, input, textarea, a[href], #saves .saves-body';
window.addEventListener('pointerdown', (event) => {
  if (!running || event.pointerType === 'touch') return;
  if (!(event.target instanceof Element) || terminalBox.contains(event.target)) return;
  if (event.target.closest(controlParts)) return;
  event.preventDefault();
  term.focus();
});

// Tab past the page's last control (or Shift-Tab before its first) goes on
// to the game while the program runs, else round to the other end, rather
// than out of the page.
function tabStops() {
  return [...document.querySelectorAll('button, summary, select, input, a[href], [tabindex]')]
    .filter((part) => part.tabIndex >= 0 && !part.disabled && !part.closest('[inert]')
      && !terminalBox.contains(part) && part.getClientRects().length > 0);
}
window.addEventListener('keydown', (event) => {
  if (event.key !== 'Tab' || event.defaultPrevented) return;
  const stops = tabStops();
  const [from, to] = event.shiftKey ? [stops[0], stops[stops.length - 1]] : [stops[stops.length - 1], stops[0]];
  if (stops.length === 0 || event.target !== from) return;
  event.preventDefault();
  if (running) {
    term.focus();
  } else {
    to.focus();
  }
});

Object.assign(velmor, {
  term,
  files: {
    list: async () => store.list(await current.ready),
    // [{ name, size, modified }] of every file, read at one moment.
    entries: async () => store.entries(await current.ready),
    read: async (name) => store.read(await current.ready, name),
    write: async (name, bytes) => store.write(await current.ready, name, bytes).finally(() => tell('files')),
    remove: async (name) => store.remove(await current.ready, name).finally(() => tell('files')),
    stat: async (name) => store.stat(await current.ready, name),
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
  // The screen reader switch (web/options.js).
  screenReader: false,
});
velmor.addEventListener('wait', showPlayHint);
touchOnly.addEventListener('change', showPlayHint);
Object.defineProperties(velmor, {
  running: { get: () => running },
  inPlay: { get: () => program.state.inPlay },
  wait: { get: () => program.state.wait },
  showsGame: { get: () => program.state.showsGame },
  firstLoadSettled: { get: () => firstLoadSettled },
  // The program's exit status, once the run has ended.
  ended: { get: () => current.ended },
});
window.velmor = velmor;

await document.fonts.load(`16px ${fontFamily}`);
term.open(terminalBox);
