// SPDX-License-Identifier: GPL-3.0-or-later
// The page's choices, kept across visits in the browser's local storage. A
// browser that keeps none (storage turned off, or refused) keeps a choice for
// the visit only.
export function recall(key) {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function keep(key, value) {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // for this visit only
  }
}
