// SPDX-License-Identifier: GPL-3.0-or-later
// The key scripts of tests/scripts (their form is in its README), run in the
// page with real key presses, the same files the terminal edition's pty tests
// run.
//
//   const game = await session.newPage();
//   const shown = await runKeyScript(game, 'trade.keys');
//   // a program started in English: its steps and tests/golden/en/
//   await runKeyScript(game, 'trade.keys', { language: 'en' });
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { longWait, readGoldenScreens, screenText, sourceDir } from './harness.js';

export const scriptDir = join(sourceDir, 'tests', 'scripts');
// The language a run is in when it names none.
const sourceLanguage = 'ru';

const linesOf = (name) => readFileSync(join(scriptDir, name), 'utf8').split('\n');

// Each special key: the key pressed in the page and the bytes the pty tests
// send for it.
export const specialKeys = new Map(linesOf('keys.txt')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => {
    const [name, browserKey, ...hex] = line.split(/ +/);
    return [name, { browserKey, bytes: hex.map((h) => parseInt(h, 16)) }];
  }));

function parse(line, number) {
  const open = line.indexOf('"');
  const close = line.lastIndexOf('"');
  if (open >= 0 && close === open) throw new Error(`line ${number}: an open quote`);
  const head = open >= 0 ? line.slice(0, open) : line;
  const words = head.split(/ +/).filter((word) => word !== '');
  // A leading "ru:" or "en:": the step is for that language alone.
  const tagged = words.length > 0 && words[0].length > 1 && words[0].endsWith(':');
  return {
    line: number,
    language: tagged ? words.shift().slice(0, -1) : '',
    words,
    text: open >= 0 ? line.slice(open + 1, close) : '',
    after: open >= 0 ? line.slice(close + 1).trim() : '',
  };
}

const checks = ['text', 'blank', 'cursor', 'absent', 'screen'];
const sameScreen = (a, b) => a.text.join('\n') === b.text.join('\n')
  && a.colours.join('\n') === b.colours.join('\n');
const pause = () => new Promise((resolve) => setTimeout(resolve, 20));

// Why one check does not hold on `screen`, or null when it does; golden
// screens come from `goldenFolder` of tests/golden.
function failing(step, screen, goldenFolder) {
  const [kind, ...args] = step.words;
  if (kind === 'text' || kind === 'blank') {
    const [row, column] = args.map(Number);
    const expected = kind === 'text' ? step.text : ' '.repeat(Number(args[2]));
    const shown = screen.text[row - 1].slice(column - 1, column - 1 + expected.length);
    if (shown !== expected) return `row ${row} column ${column} shows "${shown}", not "${expected}"`;
    if (kind === 'text' && step.after !== '') {
      const colours = screen.colours[row - 1].slice(column - 1, column - 1 + expected.length);
      for (let i = 0; i < expected.length; i++) {
        if (expected[i] !== ' ' && colours[i] !== step.after) {
          return `row ${row} column ${column + i} has colour ${colours[i]}, not ${step.after}`;
        }
      }
    }
    return null;
  }
  if (kind === 'cursor') {
    const [row, column] = args.map(Number);
    const at = screen.cursor;
    if (at.row === row && at.column === column) return null;
    return `the cursor is at row ${at.row} column ${at.column}`;
  }
  if (kind === 'absent') {
    const row = screen.text.findIndex((line) => line.includes(step.text));
    return row < 0 ? null : `row ${row + 1} shows "${step.text}"`;
  }
  const golden = readGoldenScreens(goldenFolder + args[0])[Number(args[1]) - 1];
  return golden && sameScreen(screen, golden) ? null : `not screen ${args[1]} of ${goldenFolder}${args[0]}`;
}

// Starts the program of `game` (a page not yet started) and runs
// tests/scripts/`name` against it; fails with the script's line and the
// screen at the first step that does not hold. Returns every screen shown,
// each that differs from the one before. For a program started in another
// language, `language` names it: its own steps run, and its golden screens
// are those of tests/golden/`language`/.
export async function runKeyScript(game, name, { language = sourceLanguage } = {}) {
  const goldenFolder = language === sourceLanguage ? '' : `${language}/`;
  const fail = (step, what, screen) => assert.fail(
    `${name} line ${step.line}: ${what}\n${screenText(screen)}`);
  let matched = 0; // the recorded screens before it are used up by golden steps
  let pending = [];
  const await_ = async () => {
    const giveUp = Date.now() + longWait;
    for (;;) {
      const screen = await game.screen();
      const why = pending.map((step) => [step, failing(step, screen, goldenFolder)])
        .find(([, reason]) => reason !== null);
      if (!why) break;
      if (Date.now() > giveUp) fail(why[0], why[1], screen);
      await pause();
    }
    pending = [];
  };
  const golden = async (step) => {
    const [, file, range] = step.words;
    const screens = readGoldenScreens(goldenFolder + file);
    const [first, last = first] = range.split('-').map(Number);
    if (!(first >= 1 && last <= screens.length && first <= last)) {
      fail(step, 'no such golden screens', await game.screen());
    }
    const giveUp = Date.now() + longWait;
    for (let n = first; n <= last; n++) {
      for (;;) {
        const seen = await game.page.evaluate((from) => window.recordedScreens.slice(from), matched);
        const at = seen.findIndex((screen) => sameScreen(screen, screens[n - 1]));
        if (at >= 0) {
          matched += at + 1;
          break;
        }
        matched += seen.length;
        if (Date.now() > giveUp) {
          fail(step, `golden screen ${n} of ${goldenFolder}${file} did not show in order`, await game.screen());
        }
        await pause();
      }
    }
  };
  const act = async (step) => {
    const [kind, ...args] = step.words;
    if (kind === 'type') {
      // Keys of the US layout by their names, any other character as typed.
      for (const character of step.text) {
        if (character.charCodeAt(0) < 128) await game.press(character);
        else await game.page.keyboard.sendCharacter(character);
      }
    } else if (kind === 'press') {
      const key = specialKeys.get(args[0]);
      if (!key) fail(step, `no key ${args[0]} in keys.txt`, await game.screen());
      await game.press(key.browserKey);
    } else if (kind === 'skip-intro') {
      // The title draws its frame first, at the top left corner of the
      // backdrop; a blank ends each intro phase early.
      const giveUp = Date.now() + longWait;
      for (;;) {
        const screen = await game.screen();
        if (screen.text[0][3] === '╔') break;
        if (Date.now() > giveUp) fail(step, 'the title did not show', screen);
        await game.press(' ');
        await pause();
      }
    } else if (kind === 'golden') {
      await golden(step);
    } else if (kind === 'end') {
      const timeout = new Promise((resolve) => setTimeout(() => resolve('no end'), longWait));
      const status = await Promise.race([game.ended(), timeout]);
      if (status !== Number(args[0])) fail(step, `the program ended with ${status}`, await game.screen());
    } else {
      fail(step, `no step ${kind}`, await game.screen());
    }
  };

  await game.recordScreens();
  await game.start();
  const lines = linesOf(name);
  for (let i = 0; i < lines.length; i++) {
    const step = parse(lines[i], i + 1);
    if (step.words.length === 0 || step.words[0].startsWith('#')) continue;
    if (step.language !== '' && step.language !== language) continue;
    if (checks.includes(step.words[0])) {
      pending.push(step);
      continue;
    }
    await await_();
    await act(step);
  }
  await await_();
  return game.recordedScreens();
}
