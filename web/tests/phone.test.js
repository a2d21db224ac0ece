// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a phone, touch only: held sideways, the key buttons beside a
// terminal of readable rows and the control bar in full under it; held
// upright, the saved-games panel within the screen; with the system keyboard
// up (a short viewport), the terminal alone and its cursor's row in sight; buttons a finger can hit; and whole games played by taps alone: a
// trade and the guide, and a revolt answered.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  at, longWait, openSession, pageTime, reachMainMenu, screenText, showsGameScreen, showsMainMenu, startNewGame,
  useSession,
} from './harness.js';

const session = useSession();

const sideways = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const upright = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const keyboardUp = { width: 844, height: 200, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

async function phonePage(viewport, on = session) {
  const game = await on.newPage();
  await game.resize(viewport);
  return game;
}

// The boxes of the page's parts, in CSS pixels.
const layout = (page) => page.evaluate(() => {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  const term = window.velmor.term;
  const screen = box(document.querySelector('#terminal .velmor-screen'));
  return {
    mode: document.querySelector('main').dataset.layout,
    view: { width: window.visualViewport.width, height: window.visualViewport.height },
    screen,
    row: screen.height / term.rows,
    cursorRow: term.buffer.active.cursorY,
    halves: [...document.querySelectorAll('.keys-half')].map(box),
    keys: [...document.querySelectorAll('#touch-keys button')].filter(shown).map(box),
    controls: [...document.querySelectorAll(
      '#controls button, #controls summary, #controls .switch, #controls select, #welcome #start')]
      .filter(shown).map((element) => ({ what: element.textContent.trim(), ...box(element) })),
  };
});

// The labels of the key buttons shown, in their order.
const shownKeys = (page) => page.$$eval('#touch-keys button:not([hidden])', (buttons) => buttons.map((b) => b.dataset.key));

async function waitForKeys(page, keys, what) {
  const giveUp = Date.now() + longWait;
  for (;;) {
    const shown = await shownKeys(page);
    if (JSON.stringify(shown) === JSON.stringify(keys)) return;
    if (Date.now() > giveUp) assert.fail(`${what}: ${JSON.stringify(shown)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const inside = (part, view) => part.left >= 0 && part.top >= 0 && part.right <= view.width + 0.5
  && part.bottom <= view.height + 0.5;
const fingerSized = (part) => part.width >= 44 && part.height >= 44;

// Waits until the layout of `mode` holds `check`.
async function waitForLayout(page, mode, check, what) {
  const giveUp = Date.now() + longWait;
  for (;;) {
    const shown = await layout(page);
    if (shown.mode === mode && check(shown)) return shown;
    if (Date.now() > giveUp) assert.fail(`${what}: ${JSON.stringify(shown)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The game's keys in play: F1, Esc, the digits of the orders and the market's
// letters.
const gameKeys = ['F1', 'Esc', '1', '2', '3', '4', '5', '6', ...'QWERTYASDFGHZXCVBNUMIOLPJK'];

// With `keys` buttons shown, as many as the program's wait offers, beside
// the terminal; before the start and after the end none shows.
function holdsSideways(shown, keys) {
  const [left, right] = shown.halves;
  return shown.row >= 13 && inside(shown.screen, shown.view)
    && (keys === 0 || (left.right <= shown.screen.left && right.left >= shown.screen.right))
    && shown.keys.length === keys && shown.keys.every((key) => fingerSized(key) && inside(key, shown.view))
    && shown.controls.length >= 3
    && shown.controls.every((control) => fingerSized(control) && inside(control, shown.view));
}

test('held sideways the keys stand beside rows of 13 px, and every control is whole and finger-sized', async () => {
  const game = await session.newPage();
  assert.equal(await game.page.$eval('#touch-keys', (row) => getComputedStyle(row).display), 'none',
    'no key buttons beside a keyboard and mouse');
  await game.resize(sideways);
  await waitForLayout(game.page, 'sideways', (s) => holdsSideways(s, 0), 'before the start');
  await game.page.tap('#start');
  await reachMainMenu(game);
  await startNewGame(game);
  await waitForLayout(game.page, 'sideways', (s) => holdsSideways(s, gameKeys.length), 'in play');
  await game.press('Escape');
  await game.waitForScreen(showsMainMenu, 'the menu');
  await game.press('Escape');
  assert.equal(await game.ended(), 0);
  // Play again comes into the bar; the terminal stays whole, top row too,
  // and dimmed, with no key buttons beside a program that has ended.
  const after = await waitForLayout(game.page, 'sideways',
    (shown) => holdsSideways(shown, 0) && shown.controls.some((c) => c.what === 'Play again'), 'after the end');
  assert.ok(after.screen.top >= 0, JSON.stringify(after));
  assert.ok(await game.page.$eval('#terminal', (box) => Number(getComputedStyle(box).opacity)) < 1);
  assert.deepEqual(game.errors, []);
});

// The saved-games panel as it shows: its box, and for each file whether its
// size and date keep to one line, its cells to the view and its buttons
// side by side.
const panelShape = (page) => page.evaluate(() => {
  const box = (element) => element.getBoundingClientRect();
  const lines = (element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
  };
  const body = box(document.querySelector('#saves .saves-body'));
  const rows = [...document.querySelectorAll('#saves tr[data-name]')].map((row) => {
    const cells = [...row.querySelectorAll('td')];
    const buttons = [...row.querySelectorAll('button')].map(box);
    return {
      texts: cells.slice(0, 3).map((cell) => cell.textContent),
      oneLine: cells.slice(1, 3).every((cell) => lines(cell) === 1),
      inView: cells.every((cell) => box(cell).left >= 0 && box(cell).right <= window.innerWidth),
      sideBySide: buttons.length === 2 && Math.abs(buttons[0].top - buttons[1].top) < 1,
      fingerSized: buttons.every((b) => b.width >= 44 && b.height >= 44),
    };
  });
  const chooser = box(document.querySelector('#saves .button'));
  return {
    body: { left: body.left, right: body.right, top: body.top, bottom: body.bottom },
    rows,
    chooser: { width: chooser.width, height: chooser.height },
    nativeChooserSeen: box(document.getElementById('saves-upload')).width > 1,
  };
});

test('the saved-games panel opens within the screen, nothing in it wrapped or stacked, upright or at a desk', async () => {
  for (const [viewport, mode] of [[upright, 'upright'], [{ width: 1000, height: 700 }, 'desk']]) {
    const game = await phonePage(viewport);
    const page = game.page;
    await game.writeFile('TRIP.SAV', new Array(359).fill(32));
    await game.writeFile('тест.SAV', new Array(1234).fill(32));
    const shown = await waitForLayout(page, mode, (s) => inside(s.screen, s.view), `the ${mode} layout`);
    if (mode === 'upright') {
      assert.ok(shown.keys.every((key) => fingerSized(key) && key.top >= shown.screen.bottom), JSON.stringify(shown));
    }
    await page.click('#saves summary');
    await page.waitForSelector('#saves tr[data-name="TRIP.SAV"]');
    const panel = await panelShape(page);
    const what = `${mode}: ${JSON.stringify(panel)}`;
    assert.ok(panel.body.left >= 0 && panel.body.right <= viewport.width && panel.body.top >= 0
      && panel.body.bottom <= viewport.height, what);
    assert.deepEqual(panel.rows.map((row) => row.texts.slice(0, 2)), [['TRIP.SAV', '359 B'], ['тест.SAV', '1,234 B']]);
    for (const row of panel.rows) {
      assert.ok(row.oneLine && row.inView && row.sideBySide && row.fingerSized, what);
    }
    assert.ok(panel.chooser.width >= 44 && panel.chooser.height >= 44 && !panel.nativeChooserSeen, what);
    // A click on the game's picture closes it.
    await page.click('#stage');
    assert.equal(await page.$eval('#saves', (details) => details.open), false);
    await page.close();
  }
});

test('with the system keyboard up the terminal stands alone, its cursor\'s row in sight', async () => {
  const game = await phonePage(sideways);
  await game.page.tap('#start');
  await reachMainMenu(game);
  await startNewGame(game);
  await game.page.tap('#touch-keys button[data-key="Q"]');
  await game.waitForText(14, 30, 'Сколько? ');
  // A tap on the terminal brings up the system keyboard.
  await game.page.tap('#terminal');
  await game.resize(keyboardUp);
  const sight = (shown) => {
    const rowTop = shown.screen.top + shown.cursorRow * shown.row;
    return rowTop >= 0 && rowTop + shown.row <= shown.view.height;
  };
  const shown = await waitForLayout(game.page, 'short',
    (s) => inside(s.screen, s.view) && s.keys.length === 0 && s.cursorRow === 13 && sight(s), 'the prompt in sight');
  // The typed amount lands where it is seen.
  await game.type('3');
  await game.waitForText(14, 30, 'Сколько? 3');
  assert.ok(sight(await layout(game.page)), JSON.stringify(shown));
  await game.resize(sideways);
  // The amount's keys: the digits, Backspace and Enter.
  await waitForLayout(game.page, 'sideways', (s) => holdsSideways(s, 12), 'the keyboard down again');
});

test('by taps alone: a trade and the guide', async () => {
  const game = await phonePage(sideways);
  const page = game.page;
  const tap = (key) => page.tap(`#touch-keys button[data-key="${key}"]`);
  await page.tap('#start');
  // With no key to cut them short, the intro and the title run their course.
  await game.waitForScreen(showsMainMenu, 'the main menu', 3 * longWait);
  assert.deepEqual(await shownKeys(page), ['Esc', 'S', 'N', 'O', 'L'], 'the menu\'s keys');
  await tap('N');
  await game.waitForScreen((s) => at(s, 13, 2, 5) === ' 100 ' && s.text[1].includes('Год 1'), 'a new game');
  await waitForKeys(page, gameKeys, 'the game\'s keys');
  await tap('E');
  await game.waitForText(11, 2, ' 6 ');
  await tap('F1');
  await game.waitForText(10, 6, 'F6');
  await waitForKeys(page, ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'Esc'], 'the guide\'s keys');
  await tap('F3');
  await game.waitForScreen((s) => !s.text[9].startsWith('     F6'), 'a topic');
  await tap('Enter');
  await game.waitForText(10, 6, 'F6');
  await tap('Esc');
  await game.waitForScreen((s) => at(s, 11, 2, 3) === ' 6 ' && s.text[21].includes('монет в год'), 'the game again');
  await tap('Y');
  await game.waitForText(11, 2, ' 5 ');

  // A tap on the terminal gives its input the focus, and asks for no system
  // keyboard where no line asks for one.
  await page.evaluate(() => document.activeElement.blur());
  await page.tap('#terminal');
  assert.deepEqual(await page.evaluate(() => [document.activeElement === window.velmor.term.textarea,
    window.velmor.term.textarea.inputMode]), [true, 'none']);
  assert.deepEqual(game.errors, []);
});

// A button a player can tap: whole in the view and not covered where the
// finger lands.
async function tapKey(page, label) {
  const selector = `#touch-keys button[data-key="${label}"]`;
  const reachable = await page.$eval(selector, (button) => {
    const r = button.getBoundingClientRect();
    const view = window.visualViewport;
    const whole = r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= view.width && r.bottom <= view.height;
    return whole && document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === button;
  });
  assert.ok(reachable, `${label} cannot be tapped`);
  await page.tap(selector);
}

// The day of the game as the screen shows it, counted from the first week's.
const gameDay = (screen) => 7 * Number(at(screen, 2, 17, 3)) + Number(at(screen, 2, 25, 3));
// An estate message's subject stands right of its caption until Esc.
const showsMessage = (screen) => showsGameScreen(screen) && at(screen, 12, 47, 33).trim() !== '';

// Each phone plays in a browser of its own, all of them side by side: a
// game week is seven game days of waiting, which one after the other would
// make this the longest file of the suite by far.
test('by taps alone at the phones people hold: a week with a trade, an order, a message, the guide and a save',
  { concurrency: true }, async (t) => {
    const phones = [[360, 640], [375, 667], [390, 844], [412, 915], [640, 360], [740, 360], [844, 390]];
    await Promise.all(phones.map(([width, height]) => t.test(`${width}x${height}`, async () => {
      const own = await openSession();
      try {
        await playAWeekByTaps(own, width, height);
      } finally {
        await own.close();
      }
    })));
  });

async function playAWeekByTaps(on, width, height) {
  const game = await phonePage({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }, on);
  const { page } = game;
  const tap = (key) => tapKey(page, key);
  const what = `${width}x${height}`;
  await page.tap('#start');
  await game.waitForScreen(showsMainMenu, `${what}: the main menu`, 3 * longWait);
  await tap('N');
  const first = await game.waitForScreen((s) => at(s, 13, 2, 5) === ' 100 ' && s.text[1].includes('Год 1'),
    `${what}: a new game`);
  // A trade: a bag of potatoes.
  await tap('E');
  await game.waitForText(11, 2, ' 6 ');
  // An order: the army on campaign; asked again, the game says it is away
  // already, until Esc.
  await tap('5');
  await tap('5');
  await game.waitForScreen((s) => at(s, 14, 30, 25) === 'Ваше войско уже в походе!', `${what}: the message`);
  await tap('Esc');
  await game.waitForScreen((s) => showsGameScreen(s) && !showsMessage(s), `${what}: the message closed`);
  // The guide, a topic, and back.
  await tap('F1');
  await game.waitForText(10, 6, 'F6');
  await tap('F3');
  await game.waitForScreen((s) => !s.text[9].startsWith('     F6'), `${what}: a topic`);
  await tap('Enter');
  await game.waitForText(10, 6, 'F6');
  await tap('Esc');
  await game.waitForScreen(showsGameScreen, `${what}: the game again`);
  // The week runs its course; each message it brings is closed.
  for (;;) {
    const screen = await game.waitForScreen((s) => showsGameScreen(s) || showsMainMenu(s), `${what}: the week`);
    if (showsMainMenu(screen)) assert.fail(`${what}: the game left for the menu`);
    if (gameDay(screen) >= gameDay(first) + 7) break;
    if (showsMessage(screen)) await tap('Esc');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  // Back to the menu, and a save named by taps.
  await tap('Esc');
  await game.waitForScreen(showsMainMenu, `${what}: the menu`);
  await tap('S');
  await game.waitForScreen((s) => at(s, 13, 1, 30) === 'В него будет сохранена игра : ', `${what}: the save dialog`);
  // The name comes from the system keyboard, which the page brings up at a
  // name.
  await game.type('week');
  await tap('Enter');
  await game.waitForScreen(showsMainMenu, `${what}: the menu after the save`);
  assert.ok((await game.listFiles()).includes('WEEK.SAV'), what);
  assert.deepEqual(game.errors, [], what);
}

// A saved game in week 9, day 3, with the tax at 60 %: at the revolt's frozen
// time its load meets the rebels at once.
const rebelsAhead = [1000, 10, 10, 10, 100, 5, 5, 0, 0, 1, 9, 3, 0, 0, 12, 5, 151, 33, 7, 9947, 4096, 332, 7448, 1500,
  0.6, 0];

test('by taps alone: a revolt answered with the y of the key buttons', async () => {
  const revolt = await openSession({ frozenTime: pageTime('revolt') });
  try {
    const game = await phonePage(sideways, revolt);
    const text = `${rebelsAhead.map((value) => ` ${String(value).replace(/^0\./, '.')} `).join('')}\r\n`;
    await game.writeFile('REVOLT.SAV', [...Buffer.from(text, 'latin1')]);
    const tap = (key) => game.page.tap(`#touch-keys button[data-key="${key}"]`);
    await game.page.tap('#start');
    await game.waitForScreen(showsMainMenu, 'the main menu', 3 * longWait);
    await tap('L');
    await game.waitForText(13, 1, 'для загрузки : ');
    // The name on the system keyboard, which the text line asks for.
    await game.page.waitForFunction(() => document.activeElement === window.velmor.term.textarea
      && window.velmor.term.textarea.inputMode === 'text');
    await game.type('revolt');
    await tap('Enter');
    const asked = await game.waitForText(17, 30, 'Вы согласны с их требованиями (y/n)?');
    assert.equal(at(asked, 12, 47, 7), 'Бунт!!!', screenText(asked));
    // The capital on the button is what it shows; what it sends is the y.
    await tap('Y');
    const settled = await game.waitForScreen((s) => at(s, 15, 20, 4) === ' 50 ' && at(s, 17, 30, 5) !== 'Вы со',
      'the tax lowered to 50 %');
    assert.ok(Number(at(settled, 9, 2, 5)) >= 101, screenText(settled));
    assert.deepEqual(game.errors, []);
  } finally {
    await revolt.close();
  }
});

test('by taps alone, upright: a two-digit amount on the keypad\'s digits, a message closed by the Esc the page points to, a revolt answered, and no system keyboard asked for', async () => {
  const revolt = await openSession({ frozenTime: pageTime('revolt-in-play') });
  try {
    const game = await phonePage(upright, revolt);
    const page = game.page;
    // The system keyboards asked for: each kind the terminal's input held the
    // focus with.
    await page.evaluate(() => {
      window.keyboardsAsked = new Set();
      const input = window.velmor.term.textarea;
      const check = () => {
        if (document.activeElement === input && input.inputMode !== 'none') window.keyboardsAsked.add(input.inputMode);
      };
      input.addEventListener('focus', check);
      new MutationObserver(check).observe(input, { attributes: true, attributeFilter: ['inputmode'] });
    });
    const tap = (key) => page.tap(`#touch-keys button[data-key="${key}"]`);
    const status = () => page.$eval('#status', (line) => line.textContent);
    await page.tap('#start');
    await game.waitForScreen(showsMainMenu, 'the main menu', 3 * longWait);
    await tap('N');
    await waitForKeys(page, gameKeys, 'the game\'s keys');
    // The tax above one half: the rebels rise in week 2.
    await tap('6');
    await game.waitForScreen((s) => at(s, 15, 20, 4) === ' 60 ', 'the tax at 60 %');

    // Ten slaves sold: the amount on the digits.
    await tap('O');
    await game.waitForText(14, 30, 'Сколько? ');
    await waitForKeys(page, ['⌫', 'Enter', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'], 'an amount\'s keys');
    await tap('1');
    await tap('0');
    await game.waitForText(14, 30, 'Сколько? 10');
    await tap('Enter');
    await game.waitForScreen((s) => at(s, 8, 2, 3) === ' 0 ', 'the slaves sold');

    // The campaign twice: the message that only Esc closes, and the line under
    // the terminal says so.
    await waitForKeys(page, gameKeys, 'the game\'s keys again');
    await tap('5');
    await tap('5');
    await game.waitForText(14, 30, 'Ваше войско уже в походе!');
    await waitForKeys(page, ['Esc'], 'Esc alone');
    assert.match(await status(), /Esc closes the message/);
    assert.doesNotMatch(await status(), /F9/, 'no hint of a key the phone lacks');
    await tap('Esc');
    await waitForKeys(page, gameKeys, 'the game\'s keys after the message');
    assert.doesNotMatch(await status(), /Esc closes/);

    // The rebels' question, with y and n to answer it; any other message on
    // the way is closed as the first was.
    for (;;) {
      const screen = await game.waitForScreen((s) => at(s, 17, 30, 36) === 'Вы согласны с их требованиями (y/n)?'
        || at(s, 12, 47, 3) !== '   ', 'the rebels, or a message', 3 * longWait);
      if (at(screen, 17, 30, 36) === 'Вы согласны с их требованиями (y/n)?') break;
      await waitForKeys(page, ['Esc'], 'Esc alone');
      await tap('Esc');
      await game.waitForScreen((s) => at(s, 12, 47, 3) === '   ', 'the message closed');
    }
    await waitForKeys(page, ['Y', 'N'], 'the answers');
    await tap('Y');
    await game.waitForScreen((s) => at(s, 15, 20, 4) === ' 50 ', 'the tax lowered to 50 %');
    const asked = () => page.evaluate(() => [...window.keyboardsAsked]);
    assert.deepEqual(await asked(), [], 'no system keyboard on the way');

    // Only a line asks for it: a tap on the terminal at an amount's prompt.
    await tap('Q');
    await game.waitForText(14, 30, 'Сколько? ');
    await page.tap('#terminal');
    assert.deepEqual(await asked(), ['numeric']);

    // With the screen reader on, a key of its own reads the screen out, as F8 does.
    await page.tap('#reader-switch');
    await waitForKeys(page, ['⌫', 'Enter', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'F8'], 'the read-out\'s key');
    await tap('F8');
    await page.waitForFunction(() => [...document.querySelectorAll('#reader-live p')]
      .some((line) => /^\d+ монет$/.test(line.textContent)), { timeout: longWait });
    assert.deepEqual(game.errors, []);
  } finally {
    await revolt.close();
  }
});
