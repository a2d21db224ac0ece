// SPDX-License-Identifier: GPL-3.0-or-later
// The module takes the game's command line from the page: started with
// --language=en, the game and the guide run in the same page in English, the
// walks of tests/scripts with their English steps and golden screens; an
// unknown language ends the program at once with the terminal's refusal
// status.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { openSession, screenText } from './harness.js';
import { runKeyScript } from './scripts.js';

let session;
before(async () => {
  session = await openSession();
});
after(async () => {
  await session.close();
});

// A page whose program starts with `programArguments`.
async function pageStartedWith(programArguments) {
  const game = await session.newPage();
  game.start = () => game.page.evaluate((args) => window.velmor.start(args), programArguments);
  return game;
}

test('in English the start-up shows the English golden screens, and Esc ends the program', async () => {
  await runKeyScript(await pageStartedWith(['--language=en']), 'start_up_to_end.keys', { language: 'en' });
});

test('in English a new game and a trade take the English steps', async () => {
  await runKeyScript(await pageStartedWith(['--language', 'en']), 'trade.keys', { language: 'en' });
});

test('in English the guide in the same page follows the game', async () => {
  await runKeyScript(await pageStartedWith(['--language=en']), 'guide.keys', { language: 'en' });
});

test('an unknown language ends the program with status 2 before it draws anything', async () => {
  const game = await pageStartedWith(['--language=xx']);
  await game.ready();
  await game.start();
  const status = await Promise.race([game.ended(), new Promise((resolve) => setTimeout(() => resolve('no end'), 20000))]);
  assert.equal(status, 2);
  const screen = await game.screen();
  assert.ok(screen.text.every((row) => row === ' '.repeat(80)), screenText(screen));
});
