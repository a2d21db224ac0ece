#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the browser edition in play for the documentation: the site
// of build/web in headless Chromium under the same frozen time of day as the
// terminal pictures, a new game and the same little trade, then a
// screenshot of the whole page.
//
//   scripts/web_screenshot.mjs OUT.png
import { openSession, reachMainMenu, startNewGame } from '../web/tests/harness.js';

const [out] = process.argv.slice(2);
if (!out) {
  console.error('usage: web_screenshot.mjs OUT.png');
  process.exit(2);
}
const session = await openSession({ frozenTime: '2026-01-01T09:15:00.000Z' });
try {
  const game = await session.newPage();
  await game.page.setViewport({ width: 1024, height: 640 });
  await game.start();
  await reachMainMenu(game);
  await startNewGame(game);
  // Ten potatoes, one more, and a sotka of land.
  for (const key of ['w', 'e', 'c']) await game.press(key);
  await game.waitForScreen((s) => s.text[1].includes('День 3 '), 'the third day', 30000);
  // The picture shows the page, not the keyboard's focus.
  await game.page.evaluate(() => document.activeElement.blur());
  await game.page.screenshot({ path: out });
} finally {
  await session.close();
}
