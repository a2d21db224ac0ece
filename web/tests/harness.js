// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition under test: the built site (build/web) served from this
// process, headless Chromium driven over the DevTools protocol, real key
// presses through the page, and the screen read back from the terminal
// widget's buffer as the same 80x25 dump (text and colour layer) that the
// terminal edition's tests read through libvterm.
//
//   const session = useSession(); // one browser for the file's tests
//   test('...', async () => {
//     const game = await session.newPage();
//     await game.start();
//     await game.waitForScreen((s) => s.text[16].includes('МЕНЮ'));
//     await game.press('n');
//   });
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = join(here, '..', '..');
export const siteDir = join(sourceDir, 'build', 'web');
export const goldenDir = join(sourceDir, 'tests', 'golden');
// Debian's headless browser (scripts/deps.sh web installs it).
export const browserPath = '/usr/lib/chromium/chromium-headless-shell';

// The frozen times of day of both editions' tests, in libfaketime's form
// (tests/data/frozen_times.txt says what each brings), and as the page's
// clock takes them: the wall clock frozen at that instant (UTC), the
// monotonic clock left to run, as the terminal edition's tests run under
// faketime.
const frozenTimes = new Map(readFileSync(join(sourceDir, 'tests', 'data', 'frozen_times.txt'), 'utf8')
  .split('\n').filter((line) => /^[a-z]/.test(line)).map((line) => line.split(/ (.*)/s).slice(0, 2)));
export const fakeTime = (name) => frozenTimes.get(name);
export const pageTime = (name) => `${fakeTime(name).replace(' ', 'T')}0Z`;
export const quietFakeTime = fakeTime('quiet');
// Its first days bring no event.
export const quietTime = pageTime('quiet');

// The sixteen colours of the PC text screen, by PC colour number.
export const vgaPalette = readFileSync(join(sourceDir, 'data', 'vga_palette.txt'), 'utf8')
  .split('\n').filter((line) => /^#[0-9A-F]{6}$/.test(line));

// Generous, for a machine that runs many tests at once.
export const longWait = 20000;

// The window the pages open in.
export const viewport = { width: 1000, height: 700 };

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
};

// `lastModified`: each file goes out with its date as Last-Modified, and a
// request that names a date not older (If-Modified-Since) gets 304, as
// Python's http.server (`make web-run`) and most static hosts serve. A
// browser then keeps a file in its HTTP cache without asking again for a
// while (by its heuristic, a tenth of the file's age at the time).
function serveSite(siteDir, lastModified) {
  assert.ok(existsSync(join(siteDir, 'index.html')), `no site in ${siteDir}: run make web`);
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(siteDir, path.endsWith('/') ? `${path}index.html` : path);
    if (!file.startsWith(siteDir) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' };
    if (lastModified) {
      // To the second, as the header holds it.
      const modified = Math.floor(statSync(file).mtimeMs / 1000) * 1000;
      headers['Last-Modified'] = new Date(modified).toUTCString();
      const since = Date.parse(request.headers['if-modified-since'] ?? '');
      if (modified <= since) {
        response.writeHead(304, headers).end();
        return;
      }
    }
    response.writeHead(200, headers);
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Runs in the page before its own scripts: the frozen wall clock, the page's
// own timers counted (unless `countTimers` is false: the count reads each
// timer's call stack, which the benchmark must not pay for), and every tone
// recorded from the Web Audio calls.
function pageSetUp(frozenMillis, countTimers) {
  if (frozenMillis !== null) {
    const RealDate = Date;
    class FrozenDate extends RealDate {
      constructor(...args) {
        super(...(args.length ? args : [frozenMillis]));
      }
      static now() {
        return frozenMillis;
      }
    }
    window.Date = FrozenDate;
  }
  // Timers the page's own scripts set, the widget's aside: how many in all,
  // and those still to run.
  window.pageTimers = 0;
  window.pendingPageTimers = new Set();
  const setTimer = window.setTimeout;
  const clearTimer = window.clearTimeout;
  window.setTimeout = function (callback, ...rest) {
    if (!countTimers || !/page\.js|velmor\.js/.test(new Error().stack)) return setTimer.call(this, callback, ...rest);
    window.pageTimers += 1;
    const id = setTimer.call(this, (...args) => {
      window.pendingPageTimers.delete(id);
      return typeof callback === 'function' ? callback(...args) : undefined;
    }, ...rest);
    window.pendingPageTimers.add(id);
    return id;
  };
  window.clearTimeout = function (id) {
    window.pendingPageTimers.delete(id);
    return clearTimer.call(this, id);
  };
  window.recordedTones = [];
  const start = OscillatorNode.prototype.start;
  const stop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.start = function (when) {
    // `at`: when it was started by the page's clock (seconds), since the
    // audio clock stands still while the page's context rests between tones.
    this.record = {
      type: this.type, hertz: this.frequency.value, start: when, stop: null, stops: 0, at: performance.now() / 1000,
    };
    window.recordedTones.push(this.record);
    return start.call(this, when);
  };
  OscillatorNode.prototype.stop = function (when) {
    this.record.stop = when === undefined ? this.context.currentTime : when;
    this.record.stops += 1;
    return stop.call(this, when);
  };
}

// The widget's screen: 25 rows of text, 25 rows of colours ('.' for a blank,
// else the PC colour 0-F; '?' for a colour outside the VGA palette, '!' for a
// background that is not black), and the cursor.
function readScreen() {
  const vga = window.vgaPalette;
  const buffer = window.velmor.term.buffer.active;
  const text = [];
  const colours = [];
  for (let y = 0; y < 25; y++) {
    const line = buffer.getLine(y);
    let t = '';
    let c = '';
    for (let x = 0; x < 80; x++) {
      const cell = line.getCell(x);
      const glyph = cell.getChars() || ' ';
      t += glyph;
      if (glyph === ' ') {
        c += '.';
      } else if (!cell.isBgDefault() && !(cell.isBgRGB() && cell.getBgColor() === 0)) {
        c += '!';
      } else if (cell.isFgRGB()) {
        const pc = vga.indexOf(cell.getFgColor());
        c += pc < 0 ? '?' : pc.toString(16).toUpperCase();
      } else if (cell.isFgPalette()) {
        const ansi = cell.getFgColor();
        const pc = (ansi & 8) | (ansi & 2) | ((ansi & 1) << 2) | ((ansi & 4) >> 2);
        c += pc.toString(16).toUpperCase();
      } else {
        c += '?';
      }
    }
    text.push(t);
    colours.push(c);
  }
  return { text, colours, cursor: { row: buffer.cursorY + 1, column: buffer.cursorX + 1 } };
}

export function screenText(screen) {
  return `${screen.text.join('\n')}\n${screen.colours.join('\n')}`;
}

// Numbers each wait for a ready page, so that each compares frames of its own.
let readyChecks = 0;

class GamePage {
  constructor(page) {
    this.page = page;
  }

  // The page is ready once its first module has loaded (or failed to), it
  // has laid itself out for the window it is in, and its parts have kept
  // their places for two frames: the status line and Start change when the
  // module comes, and the page's fit follows their sizes a frame later, so a
  // click before then can land where a control was.
  async ready() {
    readyChecks += 1;
    await this.page.waitForFunction((check) => {
      if (!window.velmor?.firstLoadSettled) return false;
      // The page fits itself to a new size in its resize handler, which runs
      // with the frame after the size changed.
      const view = window.visualViewport;
      const main = document.querySelector('main').getBoundingClientRect();
      if (Math.abs(main.width - view.width) > 0.5 || Math.abs(main.height - view.height) > 0.5) return false;
      const places = JSON.stringify([...document.querySelectorAll('main, #welcome > *, #controls > *, #touch-keys button')]
        .map((part) => Object.values(part.getBoundingClientRect().toJSON())));
      const seen = window.placesSeen?.check === check ? window.placesSeen : { check, places: null, frames: 0 };
      window.placesSeen = { check, places, frames: places === seen.places ? seen.frames + 1 : 0 };
      return window.placesSeen.frames >= 2;
    }, { polling: 'raf', timeout: longWait }, readyChecks);
  }

  // The window at a new size, once the page has laid itself out for it (the
  // browser reports the size at once, before the page has fitted its parts).
  // A change between touch and mouse reloads the page. The page comes to the
  // front, where its frames run.
  async resize(viewport) {
    await this.page.setViewport(viewport);
    await this.page.bringToFront();
    await this.ready();
  }

  async start() {
    await this.page.evaluate(() => window.velmor.start());
  }

  screen() {
    return this.page.evaluate(() => window.readScreen());
  }

  // From now on every write into the widget, once parsed, leaves its screen
  // in a list when it differs from the one before.
  recordScreens() {
    return this.page.evaluate(() => {
      window.recordedScreens = [];
      const term = window.velmor.term;
      const write = term.write.bind(term);
      const same = (a, b) => a.text.join() === b.text.join() && a.colours.join() === b.colours.join();
      term.write = (data, callback) => write(data, () => {
        const screen = window.readScreen();
        const seen = window.recordedScreens;
        if (seen.length === 0 || !same(seen[seen.length - 1], screen)) seen.push(screen);
        if (callback) callback();
      });
    });
  }

  recordedScreens() {
    return this.page.evaluate(() => window.recordedScreens);
  }

  // Reads the screen until `check(screen)` holds; fails with the screen.
  async waitForScreen(check, what = 'the screen', timeout = longWait) {
    const giveUp = Date.now() + timeout;
    for (;;) {
      const screen = await this.screen();
      if (check(screen)) return screen;
      if (Date.now() > giveUp) assert.fail(`${what} did not show; the screen:\n${screenText(screen)}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  async waitForText(row, column, text, timeout = longWait) {
    return this.waitForScreen(
      (s) => s.text[row - 1].slice(column - 1, column - 1 + text.length) === text,
      `"${text}" at row ${row} column ${column}`, timeout);
  }

  // A key by its name (puppeteer's: 'F1', 'Escape', 'Enter', 'e').
  async press(key) {
    await this.page.keyboard.press(key);
  }

  // Keys one by one; a character without a key of its own (a Cyrillic
  // letter) comes as typed text.
  async type(text) {
    for (const key of text) {
      if (key >= ' ' && key <= '~') {
        await this.page.keyboard.press(key);
      } else {
        await this.page.keyboard.sendCharacter(key);
      }
    }
  }

  // The program's exit status, once it has ended.
  ended() {
    return this.page.evaluate(() => window.velmor.ended);
  }

  tones() {
    return this.page.evaluate(() => window.recordedTones);
  }

  // The tones recorded, once there are `count` of them.
  async waitForTones(count, timeout = longWait) {
    const giveUp = Date.now() + timeout;
    for (;;) {
      const tones = await this.tones();
      if (tones.length >= count) return tones;
      if (Date.now() > giveUp) assert.fail(`${tones.length} tones, not ${count}: ${JSON.stringify(tones)}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // The bytes of a file of the game's store, as an array of numbers.
  readFile(name) {
    return this.page.evaluate(async (n) => Array.from(await window.velmor.files.read(n)), name);
  }

  listFiles() {
    return this.page.evaluate(() => window.velmor.files.list());
  }

  writeFile(name, bytes) {
    return this.page.evaluate((n, b) => window.velmor.files.write(n, new Uint8Array(b)), name, bytes);
  }

  // Reloads the page; the browser's question before leaving a game in play
  // is answered yes.
  async reload() {
    const leave = (dialog) => {
      if (dialog.type() === 'beforeunload') dialog.accept();
    };
    this.page.on('dialog', leave);
    try {
      await this.page.reload({ waitUntil: 'load' });
    } finally {
      this.page.off('dialog', leave);
    }
    await this.ready();
  }
}

// A browser with a profile of its own (so its store starts empty and lasts
// across reloads) and the site served on one address.
// `site`: the folder served, build/web unless a test builds a site of its own;
// `language`: the browser's language (navigator.language), English unless
// given; `lastModified`: the files served with their dates (serveSite).
export async function openSession({
  frozenTime = quietTime, site = siteDir, language = 'en-US', lastModified = false,
} = {}) {
  assert.ok(existsSync(browserPath),
    `no browser at ${browserPath}: the browser tests need it (scripts/deps.sh web installs it)`);
  const server = await serveSite(site, lastModified);
  const profile = mkdtempSync(join(tmpdir(), 'velmor-browser-'));
  const browser = await puppeteer.launch({
    executablePath: browserPath,
    headless: 'shell',
    userDataDir: profile,
    args: ['--no-sandbox', `--lang=${language}`, `--accept-lang=${language}`],
  });
  const address = `http://127.0.0.1:${server.address().port}/`;
  const frozenMillis = frozenTime === null ? null : Date.parse(frozenTime);
  const origin = address.replace(/\/$/, '');
  return {
    address,
    browser,
    // Makes the store of the site's origin full and returns a new page on
    // it. The quota is a byte, far below what the store holds: what it holds
    // shrinks now and then as it tidies up, which must never make room
    // again. The store takes a new quota only once it has been closed, which it does a
    // while (about 2 s) after its last page, and nothing tells when: so the
    // pages are closed, the quota set, and a probe writes a file of its own
    // until that is refused (when it is not, it is taken out of the store
    // again), each time after leaving the store alone for longer than that
    // while. The pause is that idle time itself: a probe's page would keep
    // the store open.
    async fillStore() {
      for (const page of await browser.pages()) await page.close();
      // The quota lasts as long as the page whose session set it.
      this.control = await browser.newPage();
      const cdp = await this.control.createCDPSession();
      await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
      const giveUp = Date.now() + 4 * longWait;
      for (;;) {
        await new Promise((resolve) => setTimeout(resolve, 3000));
        const game = await this.newPage();
        try {
          await game.writeFile('PROBE', new Array(1024).fill(32));
        } catch (error) {
          assert.match(error.message, /the store is full/);
          return game;
        }
        await game.page.evaluate(() => new Promise((resolve, reject) => {
          const request = indexedDB.open('/velmor'); // IDBFS's database of the game's folder
          request.onsuccess = () => {
            const tx = request.result.transaction(['FILE_DATA'], 'readwrite');
            tx.objectStore('FILE_DATA').delete('/velmor/PROBE');
            tx.oncomplete = () => resolve();
            tx.onabort = () => reject(tx.error);
          };
        }));
        await game.page.close();
        if (Date.now() > giveUp) assert.fail('the store never became full');
      }
    },
    // Gives the store its own quota again.
    async emptyStore() {
      await this.control.close();
    },
    // `beforeLoad(page)` runs before the page is opened (the benchmark's probes);
    // `query` follows the site's address ('?lang=en'); `countTimers: false`
    // leaves the page's timers unwrapped, as the benchmark measures them.
    async newPage({ beforeLoad = null, query = '', countTimers = true } = {}) {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      await page.emulateTimezone('UTC');
      await page.evaluateOnNewDocument(pageSetUp, frozenMillis, countTimers);
      await page.evaluateOnNewDocument(`window.readScreen = ${readScreen}`);
      await page.evaluateOnNewDocument((colours) => {
        window.vgaPalette = colours;
      }, vgaPalette.map((colour) => parseInt(colour.slice(1), 16)));
      const errors = [];
      page.on('pageerror', (error) => errors.push(error));
      if (beforeLoad) await beforeLoad(page);
      await page.goto(address + query, { waitUntil: 'load' });
      await page.bringToFront(); // the keys go to the page in front
      const game = new GamePage(page);
      game.errors = errors;
      await game.ready();
      return game;
    },
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One session for all the tests of a file: opened before the first, closed
// after the last. The object stands for the session once it is open.
export function useSession(options = {}) {
  let session = null;
  before(async () => {
    session = await openSession(options);
  });
  after(async () => {
    await session?.close();
  });
  return new Proxy({}, {
    get(target, key) {
      const value = session[key];
      return typeof value === 'function' ? value.bind(session) : value;
    },
  });
}

// ---------------------------------------------------------------------------
// Steps shared by the tests, as the terminal edition's tests have them.

// `length` characters of a row from `column` (both from 1).
export const at = (screen, row, column, length) => screen.text[row - 1].slice(column - 1, column - 1 + length);

export function showsMainMenu(screen) {
  return screen.text[16].slice(37, 41) === 'МЕНЮ' && screen.text[22].startsWith('Version 2.01');
}

export function showsGameScreen(screen) {
  return screen.text[14].slice(12, 24) === 'Налог = 50 %' || /Налог = +\d+ %/.test(screen.text[14]);
}

// Cuts the intro short with a blank in each of its phases until the title's
// frame shows, then waits out the title until the menu.
export async function reachMainMenu(game) {
  const giveUp = Date.now() + longWait;
  for (;;) {
    const screen = await game.screen();
    if (screen.text[0].includes('╔═══')) break;
    if (Date.now() > giveUp) assert.fail(`the title did not show:\n${screenText(screen)}`);
    await game.press(' ');
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  await game.waitForScreen(showsMainMenu, 'the main menu');
}

// From the main menu: N, then the first day of the new game with its numbers.
export async function startNewGame(game) {
  await game.press('n');
  return game.waitForScreen((s) => s.text[12].slice(1, 6) === ' 100 ' && s.text[1].includes('Год 1'),
    'the first day of a new game');
}

// A new page of `session` played to the first day of a new game.
export async function newGame(session) {
  const game = await session.newPage();
  await game.start();
  await reachMainMenu(game);
  await startNewGame(game);
  return game;
}

// The golden screens of a file in tests/golden: screens of 25 text rows and
// 25 colour rows, each screen after a line "screen N".
export function readGoldenScreens(name) {
  const lines = readFileSync(join(goldenDir, name), 'utf8').split('\n');
  const screens = [];
  for (let i = 0; i < lines.length; i++) {
    if (!lines[i].startsWith('screen ')) continue;
    screens.push({ text: lines.slice(i + 1, i + 26), colours: lines.slice(i + 26, i + 51) });
    i += 50;
  }
  return screens;
}
