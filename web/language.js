// SPDX-License-Identifier: GPL-3.0-or-later
// The game's language, which the program reads once, as it starts: the one
// the address asks for (?lang=en), else the one the player chose on the page
// before (remembered), else Russian, the game's own, whatever language the
// browser asks for. The page's own words follow a language chosen so
// (web/words.js).
// The game's languages come from po/LINGUAS, as the programs' do
// (game_languages.js, which the build makes).
import { gameLanguages } from './game_languages.js';
import { keep, recall } from './remembered.js';

export { gameLanguages };
const rememberedKey = 'velmor.language';

// A language code as the program takes it (the address's in any case), or
// null for none or one the game lacks.
function known(code) {
  const lower = code?.toLowerCase() ?? '';
  return Object.hasOwn(gameLanguages, lower) ? lower : null;
}

// An empty ?lang= asks for nothing.
const asked = new URL(window.location.href).searchParams.get('lang') || null;

// What the address asked for when the game lacks it, to say so; the choice
// then falls to the remembered one.
export const refusedLanguage = asked !== null && known(asked) === null ? asked : null;

// The language the player had chosen as the page loaded, by the address or
// the switch, or null.
export const chosenLanguage = known(asked) ?? known(recall(rememberedKey));

// The language of the next start.
export let gameLanguage = chosenLanguage ?? 'ru';

export function chooseLanguage(code) {
  gameLanguage = code;
  keep(rememberedKey, code);
  // The address's choice gives way to the player's, so that a reload keeps
  // what the player chose last.
  const address = new URL(window.location.href);
  if (address.searchParams.has('lang')) {
    address.searchParams.delete('lang');
    window.history.replaceState(window.history.state, '', address);
  }
}
