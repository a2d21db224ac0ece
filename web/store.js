// SPDX-License-Identifier: GPL-3.0-or-later
// The game's files in the browser's store. The module's file system holds
// them in its folder, in memory; IndexedDB keeps them across reloads, in the
// database and form of emscripten's IDBFS. The folder is not an IDBFS mount,
// though: under ASYNCIFY an fsync there starts IDBFS's own sync, which never
// returns when the store refuses it, and which goes by modification times
// that a test's frozen clock makes all equal. So the store is brought up to
// date here, by content, when the program asks (after each file close); all
// of one keep goes into one transaction, so a full or refused store keeps the
// previous files whole, and the folder is then put back to match them.
//
// A keep sends the store only what changed since the page last read or kept
// it, as the page remembers it: each week's scratch file comes and goes
// (108893 bytes), and re-reading and comparing the whole store for it cost
// the page more than anything else in a week. So a keep also leaves alone
// what another page of the game has kept meanwhile.

export const folder = '/velmor';
const storeName = 'FILE_DATA'; // IDBFS's object store

// What the store holds as the page last read or kept it, by module
// instance (each run of the program has one): path -> IDBFS entry.
const kept = new WeakMap();

function database(mod) {
  const idbfs = mod.FS.filesystems.IDBFS;
  return new Promise((resolve, reject) =>
    idbfs.getDB(folder, (error, db) => (error ? reject(error) : resolve(db))));
}

// Every file and folder below the game's folder: path -> IDBFS entry.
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
  if (!a || !b || a.mode !== b.mode) return false;
  if (!a.contents || !b.contents) return !a.contents && !b.contents;
  if (a.contents.length !== b.contents.length) return false;
  for (let i = 0; i < a.contents.length; i++) {
    if (a.contents[i] !== b.contents[i]) return false;
  }
  return true;
}

// The store's entries, read in one transaction.
function storedEntries(db) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction([storeName], 'readonly');
    const store = tx.objectStore(storeName);
    const keys = store.getAllKeys();
    const values = store.getAll();
    tx.oncomplete = () => resolve(new Map(keys.result.map((key, i) => [key, values.result[i]])));
    tx.onabort = () => reject(tx.error);
  });
}

// Makes the folder hold what the store holds.
export async function restore(mod) {
  const { FS } = mod;
  const stored = await storedEntries(await database(mod));
  kept.set(mod, stored);
  const local = localEntries(mod);
  for (const [path, entry] of [...stored].sort(([a], [b]) => (a < b ? -1 : 1))) {
    if (sameEntry(entry, local.get(path))) continue;
    if (FS.isDir(entry.mode)) {
      FS.mkdirTree(path, entry.mode);
    } else {
      FS.writeFile(path, entry.contents);
      FS.chmod(path, entry.mode);
    }
    FS.utime(path, entry.timestamp, entry.timestamp);
  }
  for (const path of [...local.keys()].sort().reverse()) {
    if (stored.has(path)) continue;
    if (FS.isDir(local.get(path).mode)) {
      FS.rmdir(path);
    } else {
      FS.unlink(path);
    }
  }
}

// Makes the store hold what the folder holds: 0 when kept, 1 when the store
// is full, 2 when it failed otherwise (the folder is then as the store is).
export async function keep(mod) {
  let outcome;
  try {
    const db = await database(mod);
    const known = kept.get(mod);
    const local = localEntries(mod);
    outcome = await new Promise((resolve) => {
      const tx = db.transaction([storeName], 'readwrite');
      const store = tx.objectStore(storeName);
      try {
        for (const [path, entry] of local) {
          if (!sameEntry(entry, known.get(path))) store.put(entry, path);
        }
        for (const path of known.keys()) {
          if (!local.has(path)) store.delete(path);
        }
      } catch (error) {
        tx.abort();
      }
      tx.oncomplete = () => {
        kept.set(mod, local);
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

// Mounts the game's folder with the files of the store in it and makes it the
// current folder.
export async function mount(mod) {
  const { FS } = mod;
  FS.mkdir(folder);
  FS.mount(FS.filesystems.MEMFS, {}, folder);
  await restore(mod);
  FS.chdir(folder);
}

// The names of the game's files, as a directory listing shows them.
export function list(mod) {
  const { FS } = mod;
  return FS.readdir(folder)
    .filter((name) => !name.startsWith('.') && FS.isFile(FS.stat(`${folder}/${name}`).mode))
    .sort();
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
