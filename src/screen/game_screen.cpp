// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/game_screen.h"

#include <array>

#include "console/catalog.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/telling.h"
#include "console/tone.h"
#include "estate/estate.h"
#include "texts/texts.h"

namespace {

constexpr Colour kFrameColour = Colour::Green;
// drawFrame ends in this colour, and a caller that prints next without setting its own, as the
// death screen does, gets light red text.
constexpr Colour kReminderColour = Colour::LightRed;

// The message box's subject and its first line.
constexpr int kSubjectRow = 12;
// The frame's label in row 12 fills columns 30 to 45; one blank follows it, and the subject starts
// at 47.
constexpr int kSubjectColumn = 47;
// Row 13 is a rule and row 19 the next one, so a message has rows 14 to 18: five lines at most
// before it overwrites the frame.
constexpr int kFirstLineRow = 14;
// The borders stand in columns 28 and 80. A line that starts at 30 has 50 columns, its number
// included, before it reaches the right one.
constexpr int kLineColumn = 30;

// The rows with words are the catalog's; the rows of box drawing alone are
// the same in every language.
constexpr std::array<std::string_view, 23> kFrameRows = {
    "╔══════════════════════════╦═══════════╤═══════════╤══════╤═════════╤══════════╗"_cp,
    // TRANSLATORS: Game screen, frame row 2: the calendar's captions, the market's heading.
    // width: 80
    TX("║ Год     Неделя    День   ║   РЫНОК   │ В продаже │ Цена │ Купить  │ Продать  ║"),
    "╠══════════════════════════╬═══════════╪═══════════╪══════╪═════════╪══════════╣"_cp,
    // TRANSLATORS: Game screen, frame row 4: land held; potatoes in the market.
    // width: 80
    TX("║              соток земли ║ Картофель │           │      │ Q,W,E   │ R,T,Y    ║"),
    // TRANSLATORS: Game screen, frame row 5: free land; grain in the market.
    // width: 80
    TX("║              соток своб. ║ Зерно     │           │      │ A,S,D   │ F,G,H    ║"),
    // TRANSLATORS: Game screen, frame row 6: land under potatoes; land in the market.
    // width: 80
    TX("║              картоф.пос. ║ Земля     │           │      │ Z,X,C   │ V,B,N    ║"),
    // TRANSLATORS: Game screen, frame row 7: land under grain; slaves in the market.
    // width: 80
    TX("║               зерна пос. ║ Рабы      │           │      │ U,M,I   │ O,L,P    ║"),
    // TRANSLATORS: Game screen, frame row 8: slaves; mercenaries in the market.
    // width: 80
    TX("║                    рабов ║ Наемники  │           │      │ J, ,K   │          ║"),
    // TRANSLATORS: Game screen, frame row 9: villagers.
    // width: 80
    TX("║                  жителей ╟───────────┴───────────┴─┬────┴───────┬─┴──────────╢"),
    // TRANSLATORS: Game screen, frame row 10: warriors; the legend of the market's keys.
    // width: 80
    TX("║                   воинов ║ Q,R - Конкретное кол-во │ W,T - по 10│ E,Y - по 1 ║"),
    // TRANSLATORS: Game screen, frame row 11: potatoes in store.
    // width: 80
    TX("║                картофеля ╠═════════════════════════╧════════════╧════════════╣"),
    // TRANSLATORS: Game screen, frame row 12: grain in store; the caption of a message's subject.
    // width: 80
    TX("║                    зерна ║ Тема сообщения :                                  ║"),
    // TRANSLATORS: Game screen, frame row 13: coins.
    // width: 80
    TX("║                    монет ╠═══════════════════════════════════════════════════╣"),
    "╠═════════╦════════════════╣                                                   ║"_cp,
    // TRANSLATORS: Game screen, frame row 15: the tax rate's caption (its number from column 20).
    // width: 80
    TX("║ КЛАВИШИ ║ Налог =        ║                                                   ║"),
    // TRANSLATORS: Game screen, frame row 16: the tax key.
    // width: 80
    TX("╠═════════╝ 6 - Налоги     ║                                                   ║"),
    // TRANSLATORS: Game screen, frame row 17: the key that plants potatoes.
    // width: 80
    TX("║ 1 - Посадить картофель   ║                                                   ║"),
    // TRANSLATORS: Game screen, frame row 18: the key that plants grain.
    // width: 80
    TX("║ 2 - Посадить зерно       ║                                                   ║"),
    // TRANSLATORS: Game screen, frame row 19: the key that dismisses one warrior.
    // width: 80
    TX("║ 3 - Уволить воина        ╠═══════════════════════════════════════════════════╣"),
    // TRANSLATORS: Game screen, frame row 20: the key that dismisses warriors; the guide's key.
    // width: 80
    TX("║ 4 - Уволить неск. воинов ║ F1 - Велморопедия                                 ║"),
    // TRANSLATORS: Game screen, frame row 21: the campaign key.
    // width: 80
    TX("║ 5 - Устроить поход       ╠═══════════════════════════════════════════════════╣"),
    // TRANSLATORS: Game screen, frame row 22: the key back to the main menu.
    // width: 80
    TX("║ Esc - Выход в МЕНЮ игры  ║                                                   ║"),
    "╚══════════════════════════╩═══════════════════════════════════════════════════╝"_cp,
};

// Every row must fill the screen's width exactly, or the next row's line end
// would land elsewhere.
constexpr bool allRowsFullWidth() {
  // The size counts bytes, which equals columns because CP866 stores each character in one byte.
  for (const std::string_view row : kFrameRows) {
    if (row.size() != kColumns) {
      return false;
    }
  }
  return true;
}
// A row of the wrong length stops the build. The check reads the source texts; a translated row
// has to keep the same width for the same reason.
static_assert(allRowsFullWidth());

// TRANSLATORS: Game screen, row 22 from column 30, in light red over the frame: the
// reminder of the yearly upkeep.
// room: 50
constexpr std::string_view kReminder = TX("Содержание одного человека стоит 50 монет в год!");

// One number on the frame: where it is printed and how it is read. The reader is a plain function
// pointer, which a lambda without captures converts to, so the table can be constexpr and can also
// hold computed values such as freeLand.
struct LiveField {
  int row;
  int column;
  Colour colour;
  float (*value)(const Estate&);
};

// Fields 2 to 24, in drawing order; the tax field before them has its own
// print form. Setting a field's colour again when it is already set changes
// nothing, so each field names its own.
constexpr std::array<LiveField, 23> kLiveFields = {{
    {2, 6, Colour::Yellow, [](const Estate& e) { return e.year; }},
    {2, 17, Colour::Yellow, [](const Estate& e) { return e.week; }},
    {2, 25, Colour::Yellow, [](const Estate& e) { return e.day; }},
    {4, 2, Colour::LightGreen, [](const Estate& e) { return e.land; }},
    {5, 2, Colour::LightGreen, [](const Estate& e) { return freeLand(e); }},
    {6, 2, Colour::LightGreen, [](const Estate& e) { return e.potatoesPlanted; }},
    {7, 2, Colour::LightGreen, [](const Estate& e) { return e.grainPlanted; }},
    {8, 2, Colour::Red, [](const Estate& e) { return e.slaves; }},
    {9, 2, Colour::Red, [](const Estate& e) { return e.inhabitants; }},
    {10, 2, Colour::Red, [](const Estate& e) { return e.warriors; }},
    {11, 2, Colour::Cyan, [](const Estate& e) { return e.potatoes; }},
    {12, 2, Colour::Cyan, [](const Estate& e) { return e.grain; }},
    {13, 2, Colour::Yellow, [](const Estate& e) { return e.coins; }},
    {4, 41, Colour::Yellow, [](const Estate& e) { return e.stockPotatoes; }},
    {5, 41, Colour::Yellow, [](const Estate& e) { return e.stockGrain; }},
    {6, 41, Colour::Yellow, [](const Estate& e) { return e.stockLand; }},
    {7, 41, Colour::Yellow, [](const Estate& e) { return e.stockSlaves; }},
    {8, 41, Colour::Yellow, [](const Estate& e) { return e.stockMercenaries; }},
    {4, 53, Colour::Yellow, [](const Estate& e) { return e.pricePotatoes; }},
    {5, 53, Colour::Yellow, [](const Estate& e) { return e.priceGrain; }},
    {6, 53, Colour::Yellow, [](const Estate& e) { return e.priceLand; }},
    {7, 53, Colour::Yellow, [](const Estate& e) { return e.priceSlaves; }},
    {8, 53, Colour::Yellow, [](const Estate& e) { return e.priceMercenaries; }},
}};

}  // namespace

void drawFrame(Console& con) {
  setColour(con, kFrameColour);
  int row = 1;
  for (const std::string_view text : kFrameRows) {
    placeCursor(con, row++, 1);
    printText(con, text, PrintEnding::LineEnd);
  }
  setColour(con, kReminderColour);
  placeCursor(con, 22, 30);
  printText(con, kReminder, PrintEnding::LineEnd);
}

void drawLiveFields(Console& con, const Estate& estate) {
  setColour(con, Colour::Yellow);
  // Column 20 is the first one after the equals sign of the tax label in row 15.
  placeCursor(con, 15, 20);
  printNumber(con, taxPercentage(estate), PrintEnding::NoEnd);
  // The two blanks after the sign cover the end of an earlier percentage that was up to two
  // characters longer.
  printText(con, "%  "_cp, PrintEnding::LineEnd);
  for (const LiveField& field : kLiveFields) {
    setColour(con, field.colour);
    placeCursor(con, field.row, field.column);
    printNumber(con, field.value(estate), PrintEnding::LineEnd);
  }
}

void drawMessageBox(Console& con, std::string_view subject, std::span<const MessageLine> lines) {
  placeCursor(con, kSubjectRow, kSubjectColumn);
  printText(con, subject, PrintEnding::LineEnd);
  int row = kFirstLineRow;
  for (const MessageLine& line : lines) {
    placeCursor(con, row++, kLineColumn);
    printText(con, line.before, PrintEnding::NoEnd);
    if (line.number) {
      printNumber(con, *line.number, PrintEnding::NoEnd);
      // The text after a count takes the count's form in the chosen language.
      printText(con, translatedFor(line.after, *line.number), PrintEnding::LineEnd);
    } else {
      printText(con, line.after, PrintEnding::LineEnd);
    }
  }
}

void showEstateMessage(Console& con, std::string_view subject, const std::vector<MessageLine>& lines) {
  static constexpr std::array<std::string_view, 1> kClosingKeys = {kEscKey};
  const Awaiting awaiting{con, keyFromSet(kClosingKeys)};
  setColour(con, kMessageColour);
  for (;;) {
    drawMessageBox(con, subject, lines);
    if (nextKey(con) == kEscKey) {
      return;
    }
  }
}

float askQuantity(Console& con, std::string_view subject) {
  setColour(con, kMessageColour);
  drawMessageBox(con, subject, {});
  placeCursor(con, kFirstLineRow, kLineColumn);
  // TRANSLATORS: Game screen, row 14 from column 30: the prompt of every amount, which the
  // line input follows with "? " and the typed number.
  // room: 34
  return inputNumber(con, TX("Сколько"), QuestionMark::Added);
}

void errorTone(Console& con) { playTone(con, 500, 0.1f); }
