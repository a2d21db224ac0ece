// SPDX-License-Identifier: GPL-3.0-or-later
// The special keys of the key scripts (tests/scripts/keys.txt): each key
// pressed in the page, and each button of the touch keys tapped, reaches the
// game as the very bytes the terminal edition's pty tests send for it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { longWait, reachMainMenu, useSession } from './harness.js';
import { specialKeys } from './scripts.js';

const session = useSession();

test('every special key of the scripts gives the bytes the pty tests send', async () => {
  const game = await session.newPage();
  await game.start();
  await reachMainMenu(game);
  // Once the run has ended, the keys reach the widget and no program.
  await game.press('Escape');
  assert.equal(await game.ended(), 0);
  // The page offers a new run then; the keys go to the widget.
  await game.page.evaluate(() => {
    window.velmor.term.focus();
    window.keyData = [];
    window.velmor.term.onData((data) => window.keyData.push(Array.from(new TextEncoder().encode(data))));
  });
  assert.ok(specialKeys.size >= 18, [...specialKeys.keys()].join());
  for (const [name, { browserKey, bytes }] of specialKeys) {
    await game.page.evaluate(() => { window.keyData = []; });
    await game.press(browserKey);
    await game.page.waitForFunction(() => window.keyData.length > 0, { timeout: longWait });
    assert.deepEqual(await game.page.evaluate(() => window.keyData), [bytes], name);
  }
});

// The touch screen's buttons send the keys of the same table, and each digit
// and letter as its key gives it without Shift. Which of them show depends on
// what the program waits for (phone.test.js), so each is clicked here, shown
// or not. The page's own buttons (the system keyboard, the screen read out)
// send no key.
const pageButtons = ['⌨', 'F8'];

test('every button of the touch keys gives the bytes of its key', async () => {
  const game = await session.newPage();
  await game.resize({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  await game.start();
  await reachMainMenu(game);
  await game.press('Escape');
  assert.equal(await game.ended(), 0);
  await game.page.evaluate(() => {
    window.keyData = [];
    window.velmor.term.onData((data) => window.keyData.push(Array.from(new TextEncoder().encode(data))));
  });
  const labels = (await game.page.$$eval('#touch-keys button', (buttons) => buttons.map((b) => b.dataset.key)))
    .filter((label) => !pageButtons.includes(label));
  const keyOf = (label) => (label === '⌫' ? 'Backspace' : label);
  for (const label of labels) {
    const key = specialKeys.get(keyOf(label));
    assert.ok(key || label.length === 1, `${label} is in the key table`);
    const bytes = key ? key.bytes : [label.toLowerCase().charCodeAt(0)];
    await game.page.evaluate(() => { window.keyData = []; });
    await game.page.$eval(`#touch-keys button[data-key="${label}"]`, (button) => button.click());
    await game.page.waitForFunction(() => window.keyData.length > 0, { timeout: longWait });
    assert.deepEqual(await game.page.evaluate(() => window.keyData), [bytes], label);
  }
  assert.ok(labels.filter((label) => specialKeys.has(keyOf(label))).length >= 9, labels.join());
});
