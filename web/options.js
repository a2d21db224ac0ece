// SPDX-License-Identifier: GPL-3.0-or-later
// The page's switches outside the terminal, each remembered across visits:
// the sound, which takes effect at once; the screen reader (web/reader.js),
// which keeps the screen's rows and what the game says where a screen reader
// finds them; and the game's language (web/language.js), which the program
// reads as it starts, so that a choice made while it runs waits for the next
// start (the status line says so) while the page's own words follow at once.
import { chooseLanguage, gameLanguage, gameLanguages } from './language.js';
import { handBack, velmor } from './page.js';
import { keep, recall } from './remembered.js';
import { labelled, useLanguage, word } from './words.js';

const controls = document.getElementById('controls');

function addSwitch(id, label, key, otherwise, apply) {
  const box = Object.assign(document.createElement('input'), { type: 'checkbox', id });
  const remembered = recall(key);
  box.checked = remembered === null ? otherwise : remembered === 'on';
  apply(box.checked);
  const text = Object.assign(document.createElement('label'), { htmlFor: id, className: 'switch' });
  box.addEventListener('change', () => {
    keep(key, box.checked ? 'on' : 'off');
    apply(box.checked);
    handBack();
  });
  const name = document.createTextNode('');
  labelled(() => {
    name.textContent = ` ${word(label)}`;
  });
  text.append(box, name);
  controls.append(text);
}

addSwitch('sound-switch', 'sound', 'velmor.sound', true, (on) => {
  velmor.sound.on = on;
});
addSwitch('reader-switch', 'screenReader', 'velmor.screenReader', false, (on) => {
  velmor.screenReader = on;
  velmor.dispatchEvent(new Event('reader'));
});

const languageSwitch = Object.assign(document.createElement('select'), { id: 'language-switch' });
for (const [code, name] of Object.entries(gameLanguages)) {
  const option = Object.assign(document.createElement('option'), { value: code, lang: code, textContent: name });
  languageSwitch.append(option);
}
languageSwitch.value = gameLanguage;
labelled(() => {
  languageSwitch.setAttribute('aria-label', word('gameLanguage'));
});
languageSwitch.addEventListener('change', () => {
  chooseLanguage(languageSwitch.value);
  useLanguage(languageSwitch.value);
  handBack();
});
controls.append(languageSwitch);
