// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/key_script.h"

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "e2e/game_session.h"
#include "pty/time_factor.h"
#include "support/golden.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Plays a key script against the game's terminal screen and reports the first step that fails,
// with a dump of the screen. Each line is parsed into a `Step`, which is either a check or an
// action. Checks that stand in a row are gathered and awaited together, and the next action is
// sent only once they have held, so the script paces itself by what the screen shows and not by
// fixed sleeps. Golden steps look instead at the history of screens in `Run::seen`, through an
// index that only moves forward.
constexpr const char* kScriptDir = VELMOR_SCRIPT_DIR;
// The language a run is in when it names none.
constexpr std::string_view kSourceLanguage = "ru";

std::vector<std::string> linesOf(const std::string& name) {
  std::ifstream in(std::string(kScriptDir) + "/" + name, std::ios::binary);
  if (!in) {
    throw std::runtime_error("no key script " + name);
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The bytes of each special key, from keys.txt.
const std::map<std::string, std::string>& keyBytes() {
  // Built on the first call and kept, so keys.txt is opened only when a script presses a key.
  static const std::map<std::string, std::string> keys = [] {
    std::map<std::string, std::string> table;
    for (const std::string& line : linesOf("keys.txt")) {
      if (line.empty() || line[0] == '#') {
        continue;
      }
      // A line holds a name, the browser's key and then the bytes in hex: `F1 F1 1b 4f 50` gives
      // the bytes "\x1bOP". The second word is read only to get past it.
      std::istringstream in(line);
      std::string name;
      std::string browserKey;
      in >> name >> browserKey;
      std::string bytes;
      for (std::string hex; in >> hex;) {
        bytes += static_cast<char>(std::stoi(hex, nullptr, 16));
      }
      table[name] = bytes;
    }
    return table;
  }();
  return keys;
}

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx: "╔" is
// three bytes but counts as 1. Callers use the result as a number of screen columns.
int glyphCount(std::string_view text) {
  int count = 0;
  for (const char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return count;
}

struct Step {
  int line = 0;
  std::string language;            // the only language it is for; empty for all
  std::vector<std::string> words;  // the words before the quoted text
  std::string text;                // between the first and the last double quote
  std::string after;               // the word after it, if any
};

// `ru: text 3 10 "a "b" c" E` gives language ru, words text, 3 and 10, text `a "b" c` and after E.
// Quotes inside the text need no escape because the first and the last one delimit it. Without
// quotes the whole line is split into words.
Step parse(int number, const std::string& line) {
  Step step{number, {}, {}, {}, {}};
  const std::size_t open = line.find('"');
  const std::size_t close = line.rfind('"');
  std::istringstream head(line.substr(0, open));
  for (std::string word; head >> word;) {
    step.words.push_back(word);
  }
  // The size test keeps a lone colon from being taken for a language with an empty name. Once the
  // prefix is erased, words[0] is the step's kind for everything that follows.
  if (!step.words.empty() && step.words[0].size() > 1 && step.words[0].ends_with(':')) {
    step.language = step.words[0].substr(0, step.words[0].size() - 1);
    step.words.erase(step.words.begin());
  }
  if (open != std::string::npos) {
    if (close == open) {
      throw std::runtime_error("line " + std::to_string(number) + ": an open quote");
    }
    step.text = line.substr(open + 1, close - open - 1);
    std::istringstream tail(line.substr(close + 1));
    tail >> step.after;
  }
  return step;
}

// Needs at least one word. Whatever is not listed here goes to `act`, so a new kind of check must
// be added both here and in `holds`, which treats any kind it does not recognise as `screen`.
bool isCheck(const Step& step) {
  static const std::vector<std::string> checks = {"text", "blank", "cursor", "absent", "screen"};
  return std::find(checks.begin(), checks.end(), step.words[0]) != checks.end();
}

// A run of a script: every screen shown since the start, each that differs
// from the one before, and where the last golden screen matched.
struct Run {
  PtyScreen& screen;
  std::string name;
  std::string goldenFolder;  // the language's folder of tests/golden, empty for the source language
  std::vector<std::string> seen;
  // The index in `seen` of the first screen that no golden step has passed yet. It stays valid
  // because `seen` only grows at its end.
  std::size_t matched = 0;

  // The screen keeps every screen the output passes through, however late
  // the reads come.
  void pump(std::chrono::milliseconds slice = 10ms) {
    screen.pumpFor(slice);
    for (std::string& shown : screen.takeScreens()) {
      seen.push_back(std::move(shown));
    }
  }

  ::testing::AssertionResult failure(const Step& step, const std::string& what) const {
    return ::testing::AssertionFailure() << name << " line " << step.line << ": " << what << "\n"
                                         << screen.dump();
  }

  // Whether a check of text or blanks at a place holds, with the text's
  // colour where the step gives one; `why` as for `holds`.
  bool textHolds(const Step& step, std::string& why) const {
    const bool isText = step.words[0] == "text";
    const int row = std::stoi(step.words.at(1));
    const int column = std::stoi(step.words.at(2));
    const std::string expected =
        isText ? step.text : std::string(static_cast<std::size_t>(std::stoi(step.words.at(3))), ' ');
    // The width is asked for in glyphs, since a byte count would read too many columns for
    // Cyrillic or box-drawing text.
    const std::string shown = screen.text(row, column, glyphCount(expected));
    if (shown != expected) {
      why = "row " + std::to_string(row) + " column " + std::to_string(column) + " shows \"" + shown +
            "\", not \"" + expected + "\"";
      return false;
    }
    // The colour is one hex digit, as in the golden screens: E means 14. Spaces are passed over
    // below, as they have no glyph whose colour could be seen.
    if (isText && !step.after.empty()) {
      const int colour = std::stoi(step.after, nullptr, 16);
      for (int i = 0; i < glyphCount(expected); ++i) {
        if (screen.glyph(row, column + i) != " " && screen.colour(row, column + i) != colour) {
          why = "row " + std::to_string(row) + " column " + std::to_string(column + i) + " has colour " +
                std::to_string(screen.colour(row, column + i)) + ", not " + step.after;
          return false;
        }
      }
    }
    return true;
  }

  // Whether one check holds; `why` says what the screen shows instead.
  bool holds(const Step& step, std::string& why) const {
    const std::string& kind = step.words[0];
    if (kind == "text" || kind == "blank") {
      return textHolds(step, why);
    }
    if (kind == "cursor") {
      // The expected position is a visible one, so a hidden cursor fails even at the right row and
      // column.
      const CursorPosition expected{std::stoi(step.words.at(1)), std::stoi(step.words.at(2)), true};
      const CursorPosition at = screen.cursor();
      why = "the cursor is at row " + std::to_string(at.row) + " column " + std::to_string(at.column) +
            (at.visible ? "" : ", hidden");
      return at == expected;
    }
    if (kind == "absent") {
      // Each row is searched alone, so text that runs over a row's end is not found. The check
      // also holds before a new screen has been drawn, so it says more beside a `text` check that
      // proves the screen has come.
      for (int row = 1; row <= 25; ++row) {
        if (screen.rowText(row).find(step.text) != std::string::npos) {
          why = "row " + std::to_string(row) + " shows \"" + step.text + "\"";
          return false;
        }
      }
      return true;
    }
    // screen FILE N
    why = "not screen " + step.words.at(2) + " of " + goldenFolder + step.words.at(1);
    return screen.dumpWithColours() ==
           goldenScreens(goldenFolder + step.words.at(1)).at(std::stoul(step.words.at(2)) - 1);
  }

  ::testing::AssertionResult await(const std::vector<Step>& checks) {
    // All the checks must hold on the same screen, and a half-drawn one is not judged. They are
    // tried before the first pump and again after the last one, so output that arrives just at the
    // deadline still counts. `checks` must not be empty.
    const auto giveUp = std::chrono::steady_clock::now() + scaledDeadline(kLongWait);
    for (;;) {
      std::string why;
      const Step* failing = nullptr;
      if (!screen.midUpdate()) {
        for (const Step& check : checks) {
          if (!holds(check, why)) {
            failing = &check;
            break;
          }
        }
        if (failing == nullptr) {
          return ::testing::AssertionSuccess();
        }
      }
      // `failing` is null here only when the deadline finds the screen in the middle of an update.
      if (std::chrono::steady_clock::now() >= giveUp) {
        return failing != nullptr ? failure(*failing, why)
                                  : failure(checks.front(), "the update never ended");
      }
      pump();
    }
  }

  ::testing::AssertionResult golden(const Step& step) {
    const std::vector<std::string> screens = goldenScreens(goldenFolder + step.words.at(1));
    const std::string& range = step.words.at(2);
    // `3-7` gives first 3 and last 7. A single `4` has no dash, so the whole word is the first
    // number and the last one is the same.
    const std::size_t dash = range.find('-');
    const std::size_t first = std::stoul(range.substr(0, dash));
    const std::size_t last = dash == std::string::npos ? first : std::stoul(range.substr(dash + 1));
    // Screens are numbered from 1, and this keeps `screens[n - 1]` within bounds.
    if (first < 1 || last > screens.size() || first > last) {
      return failure(step, "no such golden screens");
    }
    // One deadline covers the whole range, not each screen of it.
    const auto giveUp = std::chrono::steady_clock::now() + scaledDeadline(kLongWait);
    for (std::size_t n = first; n <= last; ++n) {
      for (;;) {
        // Other screens may come between golden ones: with A, x, B seen, golden A and B match and
        // leave `matched` at 3. A screen passed over here cannot be matched by a later step.
        while (matched < seen.size() && seen[matched] != screens[n - 1]) {
          ++matched;
        }
        if (matched < seen.size()) {
          break;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
          return failure(step, "golden screen " + std::to_string(n) + " of " + goldenFolder +
                                   step.words.at(1) + " did not show in order");
        }
        pump();
      }
      // Moving past the match makes two equal golden screens need two separate showings, and lets
      // the next golden step go on from here.
      ++matched;
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult act(const Step& step) {
    const std::string& kind = step.words[0];
    if (kind == "type") {
      screen.send(step.text);
    } else if (kind == "press") {
      const auto key = keyBytes().find(step.words.at(1));
      if (key == keyBytes().end()) {
        return failure(step, "no key " + step.words.at(1) + " in keys.txt");
      }
      screen.send(key->second);
    } else if (kind == "skip-intro") {
      // The title draws its frame first, at the top left corner of the
      // backdrop; a blank ends each intro phase early, the shortest lasting
      // 100 ms.
      const auto giveUp = std::chrono::steady_clock::now() + scaledDeadline(kLongWait);
      // The title is looked for before each blank, so none is sent when it is already up.
      while (screen.glyph(1, 4) != "╔") {
        if (std::chrono::steady_clock::now() >= giveUp) {
          return failure(step, "the title did not show");
        }
        screen.send(" ");
        pump(20ms);
      }
    } else if (kind == "golden") {
      return golden(step);
    } else if (kind == "end") {
      const auto status = screen.waitForExit(kLongWait);
      if (!status.has_value()) {
        return failure(step, "the program did not end");
      }
      // The status is in the form `waitpid` gives. WEXITSTATUS means something only after a normal
      // exit, so an end by a signal must be ruled out first.
      if (!WIFEXITED(*status)) {
        return failure(step, "the program did not exit");
      }
      if (WEXITSTATUS(*status) != std::stoi(step.words.at(1))) {
        return failure(step, "the exit status is " + std::to_string(WEXITSTATUS(*status)));
      }
    } else {
      // A misspelt check also ends up here, since `isCheck` does not know it.
      return failure(step, "no step " + kind);
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

::testing::AssertionResult runKeyScript(PtyScreen& screen, std::string_view name, std::string_view language) {
  const std::string_view runLanguage = language.empty() ? kSourceLanguage : language;
  Run run{
      screen, std::string(name), runLanguage == kSourceLanguage ? "" : std::string(language) + "/", {}, 0};
  // The screen already showing goes in first, so a golden step can match it even if the program
  // writes nothing more.
  run.seen.push_back(screen.dumpWithColours());
  screen.keepScreens();
  const std::vector<std::string> lines = linesOf(run.name);
  std::vector<Step> checks;
  // An empty group passes without waiting, which `await` could not do. Clearing the list keeps old
  // checks from being asked of later screens.
  const auto flush = [&]() {
    ::testing::AssertionResult result = checks.empty() ? ::testing::AssertionSuccess() : run.await(checks);
    checks.clear();
    return result;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Step step = parse(static_cast<int>(i + 1), lines[i]);
    // The empty test must come first, as the others read words[0]. A `#` may be indented, because
    // the words are split at spaces. A step with no language runs in every language.
    if (step.words.empty() || step.words[0].starts_with('#') ||
        (!step.language.empty() && step.language != runLanguage)) {
      continue;
    }
    if (isCheck(step)) {
      checks.push_back(step);
      continue;
    }
    if (::testing::AssertionResult waited = flush(); !waited) {
      return waited;
    }
    if (::testing::AssertionResult acted = run.act(step); !acted) {
      return acted;
    }
  }
  // Checks at the end of a script have no action after them to set off the wait, so without this
  // they would never be tried.
  return flush();
}

}  // namespace e2e
