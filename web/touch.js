// SPDX-License-Identifier: GPL-3.0-or-later
// Keys for a touch screen without a keyboard: buttons with the keys the game
// uses, each sending the bytes the terminal widget sends for that key with no
// Shift held (so the letters in lower case, as the revolt's y and n must
// be), through the widget's own input path; and a tap on the terminal brings
// up the system keyboard for amounts and names. The buttons come in two
// halves, which web/layout.js puts in the side margins or below the terminal.
import { velmor } from './page.js';
import { labelled, word } from './words.js';

const term = velmor.term;
const terminalBox = document.getElementById('terminal');
const keypad = document.getElementById('touch-keys');

const escape = '\x1b';
const letters = (row) => row.split('').map((letter) => [letter, letter.toLowerCase()]);
// Each half in rows of three: the function keys, the editing keys and the
// orders on the left; the market's letters, by good, as the game frame lists
// them (buy, then sell).
const halves = [
  [
    ['F1', `${escape}OP`], ['F2', `${escape}OQ`], ['F3', `${escape}OR`],
    ['F4', `${escape}OS`], ['F5', `${escape}[15~`], ['F6', `${escape}[17~`],
    ['Esc', escape], ['⌫', '\x7f'], ['Enter', '\r'],
    ...'123456'.split('').map((digit) => [digit, digit]),
    ...letters('QWERTY'),
  ],
  letters('ASDFGHZXCVBNUMIOLPJK'),
];

halves.forEach((keys, i) => {
  for (const [label, bytes] of keys) {
    const button = Object.assign(document.createElement('button'), { type: 'button', textContent: label });
    button.dataset.key = label;
    // The button takes no focus, so the system keyboard stays as it is.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => term.input(bytes, true));
    keypad.children[i].append(button);
  }
});

labelled(() => {
  keypad.setAttribute('aria-label', word('gameKeys'));
  keypad.querySelector('[data-key="⌫"]').setAttribute('aria-label', word('backspace'));
});

// A tap on the terminal gives its input the focus within the tap itself,
// which is what lets the browser bring up the system keyboard.
terminalBox.addEventListener('click', () => term.focus());
