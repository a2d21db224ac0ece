// SPDX-License-Identifier: GPL-3.0-or-later
// What a key sends to the program, as an xterm-like terminal sends it: the
// bytes the terminal edition reads (tests/scripts/keys.txt holds the special
// keys to them). Text typed through an input method or a phone's keyboard
// comes as input events instead (web/terminal.js).

const escape = '\x1b';

// Keys of the form ESC [ N ~, by N.
const tildeKeys = {
  Insert: 2, Delete: 3, PageUp: 5, PageDown: 6,
  F5: 15, F6: 17, F7: 18, F8: 19, F9: 20, F10: 21, F11: 23, F12: 24,
};
// Keys with a final letter: ESC [ X, or ESC O X for F1 to F4 (and for the
// arrows in the cursor keys' application mode).
const letterKeys = {
  ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D', Home: 'H', End: 'F',
  F1: 'P', F2: 'Q', F3: 'R', F4: 'S',
};
const plainKeys = { Enter: '\r', Tab: '\t', Escape: escape, Backspace: '\x7f' };

const onMac = /Mac/.test(navigator.platform);

// The xterm modifier number: 1 plus Shift 1, Alt 2, Ctrl 4.
const modifier = (event) => 1 + (event.shiftKey ? 1 : 0) + (event.altKey ? 2 : 0) + (event.ctrlKey ? 4 : 0);

// The bytes for `event` (a keydown), or null for a key that sends none or
// that comes as text through an input event. `applicationCursor`: the
// program has asked for the cursor keys' application mode.
export function keyBytes(event, applicationCursor) {
  const { key } = event;
  if (event.metaKey) return null;
  const mod = modifier(event);
  if (key in letterKeys) {
    const letter = letterKeys[key];
    if (mod > 1) return `${escape}[1;${mod}${letter}`;
    const arrow = key.startsWith('Arrow');
    return key.startsWith('F') || (arrow && applicationCursor) ? `${escape}O${letter}` : `${escape}[${letter}`;
  }
  if (key in tildeKeys) return `${escape}[${tildeKeys[key]}${mod > 1 ? `;${mod}` : ''}~`;
  if (key in plainKeys) {
    if (key === 'Tab' && event.shiftKey) return `${escape}[Z`;
    if (key === 'Backspace' && event.ctrlKey) return '\b';
    return (event.altKey ? escape : '') + plainKeys[key];
  }
  if ([...key].length !== 1) return null; // Shift, Dead, Unidentified, ...
  const altGraph = event.getModifierState('AltGraph');
  if (event.ctrlKey && !altGraph) {
    // Ctrl with a letter, by the key's place, whatever the layout.
    const letter = /^Key([A-Z])$/.exec(event.code);
    if (letter) return (event.altKey ? escape : '') + String.fromCharCode(letter[1].charCodeAt(0) & 0x1f);
    if (key === ' ' || key === '@') return '\0';
    if (key === '[') return escape;
    return null;
  }
  if (event.altKey && !altGraph && !onMac) return escape + key;
  return key;
}
