// SPDX-License-Identifier: GPL-3.0-or-later
// The layer rule, read from the includes of src/: every folder is a layer,
// a static library, and a layer includes only the layers its link line names.
// The linker keeps a layer from calling what it does not link, but a header
// alone (a constant, an inline function) would show it what it must not know.
// Finer rules come on top: which part of the console estate rules use, and
// what only the platforms under the console's seam reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_console.h"

namespace {

namespace fs = std::filesystem;

// The programs' own files at the top of src/ (the entry points and the
// browser module's program) may use every layer.
constexpr std::string_view kPrograms = "programs";

// The layers as the build makes them: each library's folder, and for each
// folder the folders of the libraries that the link lines of its own name
// (a folder may make more than one library).
struct Layers {
  std::map<std::string, std::string> folderOf;  // library -> folder under src/
  std::map<std::string, std::set<std::string>> linked;
};

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

// Reads add_library (its folder is that of its first source) and
// target_link_libraries from every CMakeLists.txt under `root`.
Layers readLayers(const fs::path& root) {
  static const std::regex kAddLibrary(
      R"(add_library\(\s*(\w+)\s+STATIC\s+(?:EXCLUDE_FROM_ALL\s+)?([^\s)]+))");
  static const std::regex kLinkLine(R"(target_link_libraries\(\s*(\w+)([^)]*)\))");
  Layers layers;
  std::vector<std::pair<std::string, std::string>> links;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename() != "CMakeLists.txt") {
      continue;
    }
    const std::string text = readAll(entry.path());
    const fs::path folder = fs::relative(entry.path().parent_path(), root);
    for (std::sregex_iterator m(text.begin(), text.end(), kAddLibrary), end; m != end; ++m) {
      // A source made in the build folder (${...}/x.cpp) belongs to the
      // folder of its CMakeLists.txt.
      const std::string firstSource = (*m)[2];
      const bool inTree = !firstSource.starts_with('$') && !firstSource.starts_with('/');
      const fs::path source = (folder / (inTree ? firstSource : "made.cpp")).lexically_normal();
      const std::string sourceFolder = source.parent_path().generic_string();
      layers.folderOf[(*m)[1]] = sourceFolder.empty() ? std::string(kPrograms) : sourceFolder;
    }
    for (std::sregex_iterator m(text.begin(), text.end(), kLinkLine), end; m != end; ++m) {
      for (const std::string& word : wordsOf((*m)[2])) {
        links.emplace_back((*m)[1], word);
      }
    }
  }
  for (const auto& [library, linked] : links) {
    if (layers.folderOf.count(library) != 0 && layers.folderOf.count(linked) != 0) {
      layers.linked[layers.folderOf[library]].insert(layers.folderOf[linked]);
    }
  }
  return layers;
}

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
    R"(termios\.h|sys/ioctl\.h|poll\.h|pty\.h|term\.h|curses\.h|ncurses\.h|signal\.h|csignal|alsa/.*|portaudio\.h|emscripten.*)");
// Output of its own, past the console, in the game's layers.
const std::regex kOutputSystemHeader(R"(iostream|cstdio|stdio\.h)");
const std::regex kPlatformTest(
    R"(^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(__EMSCRIPTEN__|__linux__|__unix__|_WIN32|__APPLE__)\b)");
const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");

bool isGameLayer(std::string_view layer) {
  return layer == "estate" || layer == "screen" || layer == "frontend" || layer == "guide";
}

bool isPlatform(std::string_view layer) { return layer == "console/terminal" || layer == "console/browser"; }

bool contains(const std::vector<std::string_view>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The layer of a path under src/, a file's or a header's as it is included:
// the deepest library folder that holds it.
std::string layerOf(const Layers& layers, const std::string& path) {
  std::string layer(kPrograms);
  for (const auto& [library, folder] : layers.folderOf) {
    if (path.starts_with(folder + "/") && (layer == kPrograms || folder.size() > layer.size())) {
      layer = folder;
    }
  }
  return layer;
}

// The rule that `layer` breaks by including the system header `header`;
// empty for none.
std::string_view systemHeaderRule(const std::string& layer, const std::string& header) {
  if (std::regex_match(header, kPlatformSystemHeader) && !isPlatform(layer)) {
    return "only the platforms under the console's seam reach the terminal, the page and the sound";
  }
  if (std::regex_match(header, kOutputSystemHeader) && isGameLayer(layer)) {
    return "the game talks to the player only through the console";
  }
  return {};
}

struct Reading {
  std::vector<std::string> findings;     // "file:line: what: why"
  std::map<std::string, int> filesRead;  // by layer
};

void checkFile(const Layers& layers, const fs::path& root, const fs::path& file, Reading& reading) {
  const std::string name = fs::relative(file, root).generic_string();
  const std::string layer = layerOf(layers, name);
  ++reading.filesRead[layer];
  auto report = [&](int line, const std::string& what, std::string_view why) {
    reading.findings.push_back(name + ":" + std::to_string(line) + ": " + what + ": " + std::string(why));
  };
  const bool isProgram = layer == kPrograms;
  if (isProgram && name.find('/') != std::string::npos) {
    report(1, "a folder that is no library's", "each folder of src/ is a layer, a library of its own");
    return;
  }
  const auto linkedIt = layers.linked.find(layer);
  const std::set<std::string> linked =
      linkedIt == layers.linked.end() ? std::set<std::string>{} : linkedIt->second;

  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (std::regex_search(text, kPlatformTest) && !isPlatform(layer) && !isProgram) {
      report(line, layer + " tests which platform it is built for",
             "only the programs know which build they are");
    }
    std::smatch match;
    if (!std::regex_search(text, match, kInclude) || isProgram) {
      continue;
    }
    const std::string header = match[2];
    const std::string what = layer + " includes " + header;
    if (match[1] == "<") {
      const std::string_view why = systemHeaderRule(layer, header);
      if (!why.empty()) {
        report(line, what, why);
      }
      continue;
    }
    const std::string target = layerOf(layers, header);
    if (target == kPrograms) {
      report(line, what, "the programs' own headers are for the programs");
    } else if (target != layer && linked.count(target) == 0) {
      report(line, what, "the link lines of " + layer + " name no library of " + target);
    } else if (layer == "estate" && target == "console" && !contains(kConsoleHeadersForEstate, header)) {
      report(line, what, "estate rules know nothing of the terminal");
    } else if (isGameLayer(layer) && contains(kPlatformHeaders, header)) {
      report(line, what, "no layer of the game knows which platform it has");
    }
  }
}

Reading readTree(const fs::path& root) {
  const Layers layers = readLayers(root);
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
    checkFile(layers, root, file, reading);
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
  // A tree read wrongly would pass without a word: every layer was found and
  // read.
  for (const std::string_view layer : {"console", "console/terminal", "console/browser", "estate", "screen",
                                       "frontend", "guide", "programs"}) {
    EXPECT_GT(reading.filesRead.count(std::string(layer)), 0u) << layer;
  }
}

// A build of the layers for the cases, its link lines like the real ones but
// for the guide, which the screen links here and the frontend does not.
const std::vector<std::pair<std::string, std::string>> kFixtureBuild = {
    {"CMakeLists.txt", "add_library(velmor_web_program STATIC velmor_web_program.cpp)\n"},
    {"console/CMakeLists.txt",
     "add_library(console STATIC\n  arith.cpp\n)\n"
     "target_link_libraries(console PRIVATE velmor_build_options)\n"
     "add_library(terminal STATIC terminal/terminal.cpp)\n"
     "target_link_libraries(terminal PUBLIC console PRIVATE velmor_build_options ${TINFO_LIBRARY})\n"
     "add_library(browser STATIC browser/browser.cpp)\n"
     "target_link_libraries(browser PUBLIC console)\n"},
    {"estate/CMakeLists.txt",
     "add_library(estate STATIC estate.cpp)\ntarget_link_libraries(estate PUBLIC console)\n"},
    {"screen/CMakeLists.txt",
     "add_library(screen STATIC game_screen.cpp)\ntarget_link_libraries(screen PUBLIC estate console PRIVATE "
     "guide)\n"},
    {"frontend/CMakeLists.txt",
     "add_library(frontend STATIC dialogs.cpp)\ntarget_link_libraries(frontend PUBLIC screen estate "
     "console)\n"},
    {"guide/CMakeLists.txt",
     "add_library(guide STATIC guide.cpp)\ntarget_link_libraries(guide PUBLIC console)\n"},
    // A library of sources made at build time.
    {"texts/CMakeLists.txt",
     "add_library(texts STATIC ${made}/catalog.cpp)\ntarget_link_libraries(texts PUBLIC console)\n"
     "add_library(catalog_rooms STATIC EXCLUDE_FROM_ALL ${made}/rooms.cpp)\n"
     "target_link_libraries(catalog_rooms PUBLIC texts)\n"},
};

TEST(LayerRule, AForbiddenIncludeIsNamedWithTheRuleItBreaks) {
  struct Case {
    std::string file;
    std::string line;
    std::string finding;  // empty: allowed
  };
  const std::vector<Case> cases = {
      {"estate/a.cpp", R"(#include "console/terminal/terminal.h")",
       "estate/a.cpp:1: estate includes console/terminal/terminal.h: the link lines of estate name no "
       "library of "
       "console/terminal"},
      {"estate/b.cpp", R"(#include "console/keyboard.h")",
       "estate includes console/keyboard.h: estate rules know nothing of the terminal"},
      {"estate/c.cpp", R"(#include "screen/game_screen.h")",
       "the link lines of estate name no library of screen"},
      {"estate/d.cpp", R"(#include "console/text_file.h")", ""},
      {"console/e.cpp", R"(#include "estate/estate.h")",
       "console/e.cpp:1: console includes estate/estate.h: the link lines of console name no library of "
       "estate"},
      {"console/f.cpp", R"(#include "console/terminal/terminal.h")",
       "the link lines of console name no library of console/terminal"},
      {"console/g.cpp", "#include <termios.h>", "console includes termios.h: only the platforms"},
      {"console/h.cpp", "#include <dirent.h>", ""},
      {"console/terminal/i.cpp", "#include <termios.h>", ""},
      {"screen/i2.cpp", "#include <portaudio.h>", "screen includes portaudio.h: only the platforms"},
      {"console/terminal/j.cpp", R"(#include "console/browser/browser.h")",
       "the link lines of console/terminal name no library of console/browser"},
      {"screen/k.cpp", R"(#include "estate/estate.h")", ""},
      {"screen/l.cpp", R"(#include "guide/guide.h")", ""},
      {"frontend/m.cpp", R"(#include "guide/guide.h")",
       "the link lines of frontend name no library of guide"},
      {"screen/n.cpp", R"(#include "frontend/dialogs.h")",
       "the link lines of screen name no library of frontend"},
      {"screen/o.cpp", "#include <cstdio>",
       "screen includes cstdio: the game talks to the player only through the console"},
      {"frontend/p.cpp", R"(#include "console/headless.h")",
       "frontend includes console/headless.h: no layer of the game knows which platform it has"},
      {"frontend/q.cpp", "  #  include <emscripten.h>", "frontend includes emscripten.h"},
      {"frontend/r.cpp", "#ifdef __EMSCRIPTEN__", "frontend tests which platform it is built for"},
      {"guide/s.cpp", R"(#include "velmor_web_program.h")", "the programs' own headers are for the programs"},
      {"velmor_main.cpp", R"(#include "console/terminal/terminal.h")", ""},
      {"texts/u.h", R"(#include "console/cp866.h")", ""},
      {"guide/v.cpp", R"(#include "texts/u.h")", "the link lines of guide name no library of texts"},
      {"tools/t.cpp", "int x;", "tools/t.cpp:1: a folder that is no library's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.line);
    TempDir folder;
    const fs::path root = folder.path() / "src";
    for (const auto& [name, text] : kFixtureBuild) {
      fs::create_directories((root / name).parent_path());
      std::ofstream(root / name) << text;
    }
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
