// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide/guide.h"

#include <string>

#include "console/catalog.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/telling.h"
#include "texts/texts.h"

namespace {

// Shows a menu of topics and one page for the topic picked, in a loop that ends when the menu
// reader returns null. The topic table drives everything: its order gives the menu rows, its key
// codes are matched against the key read, and its texts fill the page. A pick travels as a pointer
// into that table, so nothing is copied. Each screen clears the display before it draws, which is
// why the loop redraws the menu after a page.
constexpr Colour kTitleColour = Colour::Yellow;
constexpr Colour kMenuColour = Colour::LightGreen;
constexpr Colour kKeyLabelColour = Colour::LightRed;
constexpr Colour kBodyColour = Colour::Green;

// The topic lines and the F-key labels are drawn in separate passes that both start from this row,
// which keeps them aligned.
constexpr int kMenuTopRow = 5;
constexpr int kKeyLabelColumn = 6;
constexpr int kBodyTopRow = 3;

// Each menu line is this, then the topic's title; the F-key's label is printed
// over its blanks.
constexpr std::string_view kMenuLineIndent = "        . ";

// TRANSLATORS: Guide, menu, row 1, centred: the guide's title.
// room: 80
constexpr std::string_view kMenuTitle = TX("Энциклопедия  Velmor");

// A title stands in the middle of row 1, a title of odd length one column
// nearer the left: the Russian titles' columns 31, 33, 38 and 39.
int centredColumn(std::string_view title) { return 41 - (static_cast<int>(title.size()) + 1) / 2; }

}  // namespace

// Kept as is: "найденых" and "присоединится", the guide's own spelling; its
// texts are fixed byte for byte.
const std::array<GuideTopic, 6> kGuideTopics = {{
    // TRANSLATORS: Guide, menu, row 5 from column 11 after "F1 . ", and the page's title on
    // row 1, centred.
    // room: 70
    {scan::kF1, TX_IN("guide topic", "Рабы"),
     // TRANSLATORS: Guide, page of F1 from row 3, column 1.
     // room: 79 x 21
     TX("     Рабы нужны для выращивания картофеля и зерна. Размножаются рабы раз в\n"
        "неделю (только если их не менее 51-го).")},
    // TRANSLATORS: Guide, menu, row 6 from column 11 after "F2 . ", and the page's title on
    // row 1, centred.
    // room: 70
    {scan::kF2, TX_IN("guide topic", "Жители"),
     // TRANSLATORS: Guide, page of F2 from row 3, column 1.
     // room: 79 x 21
     TX("     Жители - это свободные люди. ЗА СВОЮ СВОБОДУ ПЛАТЯТ НАЛОГ (если он есть).\n"
        "Жители нужны для выращивания картофеля и зерна. Размножаются раз в неделю\n"
        "(только если их не менее 51-го). Также их размножение зависит от налога.")},
    // TRANSLATORS: Guide, menu, row 7 from column 11 after "F3 . ", and the page's title on
    // row 1, centred.
    // room: 70
    {scan::kF3, TX_IN("guide topic", "Войско"),
     // TRANSLATORS: Guide, page of F3 from row 3, column 1.
     // room: 79 x 21
     TX("     Воины берут в плен рабов и находят сокровища. (От количества воинов\n"
        "зависит количество захваченных в плен рабов и найденых монет).")},
    // TRANSLATORS: Guide, menu, row 8 from column 11 after "F4 . ", and the page's title on
    // row 1, centred.
    // room: 70
    {scan::kF4, TX("Картофель. Зерно"),
     // TRANSLATORS: Guide, page of F4 from row 3, column 1.
     // room: 79 x 21
     TX("     Картофель и зерно выращиваются рабами и жителями на Ваших землях\n"
        "для продажи.")},
    {scan::kF5,
     // TRANSLATORS: Guide, menu, row 9 from column 11 after "F5 . ", and the page's title on
     // row 1, centred.
     // room: 70
     TX_IN("guide topic", "Земля"),
     // TRANSLATORS: Guide, page of F5 from row 3, column 1. The English edition explains the
     // sotka here, the one unit without an English name.
     // room: 79 x 21
     TX("     На землях рабы и жители выращивают картофель и зерно.")},
    // TRANSLATORS: Guide, menu, row 10 from column 11 after "F6 . ", and the page's title on
    // row 1, centred.
    // room: 70
    {scan::kF6, TX("Налог"),
     // TRANSLATORS: Guide, page of F6 from row 3, column 1.
     // room: 79 x 21
     TX("     Раз в 4 недели жители платят налог. От процента налога зависит размножение\n"
        "жителей и их отношение к Вам. Так при полном отсутствии налога (т.е. 0%)\n"
        "некоторая часть жителей вполне может присоединится к Вашему войску в качестве\n"
        "добровольцев. А при максимальном налоге (т.е. 100%) может произойти бунт.")},
}};

void drawGuideMenu(Console& con) {
  clearScreen(con);
  setColour(con, kTitleColour);
  const std::string_view title = translated(kMenuTitle);
  // The translated title is measured, not the source text, so the centring follows the chosen
  // language. Twenty characters give column 41 - 21 / 2 = 31.
  placeCursor(con, 1, centredColumn(title));
  printText(con, title, PrintEnding::LineEnd);

  setColour(con, kMenuColour);
  placeCursor(con, kMenuTopRow, 1);
  for (const GuideTopic& topic : kGuideTopics) {
    printText(con, std::string(kMenuLineIndent) + std::string(translated(topic.title)), PrintEnding::LineEnd);
  }

  // The labels come after the lines, since a line's leading blanks would wipe them out. A label
  // such as F1 fills columns 6 and 7, inside the eight blanks before the dot.
  setColour(con, kKeyLabelColour);
  for (int k = 1; k <= static_cast<int>(kGuideTopics.size()); ++k) {
    // Label k belongs to topic k - 1 of the table: k = 1 lands on row 5 and k = 6 on row 10.
    placeCursor(con, kMenuTopRow - 1 + k, kKeyLabelColumn);
    printText(con, "F" + std::to_string(k), PrintEnding::LineEnd);
  }
}

const GuideTopic* topicOfKey(std::string_view key) {
  // Only the second character counts, whatever the first one is.
  if (key.size() < 2) {
    // An empty or one-character key has no second character to read, so this test must stay ahead
    // of key[1].
    return nullptr;
  }
  for (const GuideTopic& topic : kGuideTopics) {
    if (key[1] == topic.keyCode) {
      return &topic;
    }
  }
  return nullptr;
}

// The topics' keys and Esc.
KeyWait menuKeys() {
  KeyWait wait{KeyWait::Kind::KeyFromSet, {}};
  for (const GuideTopic& topic : kGuideTopics) {
    wait.keys.push_back(extendedKey(topic.keyCode));
  }
  wait.keys.emplace_back(kEscKey);
  return wait;
}

const GuideTopic* readGuideMenuKey(Console& con) {
  static const KeyWait kKeys = menuKeys();
  const Awaiting awaiting{con, kKeys};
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
  const std::string_view title = translated(topic.title);
  placeCursor(con, 1, centredColumn(title));
  printText(con, title, PrintEnding::LineEnd);

  setColour(con, kBodyColour);
  placeCursor(con, kBodyTopRow, 1);
  // The cursor is placed once and each printed line moves it down, so a body of four lines fills
  // rows 3 to 6.
  for (const std::string_view line : textLines(translated(topic.body))) {
    printText(con, line, PrintEnding::LineEnd);
  }

  // The key is dropped unread, so Esc on a page leads back to the menu and a second Esc is needed
  // to leave the guide.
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
