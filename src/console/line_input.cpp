// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/line_input.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/catalog.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/keyboard.h"
#include "console/number_text.h"
#include "console/telling.h"
#include "console/tone.h"

namespace {

constexpr std::size_t kTabStop = 8;

// Where the typed line stands: it begins after the prompt and may run over
// several rows; when the text window scrolls, the rows it holds move up.
struct LineOnScreen {
  int startColumn = 1;    // 1 to 81 (81: the prompt ended in column 80)
  std::vector<int> rows;  // the screen row of each row the line reaches; rows[0] holds its start
};

struct LineEditor {
  std::string line;
  std::size_t cursor = 0;
  bool insert = false;
  LineOnScreen screen;
};

std::size_t rowOf(const LineOnScreen& s, std::size_t index) {
  return (static_cast<std::size_t>(s.startColumn) - 1 + index) / kColumns;
}

int columnOf(const LineOnScreen& s, std::size_t index) {
  return static_cast<int>((static_cast<std::size_t>(s.startColumn) - 1 + index) % kColumns) + 1;
}

// Gives the line one more screen row, by the console's own line end.
void addRow(Console& con, LineOnScreen& s) {
  con.row = s.rows.back();
  lineEnd(con);
  if (con.row != s.rows.back() + 1) {
    // The text window scrolled; row 25 stays where it is.
    for (int& r : s.rows) {
      if (r < kRows) {
        --r;
      }
    }
  }
  s.rows.push_back(con.row);
}

// Shows `code` as character `index` of the line, in the current colour.
void echoAt(Console& con, LineOnScreen& s, std::size_t index, char code) {
  const std::size_t row = rowOf(s, index);
  while (s.rows.size() <= row) {
    addRow(con, s);
  }
  placeCursor(con, s.rows[row], columnOf(s, index));
  writeChar(con, static_cast<std::uint8_t>(code));
}

// Rewrites the line from `from` on, with blanks over the cells that a line
// of `oldLength` characters held beyond its new end.
void echoFrom(Console& con, LineEditor& ed, std::size_t from, std::size_t oldLength) {
  for (std::size_t i = from; i < ed.line.size(); ++i) {
    echoAt(con, ed.screen, i, ed.line[i]);
  }
  for (std::size_t i = ed.line.size(); i < oldLength; ++i) {
    echoAt(con, ed.screen, i, ' ');
  }
}

// The screen cursor on the editing cursor: on the character under it, or
// right after the last character at the end of the line (pending after
// column 80, as after any written character).
void showCursor(Console& con, const LineEditor& ed) {
  const LineOnScreen& s = ed.screen;
  if (ed.cursor < ed.line.size()) {
    con.row = s.rows[rowOf(s, ed.cursor)];
    con.column = columnOf(s, ed.cursor);
  } else if (ed.cursor == 0) {
    con.row = s.rows[0];
    con.column = s.startColumn;
  } else {
    con.row = s.rows[rowOf(s, ed.cursor - 1)];
    con.column = columnOf(s, ed.cursor - 1) + 1;
  }
}

// A character key: overwrites, or inserts, or appends. False (after the
// beep) when the line is full.
bool typeChar(Console& con, LineEditor& ed, char code) {
  if (ed.insert || ed.cursor == ed.line.size()) {
    if (ed.line.size() >= kMaxInputLine) {
      consoleBeep(con);
      return false;
    }
    ed.line.insert(ed.cursor, 1, code);
    echoFrom(con, ed, ed.cursor, ed.line.size());
  } else {
    ed.line[ed.cursor] = code;
    echoAt(con, ed.screen, ed.cursor, code);
  }
  ++ed.cursor;
  return true;
}

void deleteAt(Console& con, LineEditor& ed, std::size_t index) {
  const std::size_t oldLength = ed.line.size();
  ed.line.erase(index, 1);
  echoFrom(con, ed, index, oldLength);
}

void cutAt(Console& con, LineEditor& ed, std::size_t index) {
  const std::size_t oldLength = ed.line.size();
  ed.line.resize(index);
  echoFrom(con, ed, index, oldLength);
}

bool isWordChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::size_t previousWordStart(const std::string& line, std::size_t from) {
  while (from > 0 && !isWordChar(line[from - 1])) {
    --from;
  }
  while (from > 0 && isWordChar(line[from - 1])) {
    --from;
  }
  return from;
}

std::size_t nextWordStart(const std::string& line, std::size_t from) {
  while (from < line.size() && isWordChar(line[from])) {
    ++from;
  }
  while (from < line.size() && !isWordChar(line[from])) {
    ++from;
  }
  return from;
}

void handleExtendedKey(Console& con, LineEditor& ed, char scanCode) {
  switch (scanCode) {
    case scan::kLeft:
      if (ed.cursor > 0) {
        --ed.cursor;
      }
      break;
    case scan::kRight:
      if (ed.cursor < ed.line.size()) {
        ++ed.cursor;
      } else {
        typeChar(con, ed, ' ');
      }
      break;
    case scan::kHome:
      ed.cursor = 0;
      break;
    case scan::kEnd:
      ed.cursor = ed.line.size();
      break;
    case scan::kCtrlLeft:
      ed.cursor = previousWordStart(ed.line, ed.cursor);
      break;
    case scan::kCtrlRight:
      ed.cursor = nextWordStart(ed.line, ed.cursor);
      break;
    case scan::kCtrlEnd:
      cutAt(con, ed, ed.cursor);
      break;
    case scan::kDelete:
      if (ed.cursor < ed.line.size()) {
        deleteAt(con, ed, ed.cursor);
      }
      break;
    case scan::kInsert:
      ed.insert = !ed.insert;
      break;
    case scan::kF1:
    case scan::kF2:
    case scan::kF3:
    case scan::kF4:
    case scan::kF5:
    case scan::kF6:
    case scan::kF7:
    case scan::kF8:
    case scan::kF9:
    case scan::kF10:
    case scan::kF11:
    case scan::kF12:
    // A sequence the keyboard does not know is most often a function key
    // with a modifier: it does nothing either.
    case scan::kUnknown:
      break;
    default:
      consoleBeep(con);
      break;
  }
}

// Applies one key to the line; true for Enter.
bool handleKey(Console& con, LineEditor& ed, const std::string& key) {
  if (key.size() == 2) {
    handleExtendedKey(con, ed, key[1]);
    return false;
  }
  const auto code = static_cast<std::uint8_t>(key[0]);
  switch (code) {
    case kEnterCode:
      return true;
    case kBackspaceCode:
      if (ed.cursor > 0) {
        --ed.cursor;
        deleteAt(con, ed, ed.cursor);
      } else if (!ed.line.empty()) {
        deleteAt(con, ed, 0);
      }
      break;
    case kTabCode: {
      const std::size_t blanks = kTabStop - ed.cursor % kTabStop;
      for (std::size_t i = 0; i < blanks; ++i) {
        if (!typeChar(con, ed, ' ')) {
          break;
        }
      }
      break;
    }
    case kEscCode:
      cutAt(con, ed, 0);
      ed.cursor = 0;
      break;
    default:
      if (code >= 32) {
        typeChar(con, ed, key[0]);
      } else {
        consoleBeep(con);
      }
      break;
  }
  return false;
}

// The mark shows only while a key of the line is awaited, however the line
// input ends.
struct HiddenMarkOnExit {
  Console& con;
  ~HiddenMarkOnExit() { con.mark = CursorMark::Hidden; }
};

// One edited line, ended by Enter and a line end from where the editing
// cursor stood.
std::string readLine(Console& con) {
  LineEditor ed;
  ed.screen = LineOnScreen{con.column, {con.row}};
  const HiddenMarkOnExit hideMark{con};
  for (bool done = false; !done;) {
    showCursor(con, ed);
    con.mark = ed.insert ? CursorMark::Insert : CursorMark::Overwrite;
    waitForKey(con, std::nullopt);
    const std::string key = pollKey(con);
    con.mark = CursorMark::Hidden;
    done = handleKey(con, ed, key);
  }
  lineEnd(con);
  return ed.line;
}

void writeCodes(Console& con, std::string_view codes) {
  for (const char c : codes) {
    writeChar(con, static_cast<std::uint8_t>(c));
  }
}

void writePrompt(Console& con, std::string_view prompt, QuestionMark questionMark) {
  writeCodes(con, translated(prompt));
  if (questionMark == QuestionMark::Added) {
    writeCodes(con, "? "_cp);
  }
}

// A rejected line: the message rows, then the prompt again below them.
void rejectLine(Console& con, NumberConversion::Result why) {
  if (why == NumberConversion::Result::Overflow) {
    lineEnd(con);
    writeCodes(con, "Overflow"_cp);
  }
  lineEnd(con);
  writeCodes(con, "Redo from start"_cp);
  lineEnd(con);
}

}  // namespace

float inputNumber(Console& con, std::string_view prompt, QuestionMark questionMark) {
  const Awaiting awaiting{con, KeyWait{KeyWait::Kind::NumberLine, {}}};
  for (;;) {
    writePrompt(con, prompt, questionMark);
    const NumberConversion number = convertNumberLine(readLine(con));
    if (number.result == NumberConversion::Result::Accepted) {
      return number.value;
    }
    rejectLine(con, number.result);
  }
}

std::string inputText(Console& con, std::string_view prompt, QuestionMark questionMark) {
  const Awaiting awaiting{con, KeyWait{KeyWait::Kind::TextLine, {}}};
  for (;;) {
    writePrompt(con, prompt, questionMark);
    if (auto text = convertTextLine(readLine(con))) {
      return std::move(*text);
    }
    rejectLine(con, NumberConversion::Result::Redo);
  }
}
