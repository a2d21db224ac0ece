// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions of typed lines and file fields, fed arbitrary bytes.
//
// Properties checked on every input, beside no crash and no undefined
// behaviour:
// - convertNumberPrefix takes no more than the text, finds a finite value or
//   an overflow, and reads its own prefix back to the same result;
// - convertNumberLine accepts exactly what convertNumberPrefix reads whole
//   (blanks aside), and an accepted value is finite and never below the
//   smallest normal float in magnitude (smaller results become 0);
// - convertTextLine returns a piece of the line: unquoted, with no comma and
//   no blanks at either end; quoted, with no double quote;
// - the number text of any finite float reads back through convertNumberLine
//   as that value rounded to 7 significant digits (half up on 16 digits),
//   which is what a saved game does to every value.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/number_text.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& input) {
  static_cast<void>(std::fprintf(stderr, "property broken: %s\ninput: \"", what));
  for (const char c : input) {
    static_cast<void>(std::fprintf(stderr, "\\x%02x", static_cast<unsigned char>(c)));
  }
  static_cast<void>(std::fprintf(stderr, "\"\n"));
  std::abort();
}

void check(bool holds, const char* what, const std::string& input) {
  if (!holds) {
    fail(what, input);
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value a file keeps of `value`: its magnitude to 16 significant digits,
// then to 7 by the rest of those digits (half up), as a float; a result below
// the normal range is 0, as every conversion makes it.
float sevenDigits(float value) {
  if (value == 0.0f) {
    return 0.0f;
  }
  char sixteen[40];
  static_cast<void>(std::snprintf(sixteen, sizeof sixteen, "%.15e", std::fabs(static_cast<double>(value))));
  // d.ddddddddddddddde±XX: 16 digits as one whole number, and the exponent.
  std::uint64_t digits = 0;
  for (const char c : std::string(sixteen, 17)) {
    if (c != '.') {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
  }
  int exponent = static_cast<int>(std::strtol(sixteen + 18, nullptr, 10)) - 15;
  std::uint64_t kept = (digits + 500'000'000) / 1'000'000'000;  // 7 digits
  exponent += 9;
  char seven[40];
  static_cast<void>(
      std::snprintf(seven, sizeof seven, "%s%" PRIu64 "e%d", std::signbit(value) ? "-" : "", kept, exponent));
  const float rounded = std::strtof(seven, nullptr);
  return std::fabs(rounded) < FLT_MIN ? 0.0f : rounded;
}

void checkPrefix(const std::string& text) {
  const NumberPrefix prefix = convertNumberPrefix(text);
  check(prefix.length <= text.size(), "the prefix is longer than the text", text);
  if (!prefix.found) {
    check(prefix.length == 0 && prefix.value == 0.0f && !prefix.overflow, "no number, yet something read",
          text);
    return;
  }
  check(std::isfinite(prefix.value), "a prefix value that is not finite", text);
  check(!prefix.overflow || prefix.value == 0.0f, "an overflow with a value", text);
  check(prefix.value == 0.0f || std::fabs(prefix.value) >= FLT_MIN, "a value below the normal range", text);
  const NumberPrefix again = convertNumberPrefix(text.substr(0, prefix.length));
  check(again.found && again.length == prefix.length && again.overflow == prefix.overflow &&
            std::bit_cast<std::uint32_t>(again.value) == std::bit_cast<std::uint32_t>(prefix.value),
        "the prefix alone reads differently", text);
}

void checkLine(const std::string& line) {
  using Result = NumberConversion::Result;
  const NumberConversion number = convertNumberLine(line);
  const NumberPrefix prefix = convertNumberPrefix(line);
  bool restBlank = true;
  for (std::size_t i = prefix.length; i < line.size(); ++i) {
    restBlank = restBlank && isBlank(line[i]);
  }
  switch (number.result) {
    case Result::Accepted:
      check(restBlank && !prefix.overflow, "accepted with something left over", line);
      check(std::isfinite(number.value), "an accepted value that is not finite", line);
      check(number.value == 0.0f || std::fabs(number.value) >= FLT_MIN,
            "an accepted value below the normal range", line);
      check(number.value == prefix.value, "the line and its prefix disagree", line);
      break;
    case Result::Overflow:
      check(prefix.found && prefix.overflow, "an overflow the prefix did not see", line);
      break;
    case Result::Redo:
      check(!restBlank && !prefix.overflow, "a redo of a line that holds one number", line);
      break;
  }
}

void checkText(const std::string& line) {
  const std::optional<std::string> text = convertTextLine(line);
  if (!text) {
    return;
  }
  check(line.find(*text) != std::string::npos, "a text that is not a piece of the line", line);
  const std::size_t first = line.find_first_not_of(" \t");
  const bool quoted = first != std::string::npos && line[first] == '"';
  if (quoted) {
    check(text->find('"') == std::string::npos, "a quoted text with a quote", line);
  } else {
    check(text->find(',') == std::string::npos, "an unquoted text with a comma", line);
    check(text->empty() || (text->front() != ' ' && text->front() != '\t' && text->back() != ' '),
          "an unquoted text with blanks at an end", line);
  }
}

void checkRoundTrip(float value) {
  if (!std::isfinite(value)) {
    return;  // no game value is ever one
  }
  const std::string text = numberText(value);
  const NumberConversion back = convertNumberLine(text);
  if (back.result != NumberConversion::Result::Accepted) {
    fail("a number text is not accepted", text);
  }
  if (std::bit_cast<std::uint32_t>(back.value) != std::bit_cast<std::uint32_t>(sevenDigits(value)) &&
      !(back.value == 0.0f && sevenDigits(value) == 0.0f)) {
    fail("a number text reads back as another value", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  checkRoundTrip(std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>()));
  const std::string line = input.ConsumeRemainingBytesAsString();
  checkPrefix(line);
  checkLine(line);
  checkText(line);
  return 0;
}
