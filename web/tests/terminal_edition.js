// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal edition beside the browser one, for the tests that move files
// between them: build/default/velmor (or $VELMOR_TERMINAL) in a
// pseudo-terminal of 80x25 through the driver built beside it (velmor_pty of
// tools/pty), under the same frozen time of day as the page, read back as the
// same rows of text and colours.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { longWait, quietFakeTime, sourceDir } from './harness.js';
import { specialKeys } from './scripts.js';

export const terminalProgram = process.env.VELMOR_TERMINAL ?? join(sourceDir, 'build', 'default', 'velmor');
// It freezes the clock with the libfaketime that the build found.
const driver = join(dirname(terminalProgram), 'velmor_pty');

export class TerminalEdition {
  // Starts the game with `folder` as its current folder and its home.
  constructor(folder, time = quietFakeTime) {
    assert.ok(existsSync(terminalProgram), `no terminal edition at ${terminalProgram}: build the default preset`);
    assert.ok(existsSync(driver), `no ${driver}: build the default preset`);
    this.driver = spawn(driver, ['-C', folder, '-t', time, '-e', `HOME=${folder}`, terminalProgram],
      { stdio: ['pipe', 'pipe', 'inherit'] });
    // The driver answers each command in turn, with lines and an empty one.
    this.waiting = [];
    let answers = '';
    this.driver.stdout.setEncoding('utf8');
    this.driver.stdout.on('data', (text) => {
      answers += text;
      for (let end = answers.indexOf('\n\n'); end >= 0; end = answers.indexOf('\n\n')) {
        this.waiting.shift().resolve(answers.slice(0, end));
        answers = answers.slice(end + 2);
      }
    });
    this.driver.on('exit', (code, signal) => {
      for (const { reject } of this.waiting.splice(0)) reject(new Error(`velmor_pty ended: ${code ?? signal}`));
    });
  }

  ask(command) {
    return new Promise((resolve, reject) => {
      this.waiting.push({ resolve, reject });
      this.driver.stdin.write(`${command}\n`);
    });
  }

  send(bytes) {
    return this.ask(`send ${[...bytes].map((byte) => byte.toString(16).padStart(2, '0')).join(' ')}`);
  }

  // A key by puppeteer's name, so that the browser tests' steps drive both.
  press(key) {
    const special = [...specialKeys.values()].find((k) => k.browserKey === key);
    return special ? this.send(special.bytes) : this.type(key);
  }

  type(text) {
    return this.send(Buffer.from(text, 'utf8'));
  }

  // The 25 rows of text, each 80 characters wide, and their colours.
  async screen() {
    const lines = (await this.ask('screen')).split('\n');
    return { text: lines.slice(0, 25), colours: lines.slice(25, 50) };
  }

  async waitForScreen(check, what = 'the screen', timeout = longWait) {
    const giveUp = Date.now() + timeout;
    for (;;) {
      const screen = await this.screen();
      if (check(screen)) return screen;
      if (Date.now() > giveUp) assert.fail(`the terminal edition did not show ${what}:\n${screen.text.join('\n')}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // Ends the driver, which ends the game if it still runs.
  stop() {
    this.driver.stdin.end();
  }
}
