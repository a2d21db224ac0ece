#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the browser edition in play for the documentation: the site of
// build/web in headless Chromium under the same frozen time of day as the
// terminal pictures, a new game and the same little trade, then a
// screenshot of the whole page, on a desktop and on a phone held sideways
// and upright (touch only, with its key buttons beside the terminal or
// below it).
//
//   scripts/web_screenshot.mjs DESKTOP.png PHONE.png UPRIGHT.png
import { openSession, reachMainMenu, startNewGame } from '../web/tests/harness.js';

const [desktop, phone, upright] = process.argv.slice(2);
if (!desktop || !phone || !upright) {
  console.error('usage: web_screenshot.mjs DESKTOP.png PHONE.png UPRIGHT.png');
  process.exit(2);
}
const views = [
  [desktop, { width: 1024, height: 640 }],
  [phone, { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
  [upright, { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
];
const session = await openSession({ frozenTime: '2026-01-01T09:15:00.000Z' });
try {
  for (const [out, viewport] of views) {
    const game = await session.newPage();
    await game.page.setViewport(viewport);
    await game.ready();
    await game.start();
    await reachMainMenu(game);
    await startNewGame(game);
    // Ten potatoes, one more, and a sotka of land.
    for (const key of ['w', 'e', 'c']) await game.press(key);
    await game.waitForScreen((s) => s.text[1].includes('День 3 '), 'the third day', 30000);
    // The picture shows the page, not the keyboard's focus.
    await game.page.evaluate(() => document.activeElement.blur());
    await game.page.screenshot({ path: out });
    await game.page.close();
  }
} finally {
  await session.close();
}
