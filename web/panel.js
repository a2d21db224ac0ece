// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-games panel beside the terminal: the files of the game's store
// with their sizes and dates, each to download (the exact bytes, which the
// terminal edition loads as they are) or to delete; and a file of the
// player's to upload under the name the game itself would give it
// (web/save_names.js). What a file holds is for the game's loader to judge,
// as in the terminal edition.
import { handBack, velmor } from './page.js';
import { downloadName, uploadName } from './save_names.js';
import { labelled, language, word } from './words.js';

const controls = document.getElementById('controls');
const files = velmor.files;

function element(tag, properties = {}, ...children) {
  const node = Object.assign(document.createElement(tag), properties);
  node.append(...children);
  return node;
}

const panel = element('details', { id: 'saves' });
const list = element('tbody');
const message = element('p', { id: 'saves-message' });
message.setAttribute('role', 'status');
// The chooser itself stays out of sight; its label is the button a player
// sees, and shows the chooser's focus.
const upload = element('input', { type: 'file', id: 'saves-upload', accept: '.sav,.SAV', className: 'unseen' });
const summary = element('summary');
// The table's headings by their words; the buttons' column has none.
const headingWords = ['name', 'size', 'date', null];
const headings = headingWords.map(() => element('th'));
const chooser = element('label', { htmlFor: 'saves-upload', className: 'button' });
panel.append(
  summary,
  element('div', { className: 'saves-body' },
    element('table', {}, element('thead', {}, element('tr', {}, ...headings)), list),
    element('div', { className: 'saves-upload' }, upload, chooser),
    message));
controls.append(panel);

function dateText(millis) {
  const d = new Date(millis);
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}`;
}

function download(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = element('a', { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

async function refresh() {
  const sizeText = new Intl.NumberFormat(language);
  const rows = [];
  // Names and sizes at one moment: the game deletes its files too, while
  // the panel is open.
  for (const { name, size, modified } of await files.entries()) {
    const get = element('button', { type: 'button', className: 'download' }, word('download'));
    get.setAttribute('aria-label', word('downloadOne', name));
    get.addEventListener('click', async () => {
      download(downloadName(name), await files.read(name));
      handBack();
    });
    const drop = element('button', { type: 'button', className: 'delete' }, word('delete'));
    drop.setAttribute('aria-label', word('deleteOne', name));
    drop.addEventListener('click', () => remove(name));
    const row = element('tr', {}, element('td', { className: 'name' }, name),
      element('td', { className: 'size' }, word('bytes', sizeText.format(size))),
      element('td', { className: 'date' }, dateText(modified)),
      element('td', { className: 'actions' }, get, drop));
    row.dataset.name = name;
    rows.push(row);
  }
  if (rows.length === 0) {
    rows.push(element('tr', {}, element('td', { colSpan: 4 }, word('noSaves'))));
  }
  list.replaceChildren(...rows);
}

function tell(text) {
  message.textContent = text;
}

const why = (error) => (error.reason ? word(error.reason) : error.message);

async function remove(name) {
  if (window.confirm(word('askDelete', name))) {
    try {
      await files.remove(name);
      tell(word('deleted', name));
    } catch (error) {
      tell(word('notDeleted', name, why(error)));
    }
  }
  handBack();
}

async function store(file) {
  const { name, typed, refusal, sign } = uploadName(file.name);
  if (refusal) {
    tell(word(refusal, file.name, sign));
    return;
  }
  if ((await files.list()).includes(name) && !window.confirm(word('askReplace', name))) {
    tell(word('kept', name));
    return;
  }
  try {
    await files.write(name, new Uint8Array(await file.arrayBuffer()));
    tell(word('uploaded', file.name, name, typed));
  } catch (error) {
    tell(word('notStored', file.name, why(error)));
  }
}

labelled(() => {
  summary.textContent = word('savedGames');
  headingWords.forEach((key, i) => {
    headings[i].textContent = key === null ? '' : word(key);
  });
  chooser.textContent = word('chooseUpload');
  if (panel.open) refresh();
});

upload.addEventListener('change', async () => {
  const file = upload.files[0];
  upload.value = '';
  if (file) await store(file);
  handBack();
});

panel.addEventListener('toggle', () => {
  if (panel.open) refresh();
  handBack();
});
// After every change to the store, the game's or the panel's.
velmor.addEventListener('files', () => {
  if (panel.open) refresh();
});
// The panel opens over the game; a click on the game (or on the first
// page's picture of it) closes it.
document.getElementById('stage').addEventListener('pointerdown', () => {
  panel.open = false;
});
