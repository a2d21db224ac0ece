// SPDX-License-Identifier: GPL-3.0-or-later
// The names under which the browser page stores an uploaded saved game
// (tests/data/upload_names.txt, which web/save_names.js is held to as well),
// checked against the game's own load dialog: every stored name loads by the
// line the table gives, and no typed line reaches a name the page refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "console/error.h"
#include "console/headless.h"
#include "console/number_text.h"
#include "console/text_file.h"
#include "estate/estate.h"
#include "frontend/dialogs.h"
#include "support/test_console.h"

namespace {

struct NameRow {
  std::string upload;  // UTF-8, as the browser gives it
  std::string stored;  // "-" when refused
  std::string typedOrRefusal;
  int line = 0;
};

std::string withBlanks(std::string text) {
  const std::string marker = "␠";
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
    text.replace(at, marker.size(), " ");
  }
  return text;
}

std::vector<NameRow> tableRows() {
  std::ifstream in(VELMOR_TEST_DATA_DIR "/upload_names.txt");
  std::vector<NameRow> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    const auto first = line.find('\t');
    const auto second = line.find('\t', first + 1);
    rows.push_back({withBlanks(line.substr(0, first)), withBlanks(line.substr(first + 1, second - first - 1)),
                    withBlanks(line.substr(second + 1)), number});
  }
  return rows;
}

const std::string kSavedGame = [] {
  std::string line;
  for (int i = 0; i < 26; ++i) {
    line += " 1 ";
  }
  return line + "\r\n";
}();

// Types `line` and Enter into the load dialog, with only `fileName` in the
// current folder: whether the dialog read that file.
bool loads(const std::string& fileName, const std::string& line) {
  TempDir dir;
  dir.write(fileName, kSavedGame);
  TestConsole tc;
  tc.platform.type(line + "\r");
  Estate loaded;
  try {
    return runLoadDialog(tc.con, loaded) == NextScreen::DayTickFull;
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.message, kFileNotFound) << fileName;
    return false;
  } catch (const ScriptExhausted&) {
    return false;  // the line was refused and the dialog asks again
  }
}

std::string upperLatin(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

TEST(UploadNames, EveryStoredNameLoadsByItsLine) {
  int accepted = 0;
  for (const NameRow& row : tableRows()) {
    if (row.stored == "-") {
      continue;
    }
    ++accepted;
    EXPECT_TRUE(loads(row.stored, row.typedOrRefusal))
        << "line " << row.line << ": \"" << row.typedOrRefusal << "\" does not load " << row.stored;
  }
  EXPECT_GE(accepted, 30);
}

// Every line of up to `length` characters over `alphabet` (code page 866
// codes), given to the dialog's text conversion and cut: the file names the
// dialog reaches.
std::set<std::string> reachedNames(const std::string& alphabet, std::size_t length) {
  std::set<std::string> names;
  std::vector<std::size_t> digits;
  for (std::size_t size = 1; size <= length; ++size) {
    digits.assign(size, 0);
    for (;;) {
      std::string line;
      for (const std::size_t d : digits) {
        line += alphabet[d];
      }
      if (const auto text = convertTextLine(line); text && !text->empty()) {
        names.insert(fileSystemName(text->substr(0, 8) + ".sav"));
      }
      std::size_t k = 0;
      while (k < size && ++digits[k] == alphabet.size()) {
        digits[k++] = 0;
      }
      if (k == size) {
        break;
      }
    }
  }
  return names;
}

TEST(UploadNames, NoLineReachesARefusedName) {
  int refused = 0;
  for (const NameRow& row : tableRows()) {
    if (row.stored != "-") {
      continue;
    }
    ++refused;
    const bool saveName =
        row.upload.size() >= 4 && upperLatin(row.upload.substr(row.upload.size() - 4)) == ".SAV";
    const std::string base =
        saveName ? upperLatin(row.upload.substr(0, row.upload.size() - 4)) : upperLatin(row.upload);
    const std::string target = saveName ? base + ".SAV" : base;
    // As a player would try it: plain, and quoted.
    for (const std::string& line : {base, "\"" + base + "\""}) {
      EXPECT_FALSE(loads(target, line)) << "line " << row.line << ": \"" << line << "\" loads " << target;
    }
    // Every short line of the name's own characters, quotes, commas and
    // blanks, as many as 300 000 conversions allow.
    std::string alphabet = "\", ";
    for (const char c : cp866::fromUtf8(base)) {
      if (alphabet.find(c) == std::string::npos) {
        alphabet += c;
      }
    }
    const auto length =
        static_cast<std::size_t>(std::log(3e5) / std::log(static_cast<double>(alphabet.size())));
    EXPECT_EQ(reachedNames(alphabet, length).count(target), 0u) << "line " << row.line << ": " << target;
  }
  EXPECT_GE(refused, 10);
}

}  // namespace
