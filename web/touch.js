// SPDX-License-Identifier: GPL-3.0-or-later
// Keys for a touch screen without a keyboard: buttons with the keys the
// program waits for (web/program_state.js), each sending the bytes the
// terminal widget sends for that key with no Shift held (so the letters in
// lower case, as the revolt's y and n must be), through the widget's own
// input path:
// - a key from a set the program names: those keys (the game's letters,
//   digits, F1 and Esc in play; the menu's letters; Esc alone at a message;
//   y and n at the revolt's question);
// - any key: Enter and Esc;
// - a number line: the digits, Backspace and Enter;
// - a text line: the system keyboard, asked for at once and by a button,
//   with Backspace and Enter.
// With the screen reader on, a button reads the screen out, as the read key
// does. The system keyboard comes up only where a line asks for it: the
// terminal's input says it wants none elsewhere. The buttons come in two
// halves, which web/layout.js puts in the side margins or below the
// terminal.
import { touchOnly, velmor } from './page.js';
import { labelled, word } from './words.js';

const term = velmor.term;
const input = term.textarea;
const terminalBox = document.getElementById('terminal');
const keypad = document.getElementById('touch-keys');

const escape = '\x1b';
const letters = (row) => row.split('').map((letter) => [letter.toLowerCase(), letter, letter.toLowerCase()]);
const digits = (row) => row.split('').map((digit) => [digit, digit, digit]);
// Each key as [its name, as the program names it; its label; its bytes], in
// rows of three: the function keys, the editing keys, the digits and the
// first letters on the left; the other letters of the market, by good, as
// the game frame lists them (buy, then sell), on the right. The page's own
// buttons have no bytes.
const halves = [
  [
    ['F1', 'F1', `${escape}OP`], ['F2', 'F2', `${escape}OQ`], ['F3', 'F3', `${escape}OR`],
    ['F4', 'F4', `${escape}OS`], ['F5', 'F5', `${escape}[15~`], ['F6', 'F6', `${escape}[17~`],
    ['Escape', 'Esc', escape], ['Backspace', '⌫', '\x7f'], ['Enter', 'Enter', '\r'],
    ...digits('1234567890'),
    ['keyboard', '⌨', null], ['read', 'F8', null],
    ...letters('QWERTY'),
  ],
  letters('ASDFGHZXCVBNUMIOLPJK'),
];

// What each kind of wait offers besides a set's own keys.
const offered = {
  anyKey: ['Enter', 'Escape'],
  numberLine: [...'1234567890', 'Backspace', 'Enter'],
  textLine: ['keyboard', 'Backspace', 'Enter'],
};
// What a line asks of the system keyboard.
const inputModes = { numberLine: 'numeric', textLine: 'text' };

const buttons = new Map();
halves.forEach((keys, i) => {
  for (const [name, label, bytes] of keys) {
    const button = Object.assign(document.createElement('button'), { type: 'button', textContent: label });
    button.dataset.key = label;
    // The button takes no focus, so the system keyboard stays as it is.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    if (bytes !== null) button.addEventListener('click', () => term.input(bytes, true));
    keypad.children[i].append(button);
    buttons.set(name, button);
  }
});

// Brings up the system keyboard for the line the program waits for, within
// the tap that asks for it (or the key that opened the line), which is what
// lets the browser show it; none where no line asks for one.
function askForKeyboard() {
  const mode = inputModes[velmor.wait?.kind] ?? 'none';
  if (input.inputMode === mode && document.activeElement === input) return;
  input.blur();
  input.inputMode = mode;
  term.focus();
}

buttons.get('keyboard').addEventListener('click', askForKeyboard);
buttons.get('read').addEventListener('click', () => velmor.dispatchEvent(new Event('read')));

function showKeys() {
  const wait = velmor.wait;
  const shown = new Set(wait === null ? [] : offered[wait.kind] ?? wait.keys);
  if (wait !== null && velmor.screenReader) shown.add('read');
  for (const [name, button] of buttons) button.hidden = !shown.has(name);
  // Away from a line the system keyboard goes down. At a line, a touch
  // screen asks for it at a text line, which has no other keys to type a
  // name with, and at a number line only when the terminal is tapped; where
  // there is a keyboard, the line's own mode is set for a touch screen beside
  // it.
  const mode = inputModes[wait?.kind] ?? 'none';
  if (mode === 'none') {
    if (input.inputMode === 'none') return;
    input.inputMode = 'none';
    if (touchOnly.matches && document.activeElement === input) input.blur();
  } else if (!touchOnly.matches) {
    input.inputMode = mode;
  } else if (wait.kind === 'textLine') {
    askForKeyboard();
  }
}

showKeys();
velmor.addEventListener('wait', showKeys);
velmor.addEventListener('reader', showKeys);

labelled(() => {
  keypad.setAttribute('aria-label', word('gameKeys'));
  buttons.get('Backspace').setAttribute('aria-label', word('backspace'));
  buttons.get('keyboard').setAttribute('aria-label', word('keyboard'));
  buttons.get('read').setAttribute('aria-label', word('readOut'));
});

// A tap on the terminal gives its input the focus within the tap itself,
// with the system keyboard where a line asks for one.
terminalBox.addEventListener('click', () => {
  if (touchOnly.matches) {
    askForKeyboard();
  } else {
    term.focus();
  }
});
