// SPDX-License-Identifier: GPL-3.0-or-later
// The screen reader switch (web/options.js) on: what the game says is spoken
// through a live region, and the screen's rows stand in the accessibility
// tree without the frame's glyphs, in the game's language as it writes them.
// - Spoken: the texts that appear (messages, questions, prompts, dialogs,
//   menus), each once however often the game draws it again, and what is
//   typed at a prompt as it is typed. On the game screen only its message
//   area speaks, so the days and the market's numbers stay quiet; what the
//   program says of a trade, an order or the tax step (its `news`, which the
//   screen shows only in its numbers or not at all) is spoken as it is said.
// - On demand (the page's read key): the game screen's values with their
//   captions, or any other screen's rows.
import { showPlayHint, velmor } from './page.js';
import { clean, estateReport, messageArea, screenRows } from './game_screen.js';
import { labelled, word } from './words.js';

const term = velmor.term;
// The game's texts are in the terminal's language, which the page sets as it
// starts the game; the region's own labels are the page's words.
const terminalBox = document.getElementById('terminal');
// Enough of what was said for a player to read back.
const kSpokenKept = 40;

const region = document.createElement('section');
region.id = 'reader';
region.className = 'unseen';
const rowList = document.createElement('div');
rowList.id = 'reader-rows';
rowList.setAttribute('role', 'list');
const live = document.createElement('div');
live.id = 'reader-live';
live.setAttribute('aria-live', 'polite');
region.append(rowList, live);

function speak(lines) {
  for (const line of lines) live.append(Object.assign(document.createElement('p'), { textContent: line }));
  while (live.childElementCount > kSpokenKept) live.firstElementChild.remove();
}

// What may be spoken on a screen, by place.
function spokenTexts(rows) {
  if (velmor.showsGame) return messageArea(rows).map((text, i) => [`message ${i}`, text]);
  return rows.map((row, i) => [`row ${i}`, clean(row)]);
}

let said = new Map();
let dayTold = false;
let shownRows = '';

function follow() {
  const rows = screenRows(term);
  const lines = [];
  // Entering the game screen: the day it shows, once its numbers are there.
  if (!velmor.showsGame) {
    dayTold = false;
  } else if (!dayTold && /\d/.test(estateReport(rows)[0])) {
    lines.push(estateReport(rows)[0]);
    dayTold = true;
  }
  const texts = spokenTexts(rows);
  for (const [place, text] of texts) {
    const before = said.get(place) ?? '';
    // Nothing new, or a deletion at a prompt.
    if (text === '' || before.startsWith(text)) continue;
    lines.push(before !== '' && text.startsWith(before) ? text.slice(before.length).trim() : text);
  }
  said = new Map(texts.filter(([, text]) => text !== ''));
  speak(lines);
  const cleaned = rows.map(clean).filter((row) => row !== '');
  if (cleaned.join('\n') === shownRows) return;
  shownRows = cleaned.join('\n');
  rowList.replaceChildren(...cleaned.map((row) => {
    const item = Object.assign(document.createElement('div'), { textContent: row, lang: terminalBox.lang });
    item.setAttribute('role', 'listitem');
    return item;
  }));
}

function readOut() {
  if (!velmor.screenReader) return;
  const rows = screenRows(term);
  speak(velmor.showsGame ? estateReport(rows) : rows.map(clean).filter((row) => row !== ''));
}

let watch = null;

function apply() {
  showPlayHint();
  if (velmor.screenReader && !watch) {
    document.getElementById('stage').append(region);
    said = new Map();
    shownRows = '';
    dayTold = false;
    follow();
    watch = term.onWriteParsed(follow);
  } else if (!velmor.screenReader && watch) {
    watch.dispose();
    watch = null;
    region.remove();
  }
}

// The terminal's input tells a screen reader what it is and how to leave it.
labelled(() => {
  rowList.setAttribute('aria-label', word('screenRows'));
  term.textarea.setAttribute('aria-label', word('pageTitle'));
});
term.textarea.setAttribute('aria-describedby', 'status');
function followLanguage() {
  live.lang = terminalBox.lang;
}
followLanguage();
velmor.addEventListener('running', followLanguage);
velmor.addEventListener('reader', apply);
velmor.addEventListener('read', readOut);
velmor.addEventListener('news', (event) => {
  if (velmor.screenReader) speak([event.detail]);
});
apply();
