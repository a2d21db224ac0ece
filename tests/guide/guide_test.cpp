// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "guide/guide.h"
#include "support/test_console.h"

namespace {

using namespace std::chrono_literals;

// Key bytes as an xterm sends them.
const std::string kF1 = "\x1bOP";
const std::string kF2 = "\x1bOQ";
const std::string kF3 = "\x1bOR";
const std::string kF4 = "\x1bOS";
// From F5 on the keys come as a number and a tilde instead of the ESC O form; the numbers skip 16.
const std::string kF5 = "\x1b[15~";
const std::string kF6 = "\x1b[17~";
// A function key without a topic, used as one that the menu must ignore.
const std::string kF7 = "\x1b[18~";
// Also the first byte of each function key above, so it needs a pause after it to be read as a key
// of its own.
const std::string kEsc = "\x1b";
// Longer than the decoder's wait after a lone Esc, so keys stay apart.
constexpr auto kGap = 200ms;

std::string blanks(int n) { return std::string(n, ' '); }
// Fills up to a width in cells. The text must not be longer than the width, or the blank count
// turns negative.
std::string padded(const std::string& text, int width = 80) {
  int length = 0;
  for (unsigned char c : text) {
    // Skips UTF-8 continuation bytes (10xxxxxx), so letters are counted and not bytes: "Рабы" has
    // 8 bytes, counts as 4 and gets 76 blanks.
    length += (c & 0xC0) != 0x80;
  }
  return text + blanks(width - length);
}

// Each test gets its own console. The reference is bound to a part of t, so t has to stay declared
// before it.
struct Guide : ::testing::Test {
  TestConsole t;
  Console& con = t.con;

  // Queues each key kGap after the one before. Nothing is read until the guide runs, so call it
  // first.
  void type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      t.platform.type(key, kGap);
    }
  }
  // A cell that only a redraw of the screen can remove.
  void putMarker() { cellAt(con, 20, 70) = Cell{'#', 15}; }
  bool markerKept() const { return cellAt(con, 20, 70) == Cell{'#', 15}; }
  bool showsMenu() const { return t.text(1, 31, 20) == "Энциклопедия  Velmor"; }
};

TEST_F(Guide, MenuShowsTheTitleTheTopicsAndTheirKeys) {
  drawGuideMenu(con);

  EXPECT_EQ(t.row(1), blanks(30) + "Энциклопедия  Velmor" + blanks(30));
  for (int column = 31; column <= 50; ++column) {
    EXPECT_EQ(t.colourAt(1, column), 14) << column;
  }
  for (int r : {2, 3, 4, 11, 25}) {
    EXPECT_EQ(t.row(r), blanks(80)) << "row " << r;
  }

  const char* names[] = {"Рабы", "Жители", "Войско", "Картофель. Зерно", "Земля", "Налог"};
  for (int k = 1; k <= 6; ++k) {
    const int r = 4 + k;
    EXPECT_EQ(t.row(r), padded(blanks(5) + "F" + std::to_string(k) + " . " + names[k - 1])) << "row " << r;
    // The part before the name, such as "     F1 . ", is 10 cells. In code page 866 a letter is
    // one byte, so the converted size is the name's width.
    const int lineLength = 10 + static_cast<int>(cp866::fromUtf8(names[k - 1]).size());
    for (int column = 1; column <= lineLength; ++column) {
      // Columns 6 and 7 hold the key's name, which stands out from the rest of its line.
      const int expected = column == 6 || column == 7 ? 12 : 10;
      EXPECT_EQ(t.colourAt(r, column), expected) << "row " << r << " column " << column;
    }
  }
}

TEST_F(Guide, EachTopicPageHasItsTitleAndBody) {
  const struct {
    std::string key;
    // Centred, with an odd blank going to the right: (80 - 5) / 2 gives 37 blanks for "Земля", so
    // it starts in column 38.
    int titleColumn;
    std::string title;
    std::vector<std::string> body;
  } pages[] = {
      {kF1,
       39,
       "Рабы",
       {"     Рабы нужны для выращивания картофеля и зерна. Размножаются рабы раз в",
        "неделю (только если их не менее 51-го)."}},
      {kF2,
       38,
       "Жители",
       {"     Жители - это свободные люди. ЗА СВОЮ СВОБОДУ ПЛАТЯТ НАЛОГ (если он есть).",
        "Жители нужны для выращивания картофеля и зерна. Размножаются раз в неделю",
        "(только если их не менее 51-го). Также их размножение зависит от налога."}},
      {kF3,
       38,
       "Войско",
       {"     Воины берут в плен рабов и находят сокровища. (От количества воинов",
        "зависит количество захваченных в плен рабов и найденых монет)."}},
      {kF4,
       33,
       "Картофель. Зерно",
       {"     Картофель и зерно выращиваются рабами и жителями на Ваших землях", "для продажи."}},
      {kF5, 38, "Земля", {"     На землях рабы и жители выращивают картофель и зерно."}},
      {kF6,
       38,
       "Налог",
       {"     Раз в 4 недели жители платят налог. От процента налога зависит размножение",
        "жителей и их отношение к Вам. Так при полном отсутствии налога (т.е. 0%)",
        "некоторая часть жителей вполне может присоединится к Вашему войску в качестве",
        "добровольцев. А при максимальном налоге (т.е. 100%) может произойти бунт."}},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.title);
    TestConsole fresh;
    fresh.platform.type(page.key);
    drawGuideMenu(fresh.con);
    const GuideTopic* topic = readGuideMenuKey(fresh.con);
    // Has to stop the test here, because the topic is dereferenced below.
    ASSERT_NE(topic, nullptr);
    fresh.platform.type("x", kGap);
    // Returns on the next key without drawing the menu, so the page is still there to be compared.
    showGuideTopic(fresh.con, *topic);

    EXPECT_TRUE(fresh.platform.scriptDone()) << "the page is left by the next key";
    EXPECT_EQ(fresh.row(1), padded(blanks(page.titleColumn - 1) + page.title));
    const int titleLength = static_cast<int>(cp866::fromUtf8(page.title).size());
    for (int column = page.titleColumn; column < page.titleColumn + titleLength; ++column) {
      EXPECT_EQ(fresh.colourAt(1, column), 14) << column;
    }
    EXPECT_EQ(fresh.row(2), blanks(80));
    for (std::size_t i = 0; i < page.body.size(); ++i) {
      const int r = 3 + static_cast<int>(i);
      EXPECT_EQ(fresh.row(r), padded(page.body[i])) << "row " << r;
      EXPECT_EQ(fresh.colourAt(r, 1), 2);
      // First and last cell stand for the whole line; the size in code page 866 is the last
      // column.
      EXPECT_EQ(fresh.colourAt(r, static_cast<int>(cp866::fromUtf8(page.body[i]).size())), 2);
    }
    for (int r = 3 + static_cast<int>(page.body.size()); r <= 25; ++r) {
      EXPECT_EQ(fresh.row(r), blanks(80)) << "row " << r;
    }
  }
}

TEST_F(Guide, OnlyTheSecondCharacterOfAKeyTextPicksATopic) {
  // A key text for a function key is a zero and then its scan code, F1 to F6 running from ';' to
  // '@'. The braces keep the zero, which would end a string literal at once.
  EXPECT_EQ(topicOfKey(std::string{'\0', ';'}), &kGuideTopics[0]);
  EXPECT_EQ(topicOfKey(std::string{'\0', '@'}), &kGuideTopics[5]);
  // The first character is not looked at: '>' is three after ';' and gives the fourth topic even
  // behind an 'x'.
  EXPECT_EQ(topicOfKey(std::string{'x', '>'}), &kGuideTopics[3]);
  EXPECT_EQ(topicOfKey(std::string{'\0', 'A'}), nullptr);  // F7
  // A single character has no second one to look up, even if it is itself a topic's code.
  EXPECT_EQ(topicOfKey(";"), nullptr);
  EXPECT_EQ(topicOfKey(""), nullptr);
}

TEST_F(Guide, OtherKeysOnTheMenuNeitherActNorRedraw) {
  drawGuideMenu(con);
  // Placed after the menu is drawn, so that only a later redraw could wipe it.
  putMarker();
  type({"a", "Q", "\r", kF7, "\xd0\xaf", " "});
  // Ignored keys do not make the call return; it goes on reading until the script runs out.
  EXPECT_THROW(readGuideMenuKey(con), ScriptExhausted);
  EXPECT_TRUE(t.platform.scriptDone());
  EXPECT_TRUE(markerKept());
  EXPECT_TRUE(showsMenu());
}

TEST_F(Guide, AnFKeyAfterIgnoredKeysStillPicksItsTopic) {
  drawGuideMenu(con);
  putMarker();
  type({"a", kF7, "\r", kF5});
  EXPECT_EQ(readGuideMenuKey(con), &kGuideTopics[4]);
  EXPECT_TRUE(t.platform.scriptDone());
  // Picking a topic draws nothing; that is left to showGuideTopic.
  EXPECT_TRUE(markerKept());
}

TEST_F(Guide, EscOnAPageGoesBackToTheMenuAndOnlyEscOnTheMenuEnds) {
  // The first two Escs each close a page and the third ends the guide. Without the gaps the Esc
  // before F6 would run into that key's own escape byte.
  type({kF3, kEsc, kF6, kEsc, kEsc});
  runGuide(con);
  EXPECT_TRUE(t.platform.scriptDone());
  EXPECT_TRUE(showsMenu()) << "the screen is left as the menu";
}

TEST_F(Guide, APageLeftByAKeyLeadsBackToAFreshMenu) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    bool onMenu;
    // Compared only when the script ends on a page.
    std::string titleRow;
  } scripts[] = {
      {"F1 opens a page that waits", {kF1}, false, padded(blanks(38) + "Рабы")},
      {"F1 on the page leaves it", {kF1, kF1}, true, ""},
      {"a letter leaves a page", {kF4, "z"}, true, ""},
      {"F7 leaves a page", {kF2, kF7}, true, ""},
      {"pages one after the other", {kF1, "z", kF5}, false, padded(blanks(37) + "Земля")},
  };
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.name);
    TestConsole fresh;
    for (const std::string& key : script.keys) {
      fresh.platform.type(key, kGap);
    }
    // None of the scripts ends with Esc on the menu, so the guide is still waiting when the keys
    // run out.
    EXPECT_THROW(runGuide(fresh.con), ScriptExhausted);
    EXPECT_TRUE(fresh.platform.scriptDone());
    if (script.onMenu) {
      EXPECT_EQ(fresh.text(1, 31, 20), "Энциклопедия  Velmor");
      // A topic line besides the title shows that the whole menu came back.
      EXPECT_EQ(fresh.row(5), padded("     F1 . Рабы"));
    } else {
      EXPECT_EQ(fresh.row(1), script.titleRow);
    }
  }
}

TEST_F(Guide, TwoQuickF2PressesOpenThePageAndThenLeaveIt) {
  // Both presses arrive in one chunk, so the second is already waiting when the page opens. It
  // must neither be dropped nor open the page again.
  t.platform.type(kF2 + kF2);
  EXPECT_THROW(runGuide(con), ScriptExhausted);
  EXPECT_TRUE(t.platform.scriptDone());
  EXPECT_TRUE(showsMenu());
  // Nothing is left over: the menu took one press and the page the other.
  EXPECT_TRUE(con.keyboard.typeAhead.empty());
}

}  // namespace
