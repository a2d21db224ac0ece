// SPDX-License-Identifier: GPL-3.0-or-later
// The layer rule, read from the includes of src/: every folder is a layer,
// and a layer includes only the layers below it. The link lines keep a layer
// from calling what it does not link; this keeps it from seeing what it must
// not know, which a header alone would show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_console.h"

namespace {

namespace fs = std::filesystem;

// The programs' own files at the top of src/ (the entry points and the
// browser module's program) may use every layer.
constexpr std::string_view kPrograms = "programs";

struct LayerRule {
  std::string_view layer;
  std::vector<std::string_view> mayInclude;  // layers, besides its own
  std::string_view why;
};

// The platforms under the seam (the terminal, the page, the headless console)
// are chosen by the programs and the tests; no layer of the game knows which
// one it has.
const std::vector<LayerRule> kLayerRules = {
    {"console", {}, "console knows nothing of the game, nor of the platforms under its seam"},
    {"console/terminal", {"console"}, "the terminal is one platform under the console's seam"},
    {"console/browser", {"console"}, "the page is one platform under the console's seam"},
    {"estate", {"console"}, "estate rules know nothing of the terminal"},
    {"screen", {"console", "estate"}, "screen and frontend talk to the player only through the console"},
    {"frontend",
     {"console", "estate", "screen"},
     "screen and frontend talk to the player only through the console"},
    {"guide", {"console"}, "the guide knows nothing of the game"},
    {kPrograms,
     {"console", "console/terminal", "console/browser", "estate", "screen", "frontend", "guide"},
     ""},
};

// Of the console, estate rules use arithmetic, number texts, random numbers,
// the code page, text files and the failures, with the Console record and the
// print endings that files share with the screen.
const std::vector<std::string_view> kConsoleHeadersForEstate = {
    "console/arith.h",       "console/console.h", "console/cp866.h",           "console/error.h",
    "console/number_text.h", "console/random.h",  "console/source_location.h", "console/text_file.h",
};

// What only the platforms use, and the programs that choose one.
const std::vector<std::string_view> kPlatformHeaders = {
    "console/headless.h",
};
const std::regex kPlatformSystemHeader(
    R"(termios\.h|sys/ioctl\.h|poll\.h|pty\.h|term\.h|curses\.h|ncurses\.h|signal\.h|csignal|alsa/.*|emscripten.*)");
// Output of its own, past the console, in the game's layers.
const std::regex kOutputSystemHeader(R"(iostream|cstdio|stdio\.h)");
const std::regex kPlatformTest(
    R"(^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(__EMSCRIPTEN__|__linux__|__unix__|_WIN32|__APPLE__)\b)");
const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");

bool isGameLayer(std::string_view layer) {
  return layer == "estate" || layer == "screen" || layer == "frontend" || layer == "guide";
}

bool contains(const std::vector<std::string_view>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The layer of a file under src/, or of a header as a file of src/ includes it.
std::string layerOf(const std::string& path) {
  for (const std::string_view platform : {"console/terminal/", "console/browser/"}) {
    if (path.starts_with(platform)) {
      return std::string(platform.substr(0, platform.size() - 1));
    }
  }
  const auto slash = path.find('/');
  return slash == std::string::npos ? std::string(kPrograms) : path.substr(0, slash);
}

const LayerRule* ruleFor(std::string_view layer) {
  for (const LayerRule& rule : kLayerRules) {
    if (rule.layer == layer) {
      return &rule;
    }
  }
  return nullptr;
}

struct Reading {
  std::vector<std::string> findings;     // "file:line: what: why"
  std::map<std::string, int> filesRead;  // by layer
};

void checkFile(const fs::path& root, const fs::path& file, Reading& reading) {
  const std::string name = fs::relative(file, root).generic_string();
  const std::string layer = layerOf(name);
  const LayerRule* rule = ruleFor(layer);
  ++reading.filesRead[layer];
  auto report = [&](int line, const std::string& what, std::string_view why) {
    reading.findings.push_back(name + ":" + std::to_string(line) + ": " + what + ": " + std::string(why));
  };
  if (rule == nullptr) {
    report(1, "a folder that is no layer", "each folder of src/ is a layer with a rule");
    return;
  }
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch match;
    if (std::regex_search(text, kPlatformTest) && layer != "console/terminal" && layer != "console/browser" &&
        layer != kPrograms) {
      report(line, layer + " tests which platform it is built for",
             "only the programs know which build they are");
    }
    if (!std::regex_search(text, match, kInclude)) {
      continue;
    }
    const std::string header = match[2];
    const std::string what = layer + " includes " + header;
    if (match[1] == "<") {
      if (std::regex_match(header, kPlatformSystemHeader) && layer != "console/terminal" &&
          layer != "console/browser" && layer != kPrograms) {
        report(line, what,
               "only the platforms under the console's seam reach the terminal, the page and the sound");
      } else if (std::regex_match(header, kOutputSystemHeader) && isGameLayer(layer)) {
        report(line, what, rule->why);
      }
      continue;
    }
    const std::string target = layerOf(header);
    if (target != layer && !contains(rule->mayInclude, target)) {
      report(line, what, rule->why);
    } else if (layer == "estate" && target == "console" && !contains(kConsoleHeadersForEstate, header)) {
      report(line, what, rule->why);
    } else if (isGameLayer(layer) && contains(kPlatformHeaders, header)) {
      report(line, what, "no layer of the game knows which platform it has");
    }
  }
}

Reading readTree(const fs::path& root) {
  Reading reading;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto extension = entry.path().extension();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    checkFile(root, file, reading);
  }
  return reading;
}

std::string listed(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line + "\n";
  }
  return out;
}

TEST(LayerRule, EveryIncludeOfTheSourcesKeepsIt) {
  const Reading reading = readTree(VELMOR_SOURCE_DIR);
  EXPECT_TRUE(reading.findings.empty()) << listed(reading.findings);
  // A tree read wrongly would pass without a word: every layer was read.
  for (const LayerRule& rule : kLayerRules) {
    EXPECT_GT(reading.filesRead.count(std::string(rule.layer)), 0u) << rule.layer;
  }
}

TEST(LayerRule, AForbiddenIncludeIsNamedWithTheRuleItBreaks) {
  struct Case {
    std::string file;
    std::string line;
    std::string finding;  // empty: allowed
  };
  const std::vector<Case> cases = {
      {"estate/a.cpp", R"(#include "console/terminal/terminal.h")",
       "estate/a.cpp:1: estate includes console/terminal/terminal.h: estate rules know nothing of the "
       "terminal"},
      {"estate/b.cpp", R"(#include "console/keyboard.h")", "estate includes console/keyboard.h"},
      {"estate/c.cpp", R"(#include "screen/game_screen.h")", "estate includes screen/game_screen.h"},
      {"estate/d.cpp", R"(#include "console/text_file.h")", ""},
      {"console/e.cpp", R"(#include "estate/estate.h")",
       "console/e.cpp:1: console includes estate/estate.h: console knows nothing of the game"},
      {"console/f.cpp", R"(#include "console/terminal/terminal.h")",
       "console includes console/terminal/terminal.h"},
      {"console/g.cpp", "#include <termios.h>", "console includes termios.h"},
      {"console/h.cpp", "#include <dirent.h>", ""},
      {"console/terminal/i.cpp", "#include <termios.h>", ""},
      {"console/terminal/j.cpp", R"(#include "console/browser/browser.h")",
       "console/terminal includes console/browser/browser.h"},
      {"screen/k.cpp", R"(#include "estate/estate.h")", ""},
      {"screen/l.cpp", R"(#include "frontend/dialogs.h")", "screen includes frontend/dialogs.h"},
      {"screen/m.cpp", "#include <cstdio>",
       "screen includes cstdio: screen and frontend talk to the player only through the console"},
      {"frontend/n.cpp", R"(#include "console/headless.h")", "frontend includes console/headless.h"},
      {"frontend/o.cpp", "  #  include <emscripten.h>", "frontend includes emscripten.h"},
      {"frontend/p.cpp", "#ifdef __EMSCRIPTEN__", "frontend tests which platform it is built for"},
      {"guide/q.cpp", R"(#include "estate/estate.h")", "guide includes estate/estate.h"},
      {"guide/r.cpp", R"(#include "velmor_web_program.h")", "guide includes velmor_web_program.h"},
      {"velmor_main.cpp", R"(#include "console/terminal/terminal.h")", ""},
      {"tools/s.cpp", "int x;", "tools/s.cpp:1: a folder that is no layer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.line);
    TempDir folder;
    const fs::path root = folder.path() / "src";
    fs::create_directories((root / c.file).parent_path());
    std::ofstream(root / c.file) << c.line << "\n";
    const Reading reading = readTree(root);
    if (c.finding.empty()) {
      EXPECT_TRUE(reading.findings.empty()) << listed(reading.findings);
    } else {
      ASSERT_EQ(reading.findings.size(), 1u) << listed(reading.findings);
      EXPECT_NE(reading.findings[0].find(c.finding), std::string::npos) << reading.findings[0];
    }
  }
}

}  // namespace
