// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own words, one table per language: those of the game's language
// where the player has chosen one (web/language.js), else Russian for a
// browser that asks for Russian and English for any other. The game's texts
// are the program's and never pass through here. Every module takes its words
// from `word()`, and puts them in place through `labelled()`, so that a
// choice of language made later shows at once.
import { chosenLanguage } from './language.js';

const tables = {
  en: {
    pageTitle: 'Velmor',
    tagline: 'An estate to run for coins, land and people: the text-mode strategy game, in Russian or English.',
    pictureAlt: (menu) => `The game's title: VELMOR 2 in a red frame, above ${menu}`,
    loading: 'Loading…',
    offer: 'Press a key or Start to play (with sound).',
    start: 'Start',
    playAgain: 'Play again',
    ended: 'The game has ended.',
    fault: (what) => `The game stopped with a fault: ${what}`,
    notLoaded: (what) => `The game could not be loaded: ${what}`,
    inPlay: (leave) => `${leave}: to the page's controls`,
    readerKeys: (read) => `${read}: read the screen`,
    sound: 'Sound',
    screenReader: 'Screen reader',
    screenRows: 'The game\'s screen, row by row',
    gameKeys: 'Game keys',
    backspace: 'Backspace',
    savedGames: 'Saved games',
    name: 'Name',
    size: 'Size',
    date: 'Date',
    bytes: (count) => `${count} B`,
    download: 'Download',
    delete: 'Delete',
    downloadOne: (name) => `Download ${name}`,
    deleteOne: (name) => `Delete ${name}`,
    noSaves: 'No saved games yet.',
    chooseUpload: 'Upload a saved game…',
    askDelete: (name) => `Delete the saved game ${name}?`,
    deleted: (name) => `${name} deleted.`,
    notDeleted: (name, why) => `${name} could not be deleted: ${why}.`,
    askReplace: (name) => `Replace the saved game ${name}?`,
    kept: (name) => `${name} kept as it was.`,
    uploaded: (file, name, typed) => `${file} uploaded as ${name}: load it in the game as ${typed}.`,
    notStored: (file, why) => `${file} could not be stored: ${why}.`,
    storeFull: 'the store is full',
    storeRefused: 'the store refused the file',
    storeRefusedChange: 'the store refused the change',
    notSaveName: (file) => `"${file}" is not a saved game's name: Velmor loads only files named NAME.sav.`,
    emptyName: (file) => `"${file}" cannot be loaded: the name before .sav is empty.`,
    longName: (file) => `"${file}" cannot be loaded: the game cuts a typed name to 8 characters, so rename the file to at most 8 before .sav.`,
    untypable: (file, sign) => `"${file}" cannot be loaded: the game's keyboard has no "${sign}".`,
    folderName: (file) => `"${file}" cannot be loaded: a saved game's name holds no "/".`,
    quoteName: (file) => `"${file}" cannot be typed in the game's load dialog: a name with a double quote in it is typed without quotes around it, so it cannot start with a blank or a quote, hold a comma, or end in a blank short of 8 characters.`,
    offlineFailed: (what) => `Velmor will not play offline: ${what}`,
    updateWaiting: 'A new version of the game is ready: it takes over when this game ends.',
    gameLanguage: 'The game\'s language',
    languageName: (code) => ({ ru: 'Russian', en: 'English' })[code],
    unknownLanguage: (asked, name) => `The game has no language "${asked}" (from the address): it plays in ${name}.`,
    languageAtNextStart: (name) => `The game changes to ${name} at its next start.`,
  },
  ru: {
    pageTitle: 'Velmor',
    tagline: 'Поместье, которым нужно править ради монет, земли и людей: текстовая экономическая стратегия.',
    pictureAlt: (menu) => `Заставка игры: VELMOR 2 в красной рамке, под ней ${menu}`,
    loading: 'Загрузка…',
    offer: 'Нажмите любую клавишу или «Начать», чтобы играть (со звуком).',
    start: 'Начать',
    playAgain: 'Играть снова',
    ended: 'Игра окончена.',
    fault: (what) => `Игра остановилась из-за сбоя: ${what}`,
    notLoaded: (what) => `Игру не удалось загрузить: ${what}`,
    inPlay: (leave) => `${leave} — к кнопкам страницы`,
    readerKeys: (read) => `${read} — прочитать экран`,
    sound: 'Звук',
    screenReader: 'Чтение с экрана',
    screenRows: 'Экран игры по строкам',
    gameKeys: 'Клавиши игры',
    backspace: 'Забой',
    savedGames: 'Сохранённые игры',
    name: 'Имя',
    size: 'Размер',
    date: 'Дата',
    bytes: (count) => `${count} Б`,
    download: 'Скачать',
    delete: 'Удалить',
    downloadOne: (name) => `Скачать ${name}`,
    deleteOne: (name) => `Удалить ${name}`,
    noSaves: 'Сохранённых игр пока нет.',
    chooseUpload: 'Загрузить сохранённую игру…',
    askDelete: (name) => `Удалить сохранённую игру ${name}?`,
    deleted: (name) => `${name} удалена.`,
    notDeleted: (name, why) => `${name} не удалось удалить: ${why}.`,
    askReplace: (name) => `Заменить сохранённую игру ${name}?`,
    kept: (name) => `${name} осталась прежней.`,
    uploaded: (file, name, typed) => `${file} загружен как ${name}: в игре загрузите его под именем ${typed}.`,
    notStored: (file, why) => `${file} не удалось сохранить: ${why}.`,
    storeFull: 'хранилище браузера заполнено',
    storeRefused: 'хранилище браузера не приняло файл',
    storeRefusedChange: 'хранилище браузера не приняло изменение',
    notSaveName: (file) => `«${file}» — не имя сохранённой игры: Velmor загружает только файлы ИМЯ.sav.`,
    emptyName: (file) => `«${file}» не загрузить: имя перед .sav пустое.`,
    longName: (file) => `«${file}» не загрузить: игра обрезает набранное имя до 8 знаков, поэтому переименуйте файл — не больше 8 знаков перед .sav.`,
    untypable: (file, sign) => `«${file}» не загрузить: на клавиатуре игры нет знака «${sign}».`,
    folderName: (file) => `«${file}» не загрузить: в имени сохранённой игры не бывает «/».`,
    quoteName: (file) => `«${file}» не набрать в окне загрузки: имя с двойной кавычкой набирают без кавычек вокруг, поэтому оно не может начинаться с пробела или кавычки, содержать запятую или кончаться пробелом, если в нём меньше 8 знаков.`,
    offlineFailed: (what) => `Velmor не будет работать без сети: ${what}`,
    updateWaiting: 'Готова новая версия игры: она заменит эту, когда игра закончится.',
    gameLanguage: 'Язык игры',
    languageName: (code) => ({ ru: 'русский', en: 'английский' })[code],
    unknownLanguage: (asked, name) => `Языка «${asked}» из адреса в игре нет: язык игры — ${name}.`,
    languageAtNextStart: (name) => `Язык игры сменится на ${name} при следующем запуске.`,
  },
};

// The language of a browser's language tag: Russian for "ru" and its
// regional forms, English otherwise.
function languageOf(tag) {
  return /^ru(-|$)/i.test(tag ?? '') ? 'ru' : 'en';
}

let table = tables.en;
export let language = 'en';
// What puts the page's words in place, to do it again in another language.
const labellers = [];

export function useLanguage(code) {
  language = tables[code] ? code : 'en';
  table = tables[language];
  document.documentElement.lang = language;
  for (const label of labellers) label();
}

// Runs `label`, which puts words of the page in place, now and after every
// change of language.
export function labelled(label) {
  labellers.push(label);
  label();
}

// A word of the page, or a sentence made from `args`.
export function word(key, ...args) {
  const entry = table[key];
  return typeof entry === 'function' ? entry(...args) : entry;
}

useLanguage(chosenLanguage ?? languageOf(navigator.language));
