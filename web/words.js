// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own words: those of the game's language where the player has
// chosen one (web/language.js), else Russian for a browser that asks for
// Russian and English for any other. The game's texts are the program's and
// never pass through here. Every module takes its words from `word()`, and
// puts them in place through `labelled()`, so that a choice of language made
// later shows at once.
//
// The words are texts of po/, as the game's are: each written here in
// Russian, the source language, with a {name} for each argument that word()
// takes, in their order; xgettext extracts them with the comments before
// them into po/velmor.pot, and the build gives the page their translations
// (page_words.js).
import { chosenLanguage } from './language.js';
import { pageTranslations } from './page_words.js';

// The forms xgettext knows a text by: a text, and a text in one of its roles.
const TX = (text) => text;
const TX_IN = (role, text) => `${role}\u0004${text}`;

const sources = {
  // TRANSLATORS: The page's title, in the browser's tab and above the first page.
  pageTitle: TX('Velmor'),
  // TRANSLATORS: The first page, under the game's name: what the game is.
  tagline: TX('Поместье, которым нужно править ради монет, земли и людей: текстовая экономическая стратегия.'),
  // TRANSLATORS: The first page: the alt text of the title's picture. {menu} is the word under the picture's numeral, in the game's language.
  pictureAlt: TX('Заставка игры: VELMOR 2 в красной рамке, под ней {menu}'),
  // TRANSLATORS: The status line under the terminal while the game loads.
  loading: TX('Загрузка…'),
  // TRANSLATORS: The status line once the game can start.
  offer: TX('Нажмите любую клавишу или «Начать», чтобы играть (со звуком).'),
  // TRANSLATORS: The first page's Start button.
  start: TX('Начать'),
  // TRANSLATORS: The Start button once the game has ended.
  playAgain: TX('Играть снова'),
  // TRANSLATORS: The status line once the game has ended.
  ended: TX('Игра окончена.'),
  // TRANSLATORS: The status line when the game stopped with a fault; {what} is the fault.
  fault: TX('Игра остановилась из-за сбоя: {what}'),
  // TRANSLATORS: The status line when the game could not be loaded; {what} says why.
  notLoaded: TX('Игру не удалось загрузить: {what}'),
  // TRANSLATORS: The line under the terminal in play; {leave} is the key that leads to the page's controls.
  inPlay: TX('{leave} — к кнопкам страницы'),
  // TRANSLATORS: The line under the terminal with the screen reader on; {read} is the key that reads the screen.
  readerKeys: TX('{read} — прочитать экран'),
  // TRANSLATORS: The line under the terminal while a message of the game waits for Esc.
  escCloses: TX('Сообщение закрывает Esc; до этого игра не принимает других клавиш.'),
  // TRANSLATORS: For screen readers: the phone's button that brings up the system keyboard.
  keyboard: TX('Клавиатура'),
  // TRANSLATORS: For screen readers: the phone's button that reads the screen (F8).
  readOut: TX('Прочитать экран'),
  // TRANSLATORS: The Sound switch among the page's controls.
  sound: TX('Звук'),
  // TRANSLATORS: The Screen reader switch among the page's controls.
  screenReader: TX('Чтение с экрана'),
  // TRANSLATORS: For screen readers: the name of the list of the game screen's rows.
  screenRows: TX('Экран игры по строкам'),
  // TRANSLATORS: For screen readers: the name of the phone's row of game keys.
  gameKeys: TX('Клавиши игры'),
  // TRANSLATORS: The phone's key button that sends Backspace.
  backspace: TX('Забой'),
  // TRANSLATORS: The panel of saved games: its heading and the control that opens it.
  savedGames: TX('Сохранённые игры'),
  // TRANSLATORS: The panel of saved games: the heading of the names' column.
  name: TX('Имя'),
  // TRANSLATORS: The panel of saved games: the heading of the sizes' column.
  size: TX('Размер'),
  // TRANSLATORS: The panel of saved games: the heading of the dates' column.
  date: TX('Дата'),
  // TRANSLATORS: The panel of saved games: a file's size; {count} is the number of bytes.
  bytes: TX('{count} Б'),
  // TRANSLATORS: The panel of saved games: the button that downloads a file.
  download: TX('Скачать'),
  // TRANSLATORS: The panel of saved games: the button that deletes a file.
  delete: TX('Удалить'),
  // TRANSLATORS: For screen readers: the download button of the file {name}.
  downloadOne: TX('Скачать {name}'),
  // TRANSLATORS: For screen readers: the delete button of the file {name}.
  deleteOne: TX('Удалить {name}'),
  // TRANSLATORS: The panel of saved games when the browser holds none.
  noSaves: TX('Сохранённых игр пока нет.'),
  // TRANSLATORS: The panel of saved games: the button that uploads a file.
  chooseUpload: TX('Загрузить сохранённую игру…'),
  // TRANSLATORS: The question before the saved game {name} is deleted.
  askDelete: TX('Удалить сохранённую игру {name}?'),
  // TRANSLATORS: The panel of saved games once {name} is deleted.
  deleted: TX('{name} удалена.'),
  // TRANSLATORS: The panel of saved games when {name} could not be deleted; {why} says why.
  notDeleted: TX('{name} не удалось удалить: {why}.'),
  // TRANSLATORS: The question before an upload replaces the saved game {name}.
  askReplace: TX('Заменить сохранённую игру {name}?'),
  // TRANSLATORS: The panel of saved games when the player kept {name} as it was.
  kept: TX('{name} осталась прежней.'),
  // TRANSLATORS: The panel of saved games after an upload: {file} is the file uploaded, {name} the saved game's name, {typed} what to type in the game's load dialog.
  uploaded: TX('{file} загружен как {name}: в игре загрузите его под именем {typed}.'),
  // TRANSLATORS: The panel of saved games when {file} could not be stored; {why} says why.
  notStored: TX('{file} не удалось сохранить: {why}.'),
  // TRANSLATORS: The why of a file not stored: the browser's store is full.
  storeFull: TX('хранилище браузера заполнено'),
  // TRANSLATORS: The why of a file not stored: the browser's store refused it.
  storeRefused: TX('хранилище браузера не приняло файл'),
  // TRANSLATORS: The why of a file not deleted: the browser's store refused the change.
  storeRefusedChange: TX('хранилище браузера не приняло изменение'),
  // TRANSLATORS: An upload refused: {file} is not named as a saved game.
  notSaveName: TX('«{file}» — не имя сохранённой игры: Velmor загружает только файлы ИМЯ.sav.'),
  // TRANSLATORS: An upload refused: {file} has an empty name before .sav.
  emptyName: TX('«{file}» не загрузить: имя перед .sav пустое.'),
  // TRANSLATORS: An upload refused: {file} has more than 8 characters before .sav.
  longName: TX('«{file}» не загрузить: игра обрезает набранное имя до 8 знаков, поэтому переименуйте файл — не больше 8 знаков перед .sav.'),
  // TRANSLATORS: An upload refused: {file} has the character {sign}, which the game's keyboard lacks.
  untypable: TX('«{file}» не загрузить: на клавиатуре игры нет знака «{sign}».'),
  // TRANSLATORS: An upload refused: {file} has a / in its name.
  folderName: TX('«{file}» не загрузить: в имени сохранённой игры не бывает «/».'),
  // TRANSLATORS: An upload refused: {file} could not be typed in the game's load dialog.
  quoteName: TX('«{file}» не набрать в окне загрузки: имя с двойной кавычкой набирают без кавычек вокруг, поэтому оно не может начинаться с пробела или кавычки, содержать запятую или кончаться пробелом, если в нём меньше 8 знаков.'),
  // TRANSLATORS: The status line when the game cannot be kept for offline play; {what} says why.
  offlineFailed: TX('Velmor не будет работать без сети: {what}'),
  // TRANSLATORS: The status line when a new version of the site waits for the game to end.
  updateWaiting: TX('Готова новая версия игры: она заменит эту, когда игра закончится.'),
  // TRANSLATORS: For screen readers: the name of the switch of the game's language.
  gameLanguage: TX('Язык игры'),
  // The languages' names inside the sentences above, by each language's code.
  languageName: {
    // TRANSLATORS: the name of the language ru inside a sentence of the status line.
    ru: TX_IN('language in a sentence', 'русский'),
    // TRANSLATORS: the name of the language en inside a sentence of the status line.
    en: TX_IN('language in a sentence', 'английский'),
  },
  // TRANSLATORS: The status line when the address asks for a language the game lacks: {asked} is the address's, {name} the language the game plays in, as languageName gives it.
  unknownLanguage: TX('Языка «{asked}» из адреса в игре нет: язык игры — {name}.'),
  // TRANSLATORS: The status line when the language is chosen in play; {name} is the language, as languageName gives it.
  languageAtNextStart: TX('Язык игры сменится на {name} при следующем запуске.'),
};

// The language of a browser's language tag: Russian for "ru" and its
// regional forms, English otherwise.
function languageOf(tag) {
  return /^ru(-|$)/i.test(tag ?? '') ? 'ru' : 'en';
}

let table = pageTranslations.en;
export let language = 'en';
// What puts the page's words in place, to do it again in another language.
const labellers = [];

export function useLanguage(code) {
  language = code === 'ru' || pageTranslations[code] ? code : 'en';
  table = pageTranslations[language] ?? {};
  document.documentElement.lang = language;
  for (const label of labellers) label();
}

// Runs `label`, which puts words of the page in place, now and after every
// change of language.
export function labelled(label) {
  labellers.push(label);
  label();
}

// A text in the page's language: the source where the language lacks it.
function translated(source) {
  return table[source] || source.slice(source.indexOf('\u0004') + 1);
}

// A word of the page, or a sentence made from `args`: each fills the {name}
// of its place in the source text's order.
export function word(key, ...args) {
  if (key === 'languageName') return translated(sources.languageName[args[0]] ?? args[0]);
  const source = sources[key];
  const names = [...new Set([...source.matchAll(/\{(\w+)\}/g)].map((match) => match[1]))];
  return translated(source).replace(/\{(\w+)\}/g, (whole, name) => {
    const at = names.indexOf(name);
    return at < 0 ? whole : String(args[at]);
  });
}

useLanguage(chosenLanguage ?? languageOf(navigator.language));
