// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-games panel beside the terminal: the files of the game's store
// with their sizes and dates, each to download (the exact bytes, which the
// terminal edition loads as they are) or to delete; and a file of the
// player's to upload under the name the game itself would give it. What a
// file holds is for the game's loader to judge, as in the terminal edition.
const controls = document.getElementById('controls');

// The name under which the game's load dialog finds an uploaded file, or a
// refusal. The dialog cuts a typed name to 8 characters and appends ".sav",
// its line input trims blanks at both ends, and Latin letters reach the
// store in upper case (TRIP.SAV for "trip"). Names are kept to the printable
// ASCII characters other than "/", the ones that reach the store unchanged.
function storeName(fileName) {
  const dot = fileName.lastIndexOf('.');
  const base = dot < 0 ? fileName : fileName.slice(0, dot);
  const extension = dot < 0 ? '' : fileName.slice(dot + 1);
  if (extension.toUpperCase() !== 'SAV') {
    return { refusal: `"${fileName}" is not a saved game's name: Velmor loads only files named NAME.sav.` };
  }
  if (base.length === 0 || base.trim() !== base) {
    return { refusal: `"${fileName}" cannot be typed in the game's load dialog: the name before .sav is empty or starts or ends with a blank.` };
  }
  if (!/^[\x20-\x2e\x30-\x7e]+$/.test(base)) {
    return { refusal: `"${fileName}" cannot be loaded: a saved game's name holds only Latin letters, digits and signs, without "/".` };
  }
  if (base.length > 8) {
    return { refusal: `"${fileName}" cannot be loaded: the game cuts a typed name to 8 characters, so rename the file to at most 8 before .sav.` };
  }
  return { name: `${base.toUpperCase()}.SAV` };
}

function element(tag, properties = {}, ...children) {
  const node = Object.assign(document.createElement(tag), properties);
  node.append(...children);
  return node;
}

const panel = element('details', { id: 'saves' });
const list = element('tbody');
const message = element('p', { id: 'saves-message' });
message.setAttribute('role', 'status');
const upload = element('input', { type: 'file', id: 'saves-upload', accept: '.sav,.SAV' });
panel.append(
  element('summary', {}, 'Saved games'),
  element('div', { className: 'saves-body' },
    element('table', {},
      element('thead', {}, element('tr', {}, element('th', {}, 'Name'), element('th', {}, 'Size'),
        element('th', {}, 'Date'), element('th', {}, ''))),
      list),
    element('label', {}, 'Upload a saved game: ', upload),
    message));
controls.append(panel);

const files = () => window.velmor.files;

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
  const rows = [];
  for (const name of await files().list()) {
    const { size, modified } = await files().stat(name);
    const get = element('button', { type: 'button', className: 'download' }, 'Download');
    get.setAttribute('aria-label', `Download ${name}`);
    get.addEventListener('click', async () => download(name, await files().read(name)));
    const drop = element('button', { type: 'button', className: 'delete' }, 'Delete');
    drop.setAttribute('aria-label', `Delete ${name}`);
    drop.addEventListener('click', () => remove(name));
    const row = element('tr', {}, element('td', { className: 'name' }, name),
      element('td', { className: 'size' }, `${size} B`), element('td', { className: 'date' }, dateText(modified)),
      element('td', {}, get, ' ', drop));
    row.dataset.name = name;
    rows.push(row);
  }
  if (rows.length === 0) {
    rows.push(element('tr', {}, element('td', { colSpan: 4 }, 'No saved games yet.')));
  }
  list.replaceChildren(...rows);
}

function tell(text) {
  message.textContent = text;
}

async function remove(name) {
  if (!window.confirm(`Delete the saved game ${name}?`)) return;
  try {
    await files().remove(name);
    tell(`${name} deleted.`);
  } catch (error) {
    tell(`${name} could not be deleted: ${error.message}.`);
  }
  await refresh();
}

upload.addEventListener('change', async () => {
  const file = upload.files[0];
  upload.value = '';
  if (!file) return;
  const { name, refusal } = storeName(file.name);
  if (refusal) {
    tell(refusal);
    return;
  }
  if ((await files().list()).includes(name) && !window.confirm(`Replace the saved game ${name}?`)) {
    tell(`${name} kept as it was.`);
    return;
  }
  try {
    await files().write(name, new Uint8Array(await file.arrayBuffer()));
    tell(`${file.name} uploaded as ${name}: load it in the game as ${name.slice(0, -4)}.`);
  } catch (error) {
    tell(`${file.name} could not be stored: ${error.message}.`);
  }
  await refresh();
});

panel.addEventListener('toggle', () => {
  if (panel.open) refresh();
});
window.addEventListener('velmor-files', () => {
  if (panel.open) refresh();
});
