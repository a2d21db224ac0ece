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
constexpr Colour kReminderColour = Colour::LightRed;

// The message box's subject and its first line.
constexpr int kSubjectRow = 12;
constexpr int kSubjectColumn = 47;
constexpr int kFirstLineRow = 14;
constexpr int kLineColumn = 30;

// The rows with words are the catalog's; the rows of box drawing alone are
// the same in every language.
constexpr std::array<std::string_view, 23> kFrameRows = {
    "╔══════════════════════════╦═══════════╤═══════════╤══════╤═════════╤══════════╗"_cp,
    "║ Год     Неделя    День   ║   РЫНОК   │ В продаже │ Цена │ Купить  │ Продать  ║"_tx,
    "╠══════════════════════════╬═══════════╪═══════════╪══════╪═════════╪══════════╣"_cp,
    "║              соток земли ║ Картофель │           │      │ Q,W,E   │ R,T,Y    ║"_tx,
    "║              соток своб. ║ Зерно     │           │      │ A,S,D   │ F,G,H    ║"_tx,
    "║              картоф.пос. ║ Земля     │           │      │ Z,X,C   │ V,B,N    ║"_tx,
    "║               зерна пос. ║ Рабы      │           │      │ U,M,I   │ O,L,P    ║"_tx,
    "║                    рабов ║ Наемники  │           │      │ J, ,K   │          ║"_tx,
    "║                  жителей ╟───────────┴───────────┴─┬────┴───────┬─┴──────────╢"_tx,
    "║                   воинов ║ Q,R - Конкретное кол-во │ W,T - по 10│ E,Y - по 1 ║"_tx,
    "║                картофеля ╠═════════════════════════╧════════════╧════════════╣"_tx,
    "║                    зерна ║ Тема сообщения :                                  ║"_tx,
    "║                    монет ╠═══════════════════════════════════════════════════╣"_tx,
    "╠═════════╦════════════════╣                                                   ║"_cp,
    "║ КЛАВИШИ ║ Налог =        ║                                                   ║"_tx,
    "╠═════════╝ 6 - Налоги     ║                                                   ║"_tx,
    "║ 1 - Посадить картофель   ║                                                   ║"_tx,
    "║ 2 - Посадить зерно       ║                                                   ║"_tx,
    "║ 3 - Уволить воина        ╠═══════════════════════════════════════════════════╣"_tx,
    "║ 4 - Уволить неск. воинов ║ F1 - Велморопедия                                 ║"_tx,
    "║ 5 - Устроить поход       ╠═══════════════════════════════════════════════════╣"_tx,
    "║ Esc - Выход в МЕНЮ игры  ║                                                   ║"_tx,
    "╚══════════════════════════╩═══════════════════════════════════════════════════╝"_cp,
};

// Every row must fill the screen's width exactly, or the next row's line end
// would land elsewhere.
constexpr bool allRowsFullWidth() {
  for (const std::string_view row : kFrameRows) {
    if (row.size() != kColumns) {
      return false;
    }
  }
  return true;
}
static_assert(allRowsFullWidth());

constexpr std::string_view kReminder = "Содержание одного человека стоит 50 монет в год!"_tx;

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
    printText(con, translated(text), PrintEnding::LineEnd);
  }
  setColour(con, kReminderColour);
  placeCursor(con, 22, 30);
  printText(con, translated(kReminder), PrintEnding::LineEnd);
}

void drawLiveFields(Console& con, const Estate& estate) {
  setColour(con, Colour::Yellow);
  placeCursor(con, 15, 20);
  printNumber(con, taxPercentage(estate), PrintEnding::NoEnd);
  printText(con, "%  "_cp, PrintEnding::LineEnd);
  for (const LiveField& field : kLiveFields) {
    setColour(con, field.colour);
    placeCursor(con, field.row, field.column);
    printNumber(con, field.value(estate), PrintEnding::LineEnd);
  }
}

void drawMessageBox(Console& con, std::string_view subject, std::span<const MessageLine> lines) {
  placeCursor(con, kSubjectRow, kSubjectColumn);
  printText(con, translated(subject), PrintEnding::LineEnd);
  int row = kFirstLineRow;
  for (const MessageLine& line : lines) {
    placeCursor(con, row++, kLineColumn);
    printText(con, translated(line.before), PrintEnding::NoEnd);
    if (line.number) {
      printNumber(con, *line.number, PrintEnding::NoEnd);
    }
    printText(con, translated(line.after), PrintEnding::LineEnd);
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
  return inputNumber(con, translated("Сколько"_tx), QuestionMark::Added);
}

void errorTone(Console& con) { playTone(con, 500, 0.1f); }
