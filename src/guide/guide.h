// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guide LEXIK: a menu of six topics picked with F1 to F6, one page per
// topic, any key back to the menu, and Esc on the menu to leave.
#include <array>
#include <string_view>

struct Console;

// The guide's name in its fatal error report.
inline constexpr std::string_view kGuideModuleName = "LEXIK";
// The command through which the game starts the guide on F1.
inline constexpr std::string_view kGuideCommand = "LEXIK.exe";

// One topic page and its line on the menu. The texts are the source texts,
// shown in the chosen language.
struct GuideTopic {
  char keyCode;            // the second character of the F-key's key text
  std::string_view title;  // on the page and, after the F-key's label, on the menu
  std::string_view body;   // lines parted by line breaks
};

// In menu order, F1 to F6.
extern const std::array<GuideTopic, 6> kGuideTopics;

// The menu screen, drawn at start and after every topic page.
void drawGuideMenu(Console& con);
// The topic a key text picks on the menu; none for every other key.
const GuideTopic* topicOfKey(std::string_view key);
// The menu's key loop: the topic picked, or none when Esc was pressed. Other
// keys are used up and change nothing.
const GuideTopic* readGuideMenuKey(Console& con);
// The topic page: drawn, then left by the next key, whichever it is.
void showGuideTopic(Console& con, const GuideTopic& topic);

// The whole guide, from its first menu to Esc on the menu.
void runGuide(Console& con);
