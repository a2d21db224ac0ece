// SPDX-License-Identifier: GPL-3.0-or-later
// The page's rule for uploaded names (web/save_names.js) against the table
// that the C++ tests hold the game's own load dialog to
// (tests/data/upload_names.txt): the same stored name and typed line for
// every name the game can load, and the same refusal for every other; and
// every stored name comes back from its download's name.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { downloadName, uploadName } from '../save_names.js';
import { sourceDir } from './harness.js';

const rows = readFileSync(join(sourceDir, 'tests', 'data', 'upload_names.txt'), 'utf8').split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => line.replaceAll('␠', ' ').split('\t'));

test('every name of the table is stored or refused as the game\'s dialog allows', () => {
  assert.ok(rows.length >= 45, `${rows.length} rows`);
  for (const [upload, stored, typedOrRefusal] of rows) {
    const result = uploadName(upload);
    if (stored === '-') {
      assert.equal(result.refusal, typedOrRefusal, JSON.stringify([upload, result]));
    } else {
      assert.deepEqual(result, { name: stored, typed: typedOrRefusal }, JSON.stringify(upload));
    }
  }
});

test('a refused sign is named', () => {
  assert.deepEqual(uploadName('café.sav'), { refusal: 'untypable', sign: 'é' });
  assert.deepEqual(uploadName('a\tb.sav'), { refusal: 'untypable', sign: '\t' });
});

test('every stored name downloads under a name that uploads back to it', () => {
  const stored = rows.filter(([, name]) => name !== '-').map(([, name]) => name);
  for (const name of [...stored, 'AB"C.SAV', '  LEAD.SAV', '<>:|\\*?.SAV', '.~.SAV']) {
    assert.equal(uploadName(downloadName(name)).name, name, JSON.stringify([name, downloadName(name)]));
  }
});
