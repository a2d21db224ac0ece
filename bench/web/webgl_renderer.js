// SPDX-License-Identifier: GPL-3.0-or-later
// The widget's own WebGL renderer (npm @xterm/addon-webgl, pinned beside the
// widget) in the page's renderer's place, for the benchmark's comparison
// (bench.mjs --webgl puts this file in a copy of the site as
// grid_renderer.js). It draws the box-drawing glyphs itself, as the widget's
// customGlyphs option has it by default.
import { WebglAddon } from './xterm/addon-webgl.mjs';

export function useGridRenderer(term) {
  term.loadAddon(new WebglAddon());
}
