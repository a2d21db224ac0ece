// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdio>
#include <string>

#include "console/console.h"

std::string numberText(float value) {
  std::string text = std::signbit(value) && value != 0.0f ? "-" : " ";
  if (value == 0.0f) return text + "0 ";
  // Whole numbers below 10^7 come out as their plain digits; most numbers of
  // the game are such counts, and the weekly scratch file writes 5000 of them.
  if (std::fabs(value) < 1e7f && value == std::trunc(value)) {
    return text + std::to_string(static_cast<long>(std::fabs(value))) + " ";
  }

  // 16 significant digits of the magnitude, then rounded to 7 by the first
  // dropped digit alone.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15e", std::fabs(static_cast<double>(value)));
  const std::string all = std::string(1, buffer[0]) + std::string(buffer + 2, 15);
  const int decimalExponent = std::atoi(buffer + 18);

  std::string digits = all.substr(0, 7);
  int exponent = decimalExponent - 6;  // magnitude = digits x 10^exponent
  if (all[7] >= '5') {
    int i = 6;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits = "1000000";
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }

  const int n = static_cast<int>(digits.size());
  const int p = n + exponent;  // digits before the decimal point
  if (exponent >= -7 && p <= 7) {
    if (exponent >= 0) {
      text += digits + std::string(exponent, '0');
    } else if (p > 0) {
      text += digits.substr(0, p) + "." + digits.substr(p);
    } else {
      text += "." + std::string(-p, '0') + digits;
    }
  } else {
    text += digits[0];
    if (n > 1) text += "." + digits.substr(1);
    const int shown = p - 1;
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d", shown < 0 ? '-' : '+', std::abs(shown));
    text += exponentText;
  }
  return text + " ";
}
