// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/dialogs.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/line_input.h"
#include "estate/saved_game.h"
#include "texts/texts.h"

namespace {

constexpr std::size_t kNameLength = 8;

// Clears the screen, shows the heading and the instruction, and asks for the
// name at row 13.
std::string askName(Console& con, std::string_view heading, std::string_view instruction,
                    std::string_view prompt) {
  clearScreen(con);
  setColour(con, Colour::LightGreen);
  placeCursor(con, 3, 33);
  printText(con, heading, PrintEnding::LineEnd);
  setColour(con, Colour::LightRed);
  placeCursor(con, 12, 1);
  printText(con, instruction, PrintEnding::LineEnd);
  placeCursor(con, 13, 1);
  return inputText(con, prompt, QuestionMark::Omitted);
}

// The typed name cut to eight characters, with the extension.
std::string savedGameName(const std::string& typed) { return typed.substr(0, kNameLength) + ".sav"; }

}  // namespace

NextScreen runSaveDialog(Console& con, const Estate& estate) {
  const std::string name = askName(con,
                                   // TRANSLATORS: Save dialog, row 3 from column 33: its heading. Already
                                   // English: stays as it is. room: 48
                                   TX("   SAVE GAME:   "),
                                   // TRANSLATORS: Save dialog, row 12 from column 1.
                                   // room: 80
                                   TX("Введите имя файла (не указывая расширение)."),
                                   // TRANSLATORS: Save dialog, row 13 from column 1: the prompt of the name,
                                   // which is typed after it on the same row (8 characters of it count).
                                   // room: 72
                                   TX("В него будет сохранена игра : "));
  if (!name.empty()) {
    writeSavedGame(con, estate, savedGameName(name));
  }
  return NextScreen::MainMenu;
}

NextScreen runLoadDialog(Console& con, Estate& estate) {
  const std::string name = askName(con,
                                   // TRANSLATORS: Load dialog, row 3 from column 33: its heading. Already
                                   // English: stays as it is. room: 48
                                   TX("   LOAD GAME:   "),
                                   // TRANSLATORS: Load dialog, row 12 from column 1.
                                   // room: 80
                                   TX("Введите имя сохраненной игры (не указывая расширение)"),
                                   // TRANSLATORS: Load dialog, row 13 from column 1: the prompt of the name,
                                   // which is typed after it on the same row (8 characters of it count).
                                   // room: 72
                                   TX("для загрузки : "));
  if (name.empty()) {
    return NextScreen::MainMenu;
  }
  // Kept as is: a name that finds no file ends the program with the fatal
  // report, the one way the game reports a file it cannot read; the dialog
  // has no second try.
  readSavedGame(con, estate, savedGameName(name));
  return NextScreen::DayTickFull;
}
