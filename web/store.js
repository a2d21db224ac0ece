// SPDX-License-Identifier: GPL-3.0-or-later
// The game's files in the browser's store. The module's file system holds
// them in its folder, in memory, through emscripten's public file-system
// calls; IndexedDB keeps them across reloads, and every tab of the page
// shares them. The store is brought up to date by content when the program
// asks (after each file close); all of one keep goes into one transaction, so
// a full or refused store keeps the previous files whole, and the folder is
// then put back to match them.
//
// The store's form is the page's own, and it is the one the page has always
// written (the form of emscripten's IDBFS, which earlier editions kept it
// through), so that every player's saved games are there after an update:
// the database `/velmor` at version 21, its object store FILE_DATA, and under
// each file's path the record { timestamp (a Date), mode, contents (bytes) }.
//
// A keep sends the store only what changed since the page last read or kept
// it, as the page remembers it: each week's scratch file comes and goes
// (108893 bytes), and re-reading and comparing the whole store for it cost
// the page more than anything else in a week. Each keep tells the other tabs
// which files it changed, and they bring those files into their folders
// (and the whole store whenever a tab comes back into view, in case it
// slept through a message), so what a tab lists and loads is what the store
// holds now.

export const folder = '/velmor';
const databaseName = folder;
const databaseVersion = 21;
const storeName = 'FILE_DATA';

// The tabs' news of changed files: the paths a keep changed.
const news = typeof BroadcastChannel === 'function' ? new BroadcastChannel('velmor-files') : null;

// What the store holds as the page last read or kept it, by module
// instance (each run of the program has one): path -> record.
const kept = new WeakMap();

let opening = null;
function database() {
  opening ??= new Promise((resolve, reject) => {
    const request = indexedDB.open(databaseName, databaseVersion);
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(storeName)) db.createObjectStore(storeName);
    };
    request.onsuccess = () => {
      const db = request.result;
      const forget = () => {
        db.close();
        opening = null;
      };
      db.onclose = forget;
      db.onversionchange = forget;
      resolve(db);
    };
    request.onerror = () => {
      opening = null;
      reject(request.error);
    };
  });
  return opening;
}

// Every file and folder below the game's folder: path -> record.
function localEntries(mod) {
  const { FS } = mod;
  const entries = new Map();
  const pending = [folder];
  while (pending.length) {
    const dir = pending.pop();
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = `${dir}/${name}`;
      const stat = FS.stat(path);
      if (FS.isDir(stat.mode)) {
        entries.set(path, { timestamp: stat.mtime, mode: stat.mode });
        pending.push(path);
      } else if (FS.isFile(stat.mode)) {
        entries.set(path, { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) });
      }
    }
  }
  return entries;
}

function sameEntry(a, b) {
  if (!a || !b) return !a && !b;
  if (a.mode !== b.mode) return false;
  if (!a.contents || !b.contents) return !a.contents && !b.contents;
  if (a.contents.length !== b.contents.length) return false;
  for (let i = 0; i < a.contents.length; i++) {
    if (a.contents[i] !== b.contents[i]) return false;
  }
  return true;
}

// The store's records, read in one transaction: all of them, or those of
// `paths` (a path the store lacks maps to undefined).
function storedEntries(db, paths = null) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction([storeName], 'readonly');
    const store = tx.objectStore(storeName);
    let read;
    if (paths === null) {
      const keys = store.getAllKeys();
      const values = store.getAll();
      read = () => keys.result.map((key, i) => [key, values.result[i]]);
    } else {
      const requests = paths.map((path) => [path, store.get(path)]);
      read = () => requests.map(([path, request]) => [path, request.result]);
    }
    tx.oncomplete = () => resolve(new Map(read()));
    tx.onabort = () => reject(tx.error);
  });
}

// Makes the folder hold, for each path of `stored`, what the store holds
// there (undefined: nothing), and remembers it as kept. True when the
// folder changed.
function bring(mod, stored) {
  const { FS } = mod;
  const known = kept.get(mod);
  const local = localEntries(mod);
  let changed = false;
  // Folders before their files; files before the folders they leave.
  const paths = [...stored.keys()].sort();
  for (const path of paths) {
    const entry = stored.get(path);
    if (entry === undefined || sameEntry(entry, local.get(path))) continue;
    changed = true;
    if (FS.isDir(entry.mode)) {
      if (!local.has(path)) FS.mkdir(path, entry.mode);
    } else {
      FS.writeFile(path, entry.contents);
      FS.chmod(path, entry.mode);
    }
    FS.utime(path, entry.timestamp, entry.timestamp);
  }
  for (const path of paths.reverse()) {
    if (stored.get(path) !== undefined || !local.has(path)) continue;
    changed = true;
    if (FS.isDir(local.get(path).mode)) {
      FS.rmdir(path);
    } else {
      FS.unlink(path);
    }
  }
  for (const [path, entry] of stored) {
    if (entry === undefined) {
      known.delete(path);
    } else {
      known.set(path, entry);
    }
  }
  return changed;
}

// Makes the folder hold what the store holds.
async function restore(mod) {
  const stored = await storedEntries(await database());
  for (const path of localEntries(mod).keys()) {
    if (!stored.has(path)) stored.set(path, undefined);
  }
  kept.set(mod, new Map());
  bring(mod, stored);
}

// The module whose folder follows the other tabs' changes (the page's
// current run), and what to tell when they change it.
let following = null;

// Brings what other tabs changed at `paths` (every path when null) into the
// followed folder; a file the program has changed and not yet kept stays
// as it is, since its keep comes next.
async function follow(paths) {
  if (following === null) return;
  const { mod, changed } = following;
  try {
    const db = await database();
    const stored = await storedEntries(db, paths);
    const known = kept.get(mod);
    const local = localEntries(mod);
    if (paths === null) {
      for (const path of new Set([...known.keys(), ...local.keys()])) {
        if (!stored.has(path)) stored.set(path, undefined);
      }
    }
    for (const path of [...stored.keys()]) {
      if (!sameEntry(local.get(path), known.get(path))) stored.delete(path);
    }
    if (following?.mod === mod && bring(mod, stored)) changed();
  } catch (error) {
    // The store is out of reach: the folder stays as it is, and the next
    // keep says whether the store takes it.
  }
}
news?.addEventListener('message', (event) => follow(event.data));
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'visible') follow(null);
});

// Makes the store hold what the folder holds: 0 when kept, 1 when the store
// is full, 2 when it failed otherwise (the folder is then as the store is).
export async function keep(mod) {
  let outcome;
  try {
    const db = await database();
    const known = kept.get(mod);
    const local = localEntries(mod);
    const changed = [];
    outcome = await new Promise((resolve) => {
      const tx = db.transaction([storeName], 'readwrite');
      const store = tx.objectStore(storeName);
      try {
        for (const [path, entry] of local) {
          if (!sameEntry(entry, known.get(path))) {
            store.put(entry, path);
            changed.push(path);
          }
        }
        for (const path of known.keys()) {
          if (!local.has(path)) {
            store.delete(path);
            changed.push(path);
          }
        }
      } catch (error) {
        tx.abort();
      }
      tx.oncomplete = () => {
        kept.set(mod, local);
        if (changed.length > 0) news?.postMessage(changed);
        resolve(0);
      };
      tx.onabort = () => resolve(tx.error && tx.error.name === 'QuotaExceededError' ? 1 : 2);
    });
  } catch (error) {
    outcome = 2;
  }
  if (outcome !== 0) await restore(mod);
  return outcome;
}

// Makes the game's folder, with the files of the store in it, the current
// folder; from then on it follows what other tabs keep, and `changed()` is
// called when they change it.
export async function mount(mod, changed) {
  const { FS } = mod;
  FS.mkdir(folder);
  await restore(mod);
  FS.chdir(folder);
  following = { mod, changed };
}

// The game's files, by name as a directory listing sorts them, each with its
// size in bytes and the time it was last written (milliseconds), read at one
// moment.
export function entries(mod) {
  const { FS } = mod;
  return FS.readdir(folder).sort().flatMap((name) => {
    const stat = FS.stat(`${folder}/${name}`);
    return name.startsWith('.') || !FS.isFile(stat.mode) ? [] : [{ name, size: stat.size, modified: stat.mtime.getTime() }];
  });
}

// The names of the game's files, as a directory listing shows them.
export function list(mod) {
  return entries(mod).map(({ name }) => name);
}

export function read(mod, name) {
  return mod.FS.readFile(`${folder}/${name}`);
}

// A refusal of the store: `reason` names the page's word for it
// (web/words.js).
function refusal(message, reason) {
  return Object.assign(new Error(message), { reason });
}

// Writes a file and keeps it; throws when the store refuses it.
export async function write(mod, name, bytes) {
  mod.FS.writeFile(`${folder}/${name}`, bytes);
  const outcome = await keep(mod);
  if (outcome === 1) throw refusal('the store is full', 'storeFull');
  if (outcome !== 0) throw refusal('the store refused the file', 'storeRefused');
}

// A file's size in bytes and the time it was last written (milliseconds).
export function stat(mod, name) {
  const st = mod.FS.stat(`${folder}/${name}`);
  return { size: st.size, modified: st.mtime.getTime() };
}

// Deletes a file and keeps the store so; throws when the store refuses it.
export async function remove(mod, name) {
  mod.FS.unlink(`${folder}/${name}`);
  const outcome = await keep(mod);
  if (outcome !== 0) throw refusal('the store refused the change', 'storeRefusedChange');
}
