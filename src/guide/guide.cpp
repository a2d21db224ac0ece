// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide/guide.h"

#include <string>

#include "console/console.h"
#include "console/cp866.h"
#include "console/keyboard.h"

namespace {

constexpr Colour kTitleColour = Colour::Yellow;
constexpr Colour kMenuColour = Colour::LightGreen;
constexpr Colour kKeyLabelColour = Colour::LightRed;
constexpr Colour kBodyColour = Colour::Green;

constexpr int kMenuTopRow = 5;
constexpr int kKeyLabelColumn = 6;
constexpr int kBodyTopRow = 3;

constexpr std::array<std::string_view, 2> kSlavesBody = {
    "     Рабы нужны для выращивания картофеля и зерна. Размножаются рабы раз в"_cp,
    "неделю (только если их не менее 51-го)."_cp,
};
constexpr std::array<std::string_view, 3> kInhabitantsBody = {
    "     Жители - это свободные люди. ЗА СВОЮ СВОБОДУ ПЛАТЯТ НАЛОГ (если он есть)."_cp,
    "Жители нужны для выращивания картофеля и зерна. Размножаются раз в неделю"_cp,
    "(только если их не менее 51-го). Также их размножение зависит от налога."_cp,
};
// Kept as is: "найденых", the guide's own spelling; its texts are fixed byte
// for byte.
constexpr std::array<std::string_view, 2> kArmyBody = {
    "     Воины берут в плен рабов и находят сокровища. (От количества воинов"_cp,
    "зависит количество захваченных в плен рабов и найденых монет)."_cp,
};
constexpr std::array<std::string_view, 2> kCropsBody = {
    "     Картофель и зерно выращиваются рабами и жителями на Ваших землях"_cp,
    "для продажи."_cp,
};
constexpr std::array<std::string_view, 1> kLandBody = {
    "     На землях рабы и жители выращивают картофель и зерно."_cp,
};
// Kept as is: "присоединится", the guide's own spelling; its texts are fixed
// byte for byte.
constexpr std::array<std::string_view, 4> kTaxBody = {
    "     Раз в 4 недели жители платят налог. От процента налога зависит размножение"_cp,
    "жителей и их отношение к Вам. Так при полном отсутствии налога (т.е. 0%)"_cp,
    "некоторая часть жителей вполне может присоединится к Вашему войску в качестве"_cp,
    "добровольцев. А при максимальном налоге (т.е. 100%) может произойти бунт."_cp,
};

}  // namespace

const std::array<GuideTopic, 6> kGuideTopics = {{
    {scan::kF1, "        . Рабы"_cp, "Рабы"_cp, 39, kSlavesBody},
    {scan::kF2, "        . Жители"_cp, "Жители"_cp, 38, kInhabitantsBody},
    {scan::kF3, "        . Войско"_cp, "Войско"_cp, 38, kArmyBody},
    {scan::kF4, "        . Картофель. Зерно"_cp, "Картофель. Зерно"_cp, 33, kCropsBody},
    {scan::kF5, "        . Земля"_cp, "Земля"_cp, 38, kLandBody},
    {scan::kF6, "        . Налог"_cp, "Налог"_cp, 38, kTaxBody},
}};

void drawGuideMenu(Console& con) {
  clearScreen(con);
  setColour(con, kTitleColour);
  placeCursor(con, 1, 31);
  printText(con, "Энциклопедия  Velmor"_cp, PrintEnding::LineEnd);

  setColour(con, kMenuColour);
  placeCursor(con, kMenuTopRow, 1);
  for (const GuideTopic& topic : kGuideTopics) {
    printText(con, topic.menuLine, PrintEnding::LineEnd);
  }

  setColour(con, kKeyLabelColour);
  for (int k = 1; k <= static_cast<int>(kGuideTopics.size()); ++k) {
    placeCursor(con, kMenuTopRow - 1 + k, kKeyLabelColumn);
    printText(con, "F" + std::to_string(k), PrintEnding::LineEnd);
  }
}

const GuideTopic* topicOfKey(std::string_view key) {
  // Only the second character counts, whatever the first one is.
  if (key.size() < 2) {
    return nullptr;
  }
  for (const GuideTopic& topic : kGuideTopics) {
    if (key[1] == topic.keyCode) {
      return &topic;
    }
  }
  return nullptr;
}

const GuideTopic* readGuideMenuKey(Console& con) {
  for (;;) {
    const std::string key = nextKey(con);
    if (const GuideTopic* topic = topicOfKey(key)) {
      return topic;
    }
    if (key == kEscKey) {
      return nullptr;
    }
  }
}

void showGuideTopic(Console& con, const GuideTopic& topic) {
  clearScreen(con);
  setColour(con, kTitleColour);
  placeCursor(con, 1, topic.titleColumn);
  printText(con, topic.title, PrintEnding::LineEnd);

  setColour(con, kBodyColour);
  placeCursor(con, kBodyTopRow, 1);
  for (const std::string_view line : topic.body) {
    printText(con, line, PrintEnding::LineEnd);
  }

  nextKey(con);
}

void runGuide(Console& con) {
  for (;;) {
    drawGuideMenu(con);
    const GuideTopic* topic = readGuideMenuKey(con);
    if (topic == nullptr) {
      return;
    }
    showGuideTopic(con, *topic);
  }
}
