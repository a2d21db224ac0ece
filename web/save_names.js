// SPDX-License-Identifier: GPL-3.0-or-later
// Which uploaded file names the game's load dialog can reach, and the name
// each is stored under. The dialog takes its text from the line input's text
// conversion, cuts it to 8 characters and appends ".sav"; the file then has
// that name with the Latin letters a-z upper-cased, in UTF-8 ("тест" gives
// тест.SAV, "trip" TRIP.SAV, "Autosave" AUTOSAVE.SAV). So a name is stored
// when some typed line gives its part before ".sav":
// - the line can hold only what the keyboard types into it: the printable
//   ASCII characters and the upper half of code page 866;
// - a line that starts with a double quote gives everything up to the next
//   quote, blanks and commas included, but never a quote;
// - any other line loses its leading and trailing blanks and is refused
//   when it holds a comma; a quote inside it stays;
// - the cut to 8 characters keeps a blank at the end of a longer line.
// A download keeps the name the game gave its file, but the browser will
// not write some characters in a file's name (it puts "_" in their place, or
// drops a leading dot): those go out as signs that look alike and that no
// game name can hold, and an upload takes the signs back.
// Kept pure (no page, no widget), so that the browser tests and the C++
// tests check it against one table (tests/data/upload_names.txt).

// The characters of the code page's upper half, by the Encoding Standard's
// table of code page 866, which the game's own table matches.
const upperHalf = new Set(new TextDecoder('ibm866').decode(Uint8Array.from({ length: 128 }, (_, i) => 128 + i)));

// What the browser refuses anywhere in a name, and at its start, with the
// look-alike each goes out as: the full-width forms, and the visible blanks
// for the blank and code page 866's no-break space.
const fullWidth = (sign) => String.fromCodePoint(sign.codePointAt(0) + 0xfee0);
const refusedAnywhere = new Map([...'"*:<>?\\|'].map((sign) => [sign, fullWidth(sign)]));
const refusedFirst = new Map([[' ', '\u2423'], ['\u00a0', '\u237d'], ['~', fullWidth('~')], ['.', fullWidth('.')]]);
const fromLookAlike = new Map([...refusedAnywhere, ...refusedFirst].map(([sign, alike]) => [alike, sign]));

// The name a stored file downloads under.
export function downloadName(name) {
  const signs = [...name];
  return signs.map((sign, i) => refusedAnywhere.get(sign) ?? (i === 0 ? refusedFirst.get(sign) : null) ?? sign).join('');
}

const typable = (sign) => (sign >= ' ' && sign <= '~') || upperHalf.has(sign);
const upperLatin = (text) => text.replace(/[a-z]/g, (letter) => letter.toUpperCase());
const kNameLength = 8;

// The line to type in the load dialog that gives `base`, or null when none
// does.
function typedLine(base) {
  const plainStart = !base.startsWith(' ') && !base.startsWith('"') && !base.includes(',');
  if (plainStart && !base.endsWith(' ')) return base;
  if (!base.includes('"')) return `"${base}"`;
  // Only a longer line keeps its blank at the end through the cut.
  if (plainStart && [...base].length === kNameLength) return `${base}_`;
  return null;
}

// { name, typed } for a file the game can load: the store's name and the
// line that loads it; otherwise { refusal, sign }, the reason being a word
// of web/words.js (and `sign` the character the keyboard lacks).
export function uploadName(fileName) {
  const file = [...fileName.normalize('NFC')].map((sign) => fromLookAlike.get(sign) ?? sign).join('');
  if (upperLatin(file.slice(-4)) !== '.SAV') return { refusal: 'notSaveName' };
  const base = upperLatin(file.slice(0, -4));
  const signs = [...base];
  if (signs.length === 0) return { refusal: 'emptyName' };
  if (signs.includes('/')) return { refusal: 'folderName' };
  const sign = signs.find((s) => !typable(s));
  if (sign !== undefined) return { refusal: 'untypable', sign };
  if (signs.length > kNameLength) return { refusal: 'longName' };
  const typed = typedLine(base);
  if (typed === null) return { refusal: 'quoteName' };
  return { name: `${base}.SAV`, typed };
}
