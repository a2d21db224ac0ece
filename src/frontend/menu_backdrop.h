// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MenuBackdrop: the red frame, the blue VELMOR banner, the green numeral 2
// and "МЕНЮ". The main menu draws it whole; the title builds it piece by piece.
#include <array>
#include <string>
#include <string_view>

struct Console;

inline constexpr int kBannerLetterWidth = 10;
inline constexpr int kBannerLetterHeight = 6;
inline constexpr int kBannerGap = 2;

// V, E, L, M, O, R, each as its six rows of ten code page 866 characters.
extern const std::array<std::array<std::string_view, kBannerLetterHeight>, 6> kBannerLetters;
// The digit 2, rows 8 to 15 of the screen, sixteen characters each.
extern const std::array<std::string_view, 8> kNumeralLines;

// Row `row` (0 to 5) of the banner: the letters side by side.
std::string bannerLine(int row);

void drawBackdropFrame(Console& con);    // colour 4, rows 1 to 16
void drawBackdropBanner(Console& con);   // colour 1, rows 2 to 7
void drawBackdropNumeral(Console& con);  // colour 10, the numeral and "МЕНЮ"
void drawMenuBackdrop(Console& con);
