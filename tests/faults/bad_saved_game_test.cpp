// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games that no save ever wrote: garbage, binary bytes, very long
// lines, too few numbers, numbers beyond single precision, "NaN" and "Inf".
// Each loads by the reading rules (a field that is empty or does not begin
// with a number gives 0, whatever follows a number in its field is ignored)
// or ends with its report, and nothing else happens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/error.h"
#include "console/fatal.h"
#include "estate/estate.h"
#include "estate/saved_game.h"
#include "frontend/dialogs.h"
#include "support/test_console.h"

namespace {

// 26 fields of `text`, blank-separated, on one line.
std::string fields(const std::vector<std::string>& text) {
  std::string line;
  for (const std::string& field : text) {
    line += " " + field;
  }
  return line + "\r\n";
}

std::vector<std::string> numbered(int count) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) {
    out.push_back(std::to_string(i));
  }
  return out;
}

// Fields 1 to 26 hold 1 to 26, but for the ones given.
std::vector<float> valuesWith(std::initializer_list<std::pair<int, float>> changed) {
  std::vector<float> values;
  for (int i = 1; i <= 26; ++i) {
    values.push_back(static_cast<float>(i));
  }
  for (const auto& [position, value] : changed) {
    values[static_cast<std::size_t>(position - 1)] = value;
  }
  return values;
}

std::vector<std::string> numberedWith(std::initializer_list<std::pair<int, std::string>> changed) {
  std::vector<std::string> text = numbered(26);
  for (const auto& [position, field] : changed) {
    text[static_cast<std::size_t>(position - 1)] = field;
  }
  return text;
}

struct BadFile {
  const char* name;
  std::string content;
  std::vector<float> loaded;       // the 26 values, when it loads
  std::string_view report;         // else the report
  std::size_t fieldsReplaced = 0;  // and how many fields it replaced first
};

BadFile loads(const char* name, std::string content, std::vector<float> values) {
  return {name, std::move(content), std::move(values), {}, 0};
}

BadFile reports(const char* name, std::string content, std::string_view report, std::size_t fieldsReplaced) {
  return {name, std::move(content), {}, report, fieldsReplaced};
}

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

// clang-format off
std::vector<BadFile> badFiles() {
  const std::string binary = std::string("\x00\x01\x02\xff\xfe\x7f\x1a\x1b", 8);
  return {
      loads("WordsAndJunkGiveZeros", fields(std::vector<std::string>(26, "abc")), std::vector<float>(26, 0.0f)),
      loads("NaNAndInfAreNoNumbers",
            fields(numberedWith({{1, "NaN"}, {2, "Inf"}, {3, "-Inf"}, {4, "nan"}, {5, "INFINITY"}, {6, "+NaN"}})),
            valuesWith({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}})),
      loads("BinaryBytesGiveZeros", fields(numberedWith({{1, binary}, {26, binary}})), valuesWith({{1, 0}, {26, 0}})),
      loads("NumbersWithTailsKeepTheirNumber",
            fields(numberedWith(
                {{1, "12x"}, {2, "1.5e3abc"}, {3, "-.5"}, {4, "&H10"}, {5, "7!"}, {6, "2D2#"}, {7, "1e"}})),
            valuesWith({{1, 12}, {2, 1500}, {3, -0.5f}, {4, 16}, {5, 7}, {6, 200}, {7, 1}})),
      // 1, empty, 3, empty, 5, the empty line, then 1 to 20 of the next line.
      loads("CommasAndEmptyFieldsGiveZeros", "1,,3, ,5\r\n\r\n" + fields(numbered(26)),
            {1, 0, 3, 0, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
      loads("AMegabyteOfBlanksBeforeTheNumbers", std::string(1 << 20, ' ') + fields(numbered(26)), valuesWith({})),
      loads("AHundredThousandNumbersOnOneLineLoadTheFirst", fields(numbered(100'000)), valuesWith({})),
      loads("ANumberBelowTheSmallestBecomesZero", fields(numberedWith({{9, "1E-50"}, {10, "-1.4E-45"}})),
            valuesWith({{9, 0}, {10, 0}})),
      loads("TheLargestSingleLoads", fields(numberedWith({{1, "3.402823E+38"}, {2, "-3.402823E+38"}})),
            valuesWith({{1, 3.402823e38f}, {2, -3.402823e38f}})),
      reports("BeyondSinglePrecisionOverflows", fields(numberedWith({{5, "3.5E+38"}})), kOverflow, 4),
      reports("AHugeExponentOverflows", fields(numberedWith({{1, "1E99999999999999999999"}})), kOverflow, 0),
      reports("AMegabyteOfDigitsOverflows", fields(numberedWith({{3, std::string(1 << 20, '9')}})), kOverflow, 2),
      reports("HexadecimalBeyondSinglePrecisionOverflows", fields(numberedWith({{2, "&H" + std::string(40, 'F')}})),
              kOverflow, 1),
      reports("TooFewNumbersRunPastTheEnd", fields(numbered(25)), kInputPastEnd, 25),
      reports("AnEmptyFileRunsPastTheEnd", "", kInputPastEnd, 0),
      reports("OnlyBlankLinesRunPastTheEnd", "   \r\n\r\n  \r\n", kInputPastEnd, 0),
  };
}
// clang-format on

class BadSavedGame : public ::testing::TestWithParam<BadFile> {
 protected:
  TempDir folder;
  TestConsole tc;
};

constexpr float kUntouched = -77;

TEST_P(BadSavedGame, LoadsByTheRulesOrReports) {
  const BadFile file = GetParam();
  folder.write("BAD.SAV", file.content);
  Estate estate;
  for (float Estate::*field : kPersistedFields) {
    estate.*field = kUntouched;
  }

  std::optional<RuntimeError> failure;
  try {
    readSavedGame(tc.con, estate, "bad.sav");
  } catch (const RuntimeError& error) {
    failure = error;
  }

  if (file.report.empty()) {
    ASSERT_FALSE(failure.has_value()) << failure->message;
    for (std::size_t i = 0; i < kPersistedFields.size(); ++i) {
      EXPECT_EQ(estate.*kPersistedFields[i], file.loaded[i]) << "field " << i + 1;
    }
    EXPECT_EQ(tc.con.file.mode, TextFile::Mode::Closed);
  } else {
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, file.report);
    // The fields read so far are replaced; the rest keep what they held.
    for (std::size_t i = 0; i < kPersistedFields.size(); ++i) {
      if (i < file.fieldsReplaced) {
        EXPECT_NE(estate.*kPersistedFields[i], kUntouched) << "field " << i + 1;
      } else {
        EXPECT_EQ(estate.*kPersistedFields[i], kUntouched) << "field " << i + 1;
      }
    }
  }
  EXPECT_EQ(folder.read("BAD.SAV"), file.content);
}

INSTANTIATE_TEST_SUITE_P(Files, BadSavedGame, ::testing::ValuesIn(badFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                           return std::string(info.param.name);
                         });

// Through the load dialog, as a player meets it: the report on the screen,
// the key, and the end.
TEST(BadSavedGameLoad, ReportsOnTheScreenAndEnds) {
  TempDir folder;
  TestConsole tc;
  folder.write("SHORT.SAV", fields(numbered(3)));
  Estate estate;
  tc.platform.type("short\r");
  tc.platform.type(" ", std::chrono::seconds(1));
  runToEnd(tc.con, [&] {
    runLoadDialog(tc.con, estate);
    ADD_FAILURE() << "the load went on";
  });
  const std::string screen = screenText(tc.con);
  EXPECT_NE(screen.find("Input past end of file in line "), std::string::npos) << screen;
  EXPECT_NE(screen.find("Hit any key to return to system"), std::string::npos) << screen;
  EXPECT_TRUE(tc.platform.scriptDone());
  EXPECT_EQ(estate.coins, 1);
  EXPECT_EQ(estate.slaves, 3);
  EXPECT_EQ(estate.warriors, 0);
}

}  // namespace
