// SPDX-License-Identifier: GPL-3.0-or-later
// The one module that knows the terminal widget's private members, as the
// pinned version (package-lock.json) has them. The page's picture takes the
// place of the widget's renderer through them, reads the cell size, the
// device pixel ratio and the cursor's modes, and has the program's bytes
// parsed in the task that writes them. Everything else goes through the
// widget's public API; a new widget version is checked here, and by the
// browser tests that hold the picture to the buffer.

const core = (term) => term._core;

// The element that holds the picture, sized to it.
export function screenElement(term) {
  return core(term).screenElement;
}

// One cell in CSS pixels, as the widget measures its font.
export function cellSize(term) {
  const size = core(term)._charSizeService;
  return { width: size.width, height: size.height };
}

export function devicePixelRatio(term) {
  return core(term)._coreBrowserService.dpr;
}

export function hasFocus(term) {
  return document.activeElement === core(term).textarea;
}

// What the program has asked of the cursor: hidden or shown, its shape
// ('block', 'underline' or 'bar') and whether it blinks.
export function cursorModes(term) {
  const { isCursorHidden, decPrivateModes } = core(term).coreService;
  return {
    hidden: isCursorHidden,
    style: decPrivateModes.cursorStyle ?? term.options.cursorStyle,
    blink: decPrivateModes.cursorBlink ?? term.options.cursorBlink,
  };
}

// Puts `picture` in the widget renderer's place. `picture` is a plain record:
//   dimensions                   the sizes the widget lays itself out by
//   render(startRow, endRow)     the rows changed since the last render
//   forget()                     the next render draws every cell
//   resize(cols, rows), remeasure()
//   focus(focused), select(start, end, columnMode), moveCursor(), dispose()
export function replaceRenderer(term, picture) {
  core(term)._renderService.setRenderer({
    get dimensions() {
      return picture.dimensions;
    },
    // The picture asks for no redraws of its own: the cursor and the blink
    // animate themselves.
    onRequestRedraw: () => ({ dispose() {} }),
    dispose: picture.dispose,
    handleDevicePixelRatioChange: picture.remeasure,
    handleResize: picture.resize,
    handleCharSizeChanged: picture.remeasure,
    handleBlur: () => picture.focus(false),
    handleFocus: () => picture.focus(true),
    handleSelectionChanged: picture.select,
    handleCursorMove: picture.moveCursor,
    clear: picture.forget,
    renderRows: picture.render,
  });
}

// The widget keeps its hidden input box over the cursor, where an input
// method shows what is being composed. While the program hides the cursor
// nothing is typed there, and each move of the box cost a style and layout
// pass and the hover hit test after it; the first render once the cursor
// shows again puts the box in place.
export function inputBoxFollowsShownCursorOnly(term) {
  const widget = core(term);
  const sync = widget._syncTextArea.bind(widget);
  widget._syncTextArea = () => {
    if (!widget.coreService.isCursorHidden) sync();
  };
}

// The widget's renders come at once, in the task that asks for them,
// rather than in the next animation frame. The picture's canvas is
// desynchronized, and what is drawn on it outside a frame reaches the screen
// without one: a game day then costs the page no frame at all. (The
// widget's own scrolling still waits for a frame.)
export function drawRefreshesAtOnce(term) {
  const renderService = core(term)._renderService;
  const inFrames = renderService._renderDebouncer;
  renderService._renderDebouncer = {
    refresh(start, end, rowCount) {
      renderService._renderRows(Math.max(start ?? 0, 0), Math.min(end ?? rowCount - 1, rowCount - 1));
    },
    addRefreshCallback: (callback) => inFrames.addRefreshCallback(callback),
    dispose: () => inFrames.dispose(),
  };
}

// Every write is parsed at once, in the task that makes it, as the widget
// does with the first write after a key: a task of its own for the parse
// of each game day's few bytes cost the page more than the parse itself.
export function parseWritesAtOnce(term) {
  const buffer = core(term)._writeBuffer;
  const write = buffer.write.bind(buffer);
  buffer.write = (data, callback) => {
    buffer._didUserInput = true;
    write(data, callback);
  };
}
