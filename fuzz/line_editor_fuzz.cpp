// SPDX-License-Identifier: GPL-3.0-or-later
// The line editor of inputNumber and inputText on the headless console, fed
// an arbitrary key stream (bytes in arbitrary pieces at arbitrary delays)
// that ends in Enter, from an arbitrary place on the screen.
//
// Properties checked on every input, beside no crash and no undefined
// behaviour:
// - the input ends with a value, with the break key, or waiting for more
//   keys after a rejected line; nothing else escapes it;
// - an accepted number is finite, an accepted text at most 255 characters;
// - row 25 is never written by a line that starts above it, however the
//   line wraps and the text window scrolls;
// - the cursor is on the screen (column 81 only as the pending column), the
//   cursor mark is hidden again however the input ended, and the type-ahead
//   never holds more than its 15 keys.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/cp866.h"
#include "console/error.h"
#include "console/headless.h"
#include "console/keyboard.h"
#include "console/line_input.h"

namespace {

// The prompts of the game's three line inputs.
constexpr std::string_view kPrompts[] = {
    "Сколько"_cp,
    "В него будет сохранена игра : "_cp,
    "для загрузки : "_cp,
};

[[noreturn]] void fail(const char* what) {
  static_cast<void>(std::fprintf(stderr, "property broken: %s\n", what));
  std::abort();
}

void check(bool holds, const char* what) {
  if (!holds) {
    fail(what);
  }
}

constexpr Cell kMarker{'#', 5};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  HeadlessPlatform platform;
  Console con;
  con.platform = &platform;

  const bool number = input.ConsumeBool();
  const QuestionMark questionMark = input.ConsumeBool() ? QuestionMark::Added : QuestionMark::Omitted;
  const std::string ownPrompt = input.ConsumeRandomLengthString(100);
  const std::size_t choice = input.ConsumeIntegralInRange<std::size_t>(0, std::size(kPrompts));
  const std::string_view prompt =
      choice < std::size(kPrompts) ? kPrompts[choice] : std::string_view(ownPrompt);
  const int row = input.ConsumeIntegralInRange<int>(1, kRows - 1);
  const int column = input.ConsumeIntegralInRange<int>(1, kColumns);
  setColour(con, input.ConsumeIntegralInRange<int>(0, 31));
  for (int c = 1; c <= kColumns; ++c) {
    cellAt(con, kRows, c) = kMarker;
  }
  placeCursor(con, row, column);

  while (input.remaining_bytes() > 0) {
    const auto delay = std::chrono::microseconds(input.ConsumeIntegralInRange<int>(0, 100'000));
    platform.type(input.ConsumeRandomLengthString(32), delay);
  }
  platform.type("\r");

  try {
    if (number) {
      check(std::isfinite(inputNumber(con, prompt, questionMark)), "a number that is not finite");
    } else {
      check(inputText(con, prompt, questionMark).size() <= kMaxInputLine, "a text longer than a line");
    }
  } catch (const ScriptExhausted&) {
    // A rejected line asks again; the stream had no more keys for it.
  } catch (const BreakKey&) {
    // The break key ends a line input at once.
  }

  for (int c = 1; c <= kColumns; ++c) {
    check(cellAt(con, kRows, c) == kMarker, "row 25 was written");
  }
  check(con.row >= 1 && con.row <= kRows, "the cursor row is off the screen");
  check(con.column >= 1 && con.column <= kColumns + 1, "the cursor column is off the screen");
  check(con.mark == CursorMark::Hidden, "the cursor mark stays shown");
  check(con.keyboard.typeAhead.size() <= kTypeAheadCapacity, "the type-ahead outgrew the keyboard buffer");
  return 0;
}
