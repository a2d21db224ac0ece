// SPDX-License-Identifier: GPL-3.0-or-later
// What the screen reader reads from the 80x25 screen the program draws: the
// texts of its rows without the frame's box-drawing glyphs, and the regions
// of the game screen (its calendar, the estate's column, the market table,
// the tax and the message area). Which screen shows is the program's to
// tell (web/program_state.js). Rows and columns count from 1, as the game
// places its texts.

// Box drawing, blocks and shades: the frames and the title's big letters.
const frameGlyphs = /[\u2500-\u259f]/g;

// A piece of a row as words: frame glyphs and runs of blanks become one blank.
export function clean(text) {
  return text.replace(frameGlyphs, ' ').replace(/[\s\u00a0]+/g, ' ').trim();
}

// The 25 rows of the widget's screen as text, 80 characters each.
export function screenRows(term) {
  const buffer = term.buffer.active;
  const rows = [];
  for (let y = 0; y < 25; y++) rows.push(buffer.getLine(y)?.translateToString(false) ?? '');
  return rows;
}

const part = (rows, row, first, last) => rows[row - 1].slice(first - 1, last);

// The message area of the game screen: the subject after its caption, then
// the body rows, where the prompts and what is typed at them show too.
export function messageArea(rows) {
  const lines = [clean(part(rows, 12, 47, 79))];
  for (let row = 14; row <= 18; row++) lines.push(clean(part(rows, row, 30, 79)));
  return lines;
}

// The game screen's values with their captions, as sentences: the calendar,
// the estate's column, the tax, each good of the market with the column
// headings, and the message area when it holds something.
export function estateReport(rows) {
  const sentences = [clean(part(rows, 2, 2, 27))];
  for (let row = 4; row <= 13; row++) sentences.push(clean(part(rows, row, 2, 27)));
  sentences.push(clean(part(rows, 15, 12, 27)));
  // The market's cells by the frame's columns, empty ones kept in place.
  const cells = (row) => part(rows, row, 29, 79).split(/[\u2500-\u259f]/).map(clean);
  const headings = cells(2);
  for (let row = 4; row <= 8; row++) {
    const [good, ...values] = cells(row);
    const described = values.map((value, i) => (value === '' ? '' : `${headings[i + 1]} ${value}`));
    sentences.push(`${good}: ${described.filter((text) => text !== '').join(', ')}`);
  }
  const message = messageArea(rows).filter((line) => line !== '');
  if (message.length > 0) sentences.push(message.join(' '));
  return sentences.filter((sentence) => sentence !== '');
}
