// SPDX-License-Identifier: GPL-3.0-or-later
// What the program tells the page beyond its picture, through the module's
// host: what it waits for, whether it holds a game that leaving the page
// would lose, and what it says of the player's trades and orders. The page
// learns the program's state from these alone, never from the screen's
// characters.
//
// On the page's object (web/page.js) they become:
// - `wait`: { kind, keys } while the program runs, else null; `kind` is one
//   of waitKinds, `keys` (for 'keyFromSet') the keys' names as keyboard
//   events give them ('q', 'Escape', 'Enter', 'F1'). Event `wait` when it
//   changes.
// - `inPlay`: whether leaving now loses a game.
// - `showsGame`: whether the game's own screen is what the widget shows as
//   far as it has parsed the program's writes: a game in play, and no child
//   program (the guide) in its place. Each write carries the state it was
//   written in (`written()`, the write's callback), so a screen written
//   just before the state changed is still taken for what it was.
// - event `news`: a sentence of the program's, in its language (`detail`).

// In the order the program numbers them.
export const waitKinds = ['anyKey', 'keyFromSet', 'numberLine', 'textLine'];

export function followProgram(velmor) {
  const state = { wait: null, inPlay: false, child: false, showsGame: false };
  const changed = () => velmor.dispatchEvent(new Event('wait'));
  // The callback of the writes made in the present state.
  let written = () => {};
  const follow = () => {
    const showsGame = state.inPlay && !state.child;
    written = () => {
      state.showsGame = showsGame;
    };
  };
  return {
    state,
    // The module's side.
    host: {
      expect(kind, keys) {
        state.wait = { kind: waitKinds[kind], keys: keys.split('\n').filter((key) => key !== '') };
        changed();
      },
      holdUnsavedWork(holds) {
        state.inPlay = holds;
        follow();
      },
      childRuns(runs) {
        state.child = runs;
        follow();
      },
      announce(text) {
        velmor.dispatchEvent(new CustomEvent('news', { detail: text }));
      },
    },
    // The program has ended: it waits for nothing and holds nothing.
    written: () => written,
    ended() {
      state.inPlay = false;
      state.child = false;
      follow();
      if (state.wait === null) return;
      state.wait = null;
      changed();
    },
  };
}

// Whether the program waits for Esc alone: a message that only Esc closes.
export function waitsForEscAlone(wait) {
  return wait?.kind === 'keyFromSet' && wait.keys.length === 1 && wait.keys[0] === 'Escape';
}
