// SPDX-License-Identifier: GPL-3.0-or-later
// A short tour of the console on the real terminal, for trying a terminal by
// hand and for the end-to-end tests: box drawing and Cyrillic in several
// colours, a scroll of the text window, child programs on the same terminal,
// one line of input, and the fatal error report on F.
#include <filesystem>
#include <string>

#include "console/child.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/error.h"
#include "console/keyboard.h"
#include "console/line_input.h"
#include "console/terminal/program_main.h"
#include "console/terminal/system.h"
#include "console/terminal/terminal.h"
#include "guide/guide.h"

namespace {

void drawBox(Console& con) {
  setColour(con, 15);
  placeCursor(con, 4, 1);
  printText(con, "╔════════════════════╗"_cp, PrintEnding::NoEnd);
  placeCursor(con, 5, 1);
  printText(con, "║"_cp, PrintEnding::NoEnd);
  placeCursor(con, 5, 22);
  printText(con, "║"_cp, PrintEnding::NoEnd);
  placeCursor(con, 6, 1);
  printText(con, "╚════════════════════╝"_cp, PrintEnding::NoEnd);

  setColour(con, 14);
  placeCursor(con, 5, 3);
  printText(con, "Налоги"_cp, PrintEnding::NoEnd);
  setColour(con, 12);
  placeCursor(con, 5, 11);
  printText(con, "Бунт"_cp, PrintEnding::NoEnd);
  setColour(con, 2);
  placeCursor(con, 5, 16);
  printText(con, "Зерно"_cp, PrintEnding::NoEnd);
  setColour(con, 12 + 16);
  placeCursor(con, 7, 3);
  printText(con, "Мигает"_cp, PrintEnding::NoEnd);
}

// Four lines from row 22: the last two scroll rows 1 to 24 up by two.
void scrollLines(Console& con) {
  setColour(con, 7);
  placeCursor(con, 22, 1);
  printText(con, "Строка 1"_cp, PrintEnding::LineEnd);
  printText(con, "Строка 2"_cp, PrintEnding::LineEnd);
  printText(con, "Строка 3"_cp, PrintEnding::LineEnd);
  printText(con, "Строка 4"_cp, PrintEnding::LineEnd);
}

// Runs a command from row 8 and says where it left the cursor.
void runCommand(Console& con, std::string_view command) {
  setColour(con, 7);
  placeCursor(con, 8, 1);
  runChild(con, command);
  const int row = con.row;
  const int column = con.column;
  setColour(con, 11);
  printText(con, "Курсор после команды:"_cp, PrintEnding::NoEnd);
  printNumber(con, static_cast<float>(row), PrintEnding::NoEnd);
  printNumber(con, static_cast<float>(column), PrintEnding::LineEnd);
}

void tour(Console& con) {
  setColour(con, 7);
  clearScreen(con);
  drawBox(con);
  scrollLines(con);
  setColour(con, 10);
  placeCursor(con, 18, 1);
  printText(con, "F - ошибка, C - команда, G - справка, Enter - строка"_cp, PrintEnding::NoEnd);

  for (;;) {
    const std::string key = nextKey(con);
    if (key == "f" || key == "F") {
      raiseError(kIllegalFunctionCall);
    } else if (key == "c" || key == "C") {
      // The child waits for Enter, so its view of the terminal can be read.
      runCommand(con, "stty -a; read answer");
    } else if (key == "g" || key == "G") {
      runCommand(con, kGuideCommand);
    } else if (key == kEnterKey) {
      break;
    }
  }

  setColour(con, 7);
  placeCursor(con, 21, 1);
  const std::string line = inputText(con, "Строка: "_cp, QuestionMark::Omitted);
  setColour(con, 10);
  printText(con, "Вы ввели: "_cp, PrintEnding::NoEnd);
  printText(con, line, PrintEnding::LineEnd);
}

}  // namespace

int main(int /*argc*/, char** argv) {
  const char* argv0 = argv[0];
  return runOnTerminal("DEMO", [argv0](Console& con, RealTerminal& terminal) {
    const auto self = executablePath(argv0);
    if (!self) {
      raiseError(kPathNotFound);
    }
    terminal.registerProgram(std::string(kGuideCommand),
                             (self->parent_path() / VELMOR_GUIDE_FILE_NAME).string());
    tour(con);
  });
}
