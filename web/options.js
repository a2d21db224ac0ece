// SPDX-License-Identifier: GPL-3.0-or-later
// The page's two switches outside the terminal, each remembered across
// visits: the sound, which takes effect at once, and the terminal widget's
// screen reader mode, which keeps the screen's rows in an accessibility tree
// that a screen reader reads out as they change.
const controls = document.getElementById('controls');

function remembered(key, otherwise) {
  try {
    const value = window.localStorage.getItem(key);
    return value === null ? otherwise : value === 'on';
  } catch {
    return otherwise; // no storage: the switch lasts for this visit only
  }
}

function remember(key, on) {
  try {
    window.localStorage.setItem(key, on ? 'on' : 'off');
  } catch {
    // as above
  }
}

function addSwitch(id, label, key, otherwise, apply) {
  const box = Object.assign(document.createElement('input'), { type: 'checkbox', id });
  box.checked = remembered(key, otherwise);
  apply(box.checked);
  const text = Object.assign(document.createElement('label'), { htmlFor: id, className: 'switch' });
  // After a click the keys go on to the game; from the keyboard the focus
  // stays on the switch.
  let clicked = false;
  text.addEventListener('pointerdown', () => {
    clicked = true;
  });
  box.addEventListener('change', () => {
    remember(key, box.checked);
    apply(box.checked);
    if (clicked) window.velmor.term.focus();
    clicked = false;
  });
  text.append(box, ` ${label}`);
  controls.append(text);
}

addSwitch('sound-switch', 'Sound', 'velmor.sound', true, (on) => {
  window.velmor.sound.on = on;
});
addSwitch('reader-switch', 'Screen reader', 'velmor.screenReader', false, (on) => {
  window.velmor.term.options.screenReaderMode = on;
});
