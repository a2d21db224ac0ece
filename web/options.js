// SPDX-License-Identifier: GPL-3.0-or-later
// The page's two switches outside the terminal, each remembered across
// visits: the sound, which takes effect at once, and the screen reader
// (web/reader.js), which keeps the screen's rows and what the game says where
// a screen reader finds them.
import { handBack, velmor } from './page.js';
import { word } from './words.js';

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
  box.addEventListener('change', () => {
    remember(key, box.checked);
    apply(box.checked);
    handBack();
  });
  text.append(box, ` ${label}`);
  controls.append(text);
}

addSwitch('sound-switch', word('sound'), 'velmor.sound', true, (on) => {
  velmor.sound.on = on;
});
addSwitch('reader-switch', word('screenReader'), 'velmor.screenReader', false, (on) => {
  velmor.screenReader = on;
  velmor.dispatchEvent(new Event('reader'));
});
