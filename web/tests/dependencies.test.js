// SPDX-License-Identifier: GPL-3.0-or-later
// The site's own files use only what its dependencies publish: no private
// member of the terminal widget's package or of the module (a name after a
// dot that starts with an underscore), none of the widget's class names
// (xterm-...), and nothing of emscripten's IDBFS, whose store the page
// keeps through IndexedDB itself (web/store.js). The widget's package and
// emscripten's output are theirs, and are not looked into.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { test } from 'node:test';

import { siteDir } from './harness.js';

const theirs = new Set(['xterm', 'velmor.js']);
const faults = [
  [/\.\s*_[A-Za-z]\w*/g, 'a private member'],
  // As a selector or a string; a path to the widget's package
  // ('xterm/xterm-headless.mjs') is no class name.
  [/[.'"`]xterm-[a-z][\w-]*/g, 'a class name of the widget'],
  [/\bIDBFS\.\w+|\bgetDB\b|\bFS\.filesystems\b/g, 'a part of IDBFS'],
];

test('the site\'s own scripts, styles and page touch no private part of the widget, the module or IDBFS', () => {
  const files = readdirSync(siteDir, { recursive: true })
    .filter((path) => ['.js', '.mjs', '.css', '.html'].includes(extname(path)))
    .filter((path) => !theirs.has(path.split('/')[0]));
  assert.ok(files.includes('page.js') && files.includes('store.js') && files.includes('style.css'), files.join());
  const found = [];
  for (const path of files) {
    const text = readFileSync(join(siteDir, path), 'utf8');
    for (const [pattern, what] of faults) {
      for (const match of text.matchAll(pattern)) found.push(`${path}: ${what}, ${match[0]}`);
    }
  }
  assert.deepEqual(found, []);
});
