// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games that travel through the page's panel: a save of the terminal
// edition uploaded loads to the same game screen; a save made in the page
// and downloaded holds the very bytes the terminal edition writes for the
// same game; a file that is no saved game brings the game's own report, as
// in the terminal edition; and the panel's names, replacing and deleting.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  at, longWait, openSession, reachMainMenu, screenText, showsMainMenu, startNewGame, useSession,
} from './harness.js';
import { TerminalEdition } from './terminal_edition.js';

const fields = (bytes) => Buffer.from(bytes).toString('latin1').trim().split(/ +/).map(Number);
const showsReport = (s) => s.text.some((row) => row.startsWith('Hit any key to return to system'));

const session = useSession();
let scratch;
before(() => {
  scratch = mkdtempSync(join(tmpdir(), 'velmor-saves-'));
});
after(() => {
  rmSync(scratch, { recursive: true, force: true });
});

function folder(name) {
  const path = join(scratch, name);
  rmSync(path, { recursive: true, force: true });
  return mkdtempSync(`${path}-`);
}

// Steps that drive either edition: from the menu, S or L with a name.
async function save(edition, name) {
  edition.press('s');
  await edition.waitForScreen((s) => at(s, 13, 1, 30) === 'В него будет сохранена игра : ', 'the save dialog');
  await edition.type(name);
  await edition.press('Enter');
  await edition.waitForScreen(showsMainMenu, 'the menu after the save');
}

async function load(edition, name) {
  await edition.press('l');
  await edition.waitForScreen((s) => at(s, 13, 1, 15) === 'для загрузки : ', 'the load dialog');
  await edition.type(name);
  await edition.press('Enter');
}

// The game's calendar has gone past the day asked for.
class DayPassed extends Error {}

// A new game, one bag of potatoes bought, then the menu when the calendar
// shows `day` of `week` (any day when not given).
async function buyAndLeave(edition, week = null, day = null) {
  await startNewGame(edition);
  await edition.press('e');
  await edition.waitForScreen((s) => {
    if (at(s, 11, 2, 3) !== ' 6 ') return false;
    if (week === null) return true;
    const shown = 7 * Number(at(s, 2, 17, 3)) + Number(at(s, 2, 25, 3));
    if (shown > 7 * week + day) throw new DayPassed(`day ${day} of week ${week} has passed`);
    return shown === 7 * week + day;
  }, `day ${day} of week ${week}`);
  await edition.press('Escape');
  await edition.waitForScreen(showsMainMenu, 'the menu');
}

// Loads `name`, saved on `day` of `week` with 6 potatoes, and returns the
// game screen of the load's own tick, the day after. A machine under load may
// show the day after that first: the game is then loaded again.
async function loadedScreen(edition, name, week, day) {
  const [nextWeek, nextDay] = day < 7 ? [week, day + 1] : [week + 1, 1];
  for (let attempt = 1; ; attempt++) {
    await load(edition, name);
    const screen = await edition.waitForScreen((s) => at(s, 11, 2, 3) === ' 6 ' && at(s, 15, 13, 5) === 'Налог',
      'the loaded game');
    if ((at(screen, 2, 17, 3) === ` ${nextWeek} ` && at(screen, 2, 25, 3) === ` ${nextDay} `) || attempt === 3) {
      return screen;
    }
    await edition.press('Escape');
    await edition.waitForScreen(showsMainMenu, 'the menu');
  }
}

async function openPanel(game) {
  await game.page.click('#saves summary');
  await game.page.waitForSelector('#saves .saves-body', { visible: true });
}

async function upload(game, path) {
  const input = await game.page.$('#saves-upload');
  const before = await game.page.$eval('#saves-message', (m) => m.textContent);
  await input.uploadFile(path);
  await game.page.waitForFunction((old) => document.getElementById('saves-message').textContent !== old,
    { timeout: longWait }, before);
  return game.page.$eval('#saves-message', (m) => m.textContent);
}

const listed = (game) => game.page.$$eval('#saves tbody tr[data-name]', (rows) => rows.map((row) =>
  [...row.querySelectorAll('td')].slice(0, 3).map((cell) => cell.textContent)));

async function waitForListed(game, check, what) {
  const giveUp = Date.now() + longWait;
  for (;;) {
    const rows = await listed(game);
    if (check(rows)) return rows;
    if (Date.now() > giveUp) assert.fail(`the panel did not list ${what}: ${JSON.stringify(rows)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The dialogs of the page answered in turn: true accepts, false dismisses.
function answerDialogs(game, answers) {
  const asked = [];
  game.page.on('dialog', (dialog) => {
    asked.push(dialog.message());
    return answers.shift() ? dialog.accept() : dialog.dismiss();
  });
  return asked;
}

test('a save written by the terminal edition, uploaded, loads to the same game screen', async () => {
  const home = folder('terminal');
  const terminal = new TerminalEdition(home);
  let expected;
  let saved;
  let week;
  let day;
  try {
    await reachMainMenu(terminal);
    await buyAndLeave(terminal);
    await save(terminal, 'term');
    saved = readFileSync(join(home, 'TERM.SAV'));
    [, , , , , , , , , , week, day] = fields(saved);
    expected = await loadedScreen(terminal, 'term', week, day);
  } finally {
    terminal.stop();
  }
  assert.equal(at(expected, 2, 25, 3), ` ${day < 7 ? day + 1 : 1} `, 'the terminal edition moved on by one day');
  assert.equal(at(expected, 2, 17, 3), ` ${day < 7 ? week : week + 1} `);

  // Uploaded under a name in lower case.
  const game = await session.newPage();
  const file = join(scratch, 'term.sav');
  copyFileSync(join(home, 'TERM.SAV'), file);
  await openPanel(game);
  assert.equal(await upload(game, file), 'term.sav uploaded as TERM.SAV: load it in the game as TERM.');
  const rows = await waitForListed(game, (r) => r.length === 1, 'TERM.SAV');
  assert.deepEqual(rows[0].slice(0, 2), ['TERM.SAV', `${saved.length} B`]);
  assert.match(rows[0][2], /^2026-01-01 12:00$/);
  assert.deepEqual(Buffer.from(await game.readFile('TERM.SAV')), saved);

  await game.start();
  await reachMainMenu(game);
  const shown = await loadedScreen(game, 'term', week, day);
  assert.deepEqual(shown.text, expected.text, `the page:\n${screenText(shown)}`);
});

test('a save made in the page and downloaded holds the bytes the terminal edition writes for the same game', async () => {
  const game = await session.newPage();
  await game.start();
  await reachMainMenu(game);
  await buyAndLeave(game);
  await save(game, 'trip');

  const downloads = folder('downloads');
  const cdp = await session.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await openPanel(game);
  await waitForListed(game, (r) => r.some(([name]) => name === 'TRIP.SAV'), 'TRIP.SAV');
  await game.page.click('#saves tr[data-name="TRIP.SAV"] button.download');
  const giveUp = Date.now() + longWait;
  while (!readdirSync(downloads).includes('TRIP.SAV')) {
    if (Date.now() > giveUp) assert.fail(`no download: ${readdirSync(downloads)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const downloaded = readFileSync(join(downloads, 'TRIP.SAV'));
  assert.deepEqual(downloaded, Buffer.from(await game.readFile('TRIP.SAV')));
  const [, , , , , , , , , , week, day] = fields(downloaded);

  // The terminal edition plays the same game to the same day and saves it.
  // A machine under load may let a day pass between the look at the
  // calendar and the Esc: the game is then played again.
  let written;
  for (let attempt = 1; ; attempt++) {
    const home = folder('terminal');
    const terminal = new TerminalEdition(home);
    try {
      await reachMainMenu(terminal);
      await buyAndLeave(terminal, week, day);
      await save(terminal, 'trip');
    } catch (error) {
      if (!(error instanceof DayPassed) || attempt === 3) throw error;
      continue;
    } finally {
      terminal.stop();
    }
    written = readFileSync(join(home, 'TRIP.SAV'));
    const [, , , , , , , , , , savedWeek, savedDay] = fields(written);
    if ((savedWeek === week && savedDay === day) || attempt === 3) break;
  }
  assert.equal(downloaded.toString('latin1'), written.toString('latin1'));
});

test('a game saved under a Cyrillic name downloads, uploads into another browser and loads there', async () => {
  const game = await session.newPage();
  await game.start();
  await reachMainMenu(game);
  await buyAndLeave(game);
  await save(game, 'тест');
  const downloads = folder('downloads');
  const cdp = await session.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await openPanel(game);
  await waitForListed(game, (r) => r.some(([name]) => name === 'тест.SAV'), 'тест.SAV');
  await game.page.click('#saves tr[data-name="тест.SAV"] button.download');
  const giveUp = Date.now() + longWait;
  while (!readdirSync(downloads).includes('тест.SAV')) {
    if (Date.now() > giveUp) assert.fail(`no download: ${readdirSync(downloads)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const [, , , , , , , , , , week, day] = fields(readFileSync(join(downloads, 'тест.SAV')));

  const other = await openSession();
  try {
    const elsewhere = await other.newPage();
    await openPanel(elsewhere);
    assert.equal(await upload(elsewhere, join(downloads, 'тест.SAV')),
      'тест.SAV uploaded as тест.SAV: load it in the game as тест.');
    await elsewhere.start();
    await reachMainMenu(elsewhere);
    const shown = await loadedScreen(elsewhere, 'тест', week, day);
    assert.equal(at(shown, 11, 2, 3), ' 6 ', screenText(shown));
    assert.deepEqual(elsewhere.errors, []);
  } finally {
    await other.close();
  }
});

// Names the game writes that the browser would change in a download's name.
const awkwardNames = ['AB"C.SAV', '  LEAD.SAV', '~!@#$%^&.SAV', 'A*B?.SAV', '<>:|\\.SAV', '\u00a0X.SAV'];

test('a file downloads under a name that uploads back to the name the game gave it', async () => {
  const downloads = folder('awkward');
  const cdp = await session.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const other = await openSession();
  try {
    const elsewhere = await other.newPage();
    await openPanel(elsewhere);
    for (const name of awkwardNames) {
      // A page for each, since the browser holds back a page's later downloads.
      const game = await session.newPage();
      await game.writeFile(name, [...Buffer.from(' 1\r\n')]);
      await openPanel(game);
      const before = new Set(readdirSync(downloads));
      const button = await game.page.waitForFunction((n) => [...document.querySelectorAll('#saves tr[data-name]')]
        .find((row) => row.dataset.name === n)?.querySelector('button.download'), { timeout: longWait }, name);
      await button.asElement().click();
      const giveUp = Date.now() + longWait;
      let got;
      while (!(got = readdirSync(downloads).find((file) => !before.has(file) && !file.endsWith('.crdownload')))) {
        if (Date.now() > giveUp) assert.fail(`no download of ${JSON.stringify(name)}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      await game.page.close();
      const said = await upload(elsewhere, join(downloads, got));
      assert.ok(said.includes(` uploaded as ${name}: `), JSON.stringify([name, got, said]));
    }
    assert.deepEqual((await elsewhere.listFiles()).sort(), [...awkwardNames].sort());
  } finally {
    await other.close();
  }
});

test('a file that is no saved game brings the game\'s report, as in the terminal edition', async () => {
  const bad = join(scratch, 'bad.sav');
  writeFileSync(bad, 'not a saved game\r\n');
  const home = folder('terminal');
  copyFileSync(bad, join(home, 'BAD.SAV'));
  const terminal = new TerminalEdition(home);
  let expected;
  try {
    await reachMainMenu(terminal);
    await load(terminal, 'bad');
    expected = await terminal.waitForScreen(showsReport, 'the report');
  } finally {
    terminal.stop();
  }
  const report = expected.text.findIndex((row) => row.startsWith('Input past end of file'));
  assert.ok(report >= 0, expected.text.join('\n'));

  const game = await session.newPage();
  await openPanel(game);
  assert.equal(await upload(game, bad), 'bad.sav uploaded as BAD.SAV: load it in the game as BAD.');
  await game.start();
  await reachMainMenu(game);
  await load(game, 'bad');
  const shown = await game.waitForScreen(showsReport, 'the report');
  // The address tells only where in the build the failure lies: the browser
  // edition's compiler counts the columns of that place differently.
  const address = / at address [0-9A-F]{4}:[0-9A-F]{4} /;
  const masked = (rows) => rows.map((row) => row.replace(address, ' at address ....:.... '));
  assert.match(shown.text[report], address);
  assert.match(expected.text[report], address);
  assert.deepEqual(masked(shown.text.slice(report)), masked(expected.text.slice(report)));
  await game.press(' ');
  assert.equal(await game.ended(), 0);
  assert.deepEqual(game.errors, []);
});

test('uploads take the game\'s names, refuse names it cannot open, and replace or delete only when confirmed', async () => {
  const session = await openSession();
  try {
    await namesReplacingDeleting(await session.newPage());
  } finally {
    await session.close();
  }
});

async function namesReplacingDeleting(game) {
  await openPanel(game);
  await game.page.waitForFunction(() => document.querySelector('#saves tbody').textContent === 'No saved games yet.',
    { timeout: longWait });
  const place = (name, content) => {
    const dir = mkdtempSync(join(scratch, 'upload-'));
    writeFileSync(join(dir, name), content);
    return join(dir, name);
  };
  // A few of the table that tests/data/upload_names.txt holds, through the
  // panel and its words.
  const cases = [
    ['Autosave.sav', 'Autosave.sav uploaded as AUTOSAVE.SAV: load it in the game as AUTOSAVE.'],
    ['my-Game1.Sav', 'my-Game1.Sav uploaded as MY-GAME1.SAV: load it in the game as MY-GAME1.'],
    ['тест.SAV', 'тест.SAV uploaded as тест.SAV: load it in the game as тест.'],
    [' x.sav', ' x.sav uploaded as  X.SAV: load it in the game as " X".'],
    ['mygame123.sav', '"mygame123.sav" cannot be loaded: the game cuts a typed name to 8 characters, so rename the file to at most 8 before .sav.'],
    ['game.txt', '"game.txt" is not a saved game\'s name: Velmor loads only files named NAME.sav.'],
    ['"ab.sav', '""ab.sav" cannot be typed in the game\'s load dialog: a name with a double quote in it is typed without quotes around it, so it cannot start with a blank or a quote, hold a comma, or end in a blank short of 8 characters.'],
    ['日本.sav', '"日本.sav" cannot be loaded: the game\'s keyboard has no "日".'],
  ];
  for (const [name, message] of cases) assert.equal(await upload(game, place(name, ' 1\r\n')), message, name);
  const stored = [' X.SAV', 'AUTOSAVE.SAV', 'MY-GAME1.SAV', 'тест.SAV'];
  assert.deepEqual((await listed(game)).map(([name]) => name), stored);
  assert.deepEqual(await game.listFiles(), stored);

  const asked = answerDialogs(game, [false, true, false, true]);
  assert.equal(await upload(game, place('autosave.SAV', ' 2\r\n')), 'AUTOSAVE.SAV kept as it was.');
  assert.equal(Buffer.from(await game.readFile('AUTOSAVE.SAV')).toString(), ' 1\r\n');
  assert.equal(await upload(game, place('autosave.SAV', ' 22\r\n')),
    'autosave.SAV uploaded as AUTOSAVE.SAV: load it in the game as AUTOSAVE.');
  assert.equal(Buffer.from(await game.readFile('AUTOSAVE.SAV')).toString(), ' 22\r\n');
  await waitForListed(game, (r) => r.some(([name, size]) => name === 'AUTOSAVE.SAV' && size === '5 B'), 'the new size');

  await game.page.click('#saves tr[data-name="MY-GAME1.SAV"] button.delete');
  assert.equal(asked.length, 3);
  assert.deepEqual(await game.listFiles(), stored);
  await game.page.click('#saves tr[data-name="MY-GAME1.SAV"] button.delete');
  await waitForListed(game, (r) => r.length === 3, 'three files');
  assert.deepEqual(await game.listFiles(), [' X.SAV', 'AUTOSAVE.SAV', 'тест.SAV']);
  assert.deepEqual(asked, ['Replace the saved game AUTOSAVE.SAV?', 'Replace the saved game AUTOSAVE.SAV?',
    'Delete the saved game MY-GAME1.SAV?', 'Delete the saved game MY-GAME1.SAV?']);
  // Kept in the store, not only in the page.
  await game.reload();
  assert.deepEqual(await game.listFiles(), [' X.SAV', 'AUTOSAVE.SAV', 'тест.SAV']);
}
