// SPDX-License-Identifier: GPL-3.0-or-later
// Keys for a touch screen without a keyboard: a row of buttons under the
// terminal with the keys the game uses, each sending the bytes the terminal
// widget sends for that key, through the widget's own input path; and a tap
// on the terminal brings up the system keyboard for amounts and names.
const term = window.velmor.term;
const terminalBox = document.getElementById('terminal');
const controls = document.getElementById('controls');

const escape = '\x1b';
const keys = [
  ['F1', `${escape}OP`], ['F2', `${escape}OQ`], ['F3', `${escape}OR`], ['F4', `${escape}OS`],
  ['F5', `${escape}[15~`], ['F6', `${escape}[17~`], ['Esc', escape], ['Enter', '\r'], ['⌫', '\x7f'],
  ...'123456'.split('').map((digit) => [digit, digit]),
  // The market's letters in the order the game frame shows them.
  ...'QWERTYASDFGHZXCVBNUMIOLPJK'.split('').map((letter) => [letter, letter]),
];

const row = document.createElement('div');
row.id = 'touch-keys';
row.setAttribute('role', 'group');
row.setAttribute('aria-label', 'Game keys');
for (const [label, bytes] of keys) {
  const button = Object.assign(document.createElement('button'), { type: 'button', textContent: label });
  if (label === '⌫') button.setAttribute('aria-label', 'Backspace');
  button.dataset.key = label;
  // The button takes no focus, so the system keyboard stays as it is.
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => term.input(bytes, true));
  row.append(button);
}
controls.prepend(row);

// A tap on the terminal gives its input the focus within the tap itself,
// which is what lets the browser bring up the system keyboard.
terminalBox.addEventListener('click', () => term.focus());

// The row takes room from the terminal, which fits itself anew.
const touchOnly = window.matchMedia('(hover: none) and (pointer: coarse)');
touchOnly.addEventListener('change', () => window.dispatchEvent(new Event('resize')));
if (touchOnly.matches) window.dispatchEvent(new Event('resize'));
