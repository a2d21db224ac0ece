// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal edition beside the browser one, for the tests that move files
// between them: build/default/velmor (or $VELMOR_TERMINAL) in a private tmux
// server of 80x25, under the same frozen time of day as the page, read back
// as the same rows of text.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';

import { longWait, quietFakeTime, sourceDir } from './harness.js';

export const terminalProgram = process.env.VELMOR_TERMINAL ?? join(sourceDir, 'build', 'default', 'velmor');
const fakeTime = '/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1';

export class TerminalEdition {
  // Starts the game with `folder` as its current folder.
  constructor(folder, time = quietFakeTime) {
    assert.ok(existsSync(terminalProgram), `no terminal edition at ${terminalProgram}: build the default preset`);
    assert.ok(existsSync(fakeTime), `${fakeTime} is missing: install faketime`);
    this.socket = join(folder, '.tmux');
    this.tmux('start-server', ';', 'set-option', '-g', 'remain-on-exit', 'on', ';',
      'set-option', '-s', 'escape-time', '10', ';',
      'new-session', '-d', '-s', 'pty', '-x', '80', '-y', '25', '-c', folder, '--',
      'env', '-i', `HOME=${folder}`, 'PATH=/usr/bin:/bin', 'LANG=C.UTF-8', 'TERM=tmux-256color',
      `LD_PRELOAD=${fakeTime}`, `FAKETIME=${time}`, 'FAKETIME_DONT_FAKE_MONOTONIC=1', 'TZ=UTC',
      terminalProgram);
  }

  tmux(...args) {
    return execFileSync('tmux', ['-u', '-S', this.socket, '-f', '/dev/null', ...args], { encoding: 'utf8' });
  }

  // Keys by tmux's names (n, Escape, Enter, Space, F1).
  keys(...names) {
    this.tmux('send-keys', '-t', 'pty', ...names);
  }

  // A key by puppeteer's name, so that the browser tests' steps drive both.
  press(key) {
    const names = { ' ': 'Space', Escape: 'Escape', Enter: 'Enter', Backspace: 'BSpace' };
    if (names[key]) {
      this.keys(names[key]);
    } else {
      this.type(key);
    }
  }

  type(text) {
    this.tmux('send-keys', '-t', 'pty', '-l', text);
  }

  // The 25 rows of text, each 80 characters wide.
  screen() {
    const rows = this.tmux('capture-pane', '-p', '-t', 'pty').replace(/\n$/, '').split('\n');
    while (rows.length < 25) rows.push('');
    return { text: rows.map((row) => row.padEnd(80)) };
  }

  async waitForScreen(check, what = 'the screen', timeout = longWait) {
    const giveUp = Date.now() + timeout;
    for (;;) {
      const screen = this.screen();
      if (check(screen)) return screen;
      if (Date.now() > giveUp) assert.fail(`the terminal edition did not show ${what}:\n${screen.text.join('\n')}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  stop() {
    try {
      this.tmux('kill-server');
    } catch {
      // already gone
    }
  }
}
