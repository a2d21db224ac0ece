// SPDX-License-Identifier: GPL-3.0-or-later
// What the game screen tells its host beyond the picture: each trade and
// order that goes through, with what it did, and each refusal with its
// reason, said once in the chosen language; and the keys it waits for, from
// the game's own keys to a number line and back.
#include <gtest/gtest.h>

#include <algorithm>

#include "console/catalog.h"
#include "screen/command_fixture.h"
#include "support/language_choice.h"
#include "texts/texts.h"

namespace {

using E = Estate;

// The sums in the cases follow from this estate: 1000 coins, potatoes at 10, mercenaries at 40, 10
// warriors and a 50 % tax. Buying 7 potatoes leaves 1000 - 70 = 930.
const Estate kMarket = marketDay();

struct SaidCase {
  const char* name;
  Estate before;
  std::string keys;
  const char* said;  // UTF-8
};

// The platform records announcements in CP866; they are converted here, in the order they were
// said, to compare with UTF-8 literals.
std::vector<std::string> saidIn(const Day& day) {
  std::vector<std::string> said;
  for (const std::string& text : day.platform.announcements) {
    said.push_back(cp866::toUtf8(text));
  }
  return said;
}

TEST(SaidToTheHost, EachTradeAndOrderOnceWithWhatItDidOrWhyNot) {
  // In "15\r" the 1 is the order and 5 the amount typed at its prompt. In the slaves case, selling
  // 10 of 20 would leave 10 hands for 15 planted sotkas with no inhabitants to help, hence the
  // refusal.
  const SaidCase cases[] = {
      {"a typed purchase", kMarket, "q7\r", "Куплено: Картофель 7, в казне 930"},
      {"ten sold", kMarket, "t", "Продано: Картофель 10, в казне 1100"},
      {"a mercenary hired", kMarket, "k", "Куплено: Воины 1, в казне 960"},
      {"the tax stepped", kMarket, "6", "Налог: 60%"},
      {"the army sent", kMarket, "5", "Войско выступило в поход"},
      {"a warrior dismissed", kMarket, "3", "Войска: 9"},
      {"potatoes planted", kMarket, "15\r", "Посадка картофеля: 5"},
      {"a sale of what is not there", with(kMarket, {{&E::potatoes, 0}}), "y",
       "Картофель: у вас столько нет"},
      {"a purchase beyond the coins", with(kMarket, {{&E::coins, 5}}), "e", "Картофель: не хватает монет"},
      {"a typed purchase beyond the stock", kMarket, "q200\r", "Картофель: на рынке столько нет"},
      {"land sold where all is planted", with(kMarket, {{&E::grainPlanted, 30}}), "n",
       "Земля: не хватает свободной земли"},
      {"ten slaves the fields need", with(kMarket, {{&E::inhabitants, 0}, {&E::grainPlanted, 15}}), "l",
       "Рабы: не хватает рабочих рук"},
      {"a crop still growing", with(kMarket, {{&E::grainHarvestWeek, 12}}), "2",
       "Посадка зерна: урожай ещё не собран"},
  };
  for (const SaidCase& c : cases) {
    SCOPED_TRACE(c.name);
    Day day(c.before);
    day.type(c.keys);
    day.run();
    EXPECT_TRUE(day.platform.scriptDone());
    // Comparing the whole list makes a repeated or additional announcement fail as well as a wrong
    // one.
    EXPECT_EQ(saidIn(day), std::vector<std::string>{c.said});
  }
}

TEST(SaidToTheHost, ARefusalThatShowsItsMessageSaysNothingMore) {
  Day day(with(kMarket, {{&E::armyOnCampaign, 1}}));
  day.type("5");
  day.type("\x1b", escArrival(std::chrono::milliseconds(100)));
  day.run();
  EXPECT_TRUE(day.platform.scriptDone());
  EXPECT_EQ(day.platform.subjects, std::vector<std::string>{"Войско"});
  EXPECT_TRUE(day.platform.announcements.empty());
}

TEST(SaidToTheHost, InTheChosenLanguage) {
  // Declared before the Day, so English is in force for the Day's whole life.
  const LanguageChoice english(*languageOfCode(languages(), "en"));
  Day day(kMarket);
  day.type("q7\r");
  day.type("y", std::chrono::milliseconds(10));
  day.run();
  // The second sum builds on the first: 930 plus one potato at 10 gives 940.
  EXPECT_EQ(saidIn(day), (std::vector<std::string>{"Bought: Potatoes 7, in the treasury 930",
                                                   "Sold: Potatoes 1, in the treasury 940"}));
}

TEST(ToldWaits, TheGameKeysThenANumberLineThenTheGameKeysAgain) {
  Day day(kMarket);
  day.type("q7\r");
  day.run();
  const std::vector<KeyWait>& waits = day.platform.waits;
  // Three keys give three waits, but not one each: "7" and Enter belong to the same number line,
  // and the last wait comes after it. The size is asserted because the entries are indexed below.
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[0].kind, KeyWait::Kind::KeyFromSet);
  // The braces build a two-character string that keeps its leading NUL; the same key as a plain
  // literal would be empty.
  for (const std::string& key : std::vector<std::string>{"q", "Q", "k", "K", "6", "\x1b", {'\0', ';'}}) {
    EXPECT_NE(std::find(waits[0].keys.begin(), waits[0].keys.end(), key), waits[0].keys.end()) << key;
  }
  for (const std::string& key : std::vector<std::string>{"7", "0", "\r", " "}) {
    EXPECT_EQ(std::find(waits[0].keys.begin(), waits[0].keys.end(), key), waits[0].keys.end()) << key;
  }
  // A number line is told with an empty key set, as the kind alone describes it.
  EXPECT_EQ(waits[1], (KeyWait{KeyWait::Kind::NumberLine, {}}));
  EXPECT_EQ(waits[2], waits[0]);
}

TEST(ToldWaits, AMessageWaitsForEscAlone) {
  Day day(with(kMarket, {{&E::armyOnCampaign, 1}}));
  day.type("5");
  day.type("\x1b", escArrival(std::chrono::milliseconds(100)));
  day.run();
  ASSERT_EQ(day.platform.waits.size(), 3u);
  // The whole KeyWait is compared, so a further key offered beside Esc would fail.
  EXPECT_EQ(day.platform.waits[1], (KeyWait{KeyWait::Kind::KeyFromSet, {"\x1b"}}));
  EXPECT_EQ(day.platform.waits[2], day.platform.waits[0]);
}

}  // namespace
