// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

std::string numberText(float value) {
  const char sign = std::signbit(value) && value != 0.0f ? '-' : ' ';
  // Whole numbers below 10^7 come out as their plain digits; most numbers of
  // the game are such counts, and the weekly scratch file writes 5000 of them.
  // Made in a buffer and turned into a string once: in the browser build each
  // step on a string that is alive passes through the exception trampolines.
  if (std::fabs(value) < 1e7f && value == std::trunc(value)) {
    char whole[12];
    whole[0] = sign;
    char* const end =
        std::to_chars(whole + 1, whole + sizeof whole - 1, static_cast<long>(std::fabs(value))).ptr;
    *end = ' ';
    return std::string(whole, end + 1);
  }
  std::string text(1, sign);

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
    while (i >= 0 && digits[i] == '9') {
      digits[i--] = '0';
    }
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
    if (n > 1) {
      text += "." + digits.substr(1);
    }
    const int shown = p - 1;
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "E%c%02d", shown < 0 ? '-' : '+', std::abs(shown));
    text += exponentText;
  }
  return text + " ";
}

namespace {

bool isIgnored(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isDigitOf(char c, int base) {
  if (base == 16) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
  }
  return c >= '0' && c < static_cast<char>('0' + base);
}

// Walks a text, stepping over the blanks a number may hold anywhere.
struct NumberScanner {
  std::string_view text;
  std::size_t at = 0;   // the next character to look at
  std::size_t end = 0;  // just after the last character taken

  // The next character that counts, in upper case; 0 at the end.
  char peek() {
    while (at < text.size() && isIgnored(text[at])) {
      ++at;
    }
    return at < text.size() ? upper(text[at]) : '\0';
  }
  void take() { end = ++at; }

  std::string digits(int base) {
    std::string out;
    while (isDigitOf(peek(), base)) {
      out += peek();
      take();
    }
    return out;
  }
};

// Octal digits as hexadecimal digits of the same value.
std::string octalAsHex(std::string_view octal) {
  std::string bits;
  for (const char c : octal) {
    for (int shift = 2; shift >= 0; --shift) {
      bits += ((c - '0') >> shift) & 1 ? '1' : '0';
    }
  }
  bits.insert(0, (4 - bits.size() % 4) % 4, '0');
  std::string hex;
  for (std::size_t i = 0; i < bits.size(); i += 4) {
    hex += "0123456789ABCDEF"[std::stoi(bits.substr(i, 4), nullptr, 2)];
  }
  return hex;
}

}  // namespace

NumberPrefix convertNumberPrefix(std::string_view text) {
  NumberScanner s{text};
  std::string number;  // the number in the form strtof reads
  if (s.peek() == '+' || s.peek() == '-') {
    if (s.peek() == '-') {
      number += '-';
    }
    s.take();
  }
  if (s.peek() == '&') {
    s.take();
    int base = 8;
    if (s.peek() == 'H') {
      base = 16;
      s.take();
    } else if (s.peek() == 'O') {
      s.take();
    }
    const std::string digits = s.digits(base);
    if (digits.empty()) {
      return {};
    }
    number += "0x" + (base == 16 ? digits : octalAsHex(digits)) + "p0";
  } else {
    const std::string whole = s.digits(10);
    std::string fraction;
    if (s.peek() == '.') {
      s.take();
      fraction = s.digits(10);
    }
    if (whole.empty() && fraction.empty()) {
      return {};
    }
    number += (whole.empty() ? "0" : whole) + "." + fraction;
    // An exponent letter without digits is no part of the number.
    const NumberScanner beforeExponent = s;
    if (s.peek() == 'E' || s.peek() == 'D') {
      s.take();
      std::string sign;
      if (s.peek() == '+' || s.peek() == '-') {
        sign = s.peek();
        s.take();
      }
      const std::string exponent = s.digits(10);
      if (exponent.empty()) {
        s = beforeExponent;
      } else {
        number += "e" + sign + exponent;
      }
    }
  }
  if (s.peek() == '!' || s.peek() == '#') {
    s.take();
  }

  // strtof rounds correctly to the nearest float, also for long digit texts.
  const float value = std::strtof(number.c_str(), nullptr);
  NumberPrefix prefix{true, false, 0.0f, s.end};
  if (std::isinf(value)) {
    prefix.overflow = true;
  } else if (std::fabs(value) >= FLT_MIN) {
    prefix.value = value;  // smaller magnitudes stay 0
  }
  return prefix;
}

NumberConversion convertNumberLine(std::string_view line) {
  using Result = NumberConversion::Result;
  const NumberPrefix prefix = convertNumberPrefix(line);
  const std::string_view rest = line.substr(prefix.length);
  const bool onlyBlanksLeft = std::all_of(rest.begin(), rest.end(), isIgnored);
  if (!prefix.found) {
    return onlyBlanksLeft ? NumberConversion{} : NumberConversion{Result::Redo, 0.0f};
  }
  // The number is read before what follows it is looked at.
  if (prefix.overflow) {
    return NumberConversion{Result::Overflow, 0.0f};
  }
  if (!onlyBlanksLeft) {
    return NumberConversion{Result::Redo, 0.0f};
  }
  return NumberConversion{Result::Accepted, prefix.value};
}

std::optional<std::string> convertTextLine(std::string_view line) {
  const std::size_t first = std::min(line.find_first_not_of(" \t"), line.size());
  const std::string_view text = line.substr(first);
  if (!text.empty() && text[0] == '"') {
    const std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) {
      return std::string(text.substr(1));
    }
    if (text.find_first_not_of(' ', close + 1) != std::string_view::npos) {
      return std::nullopt;
    }
    return std::string(text.substr(1, close - 1));
  }
  if (text.find(',') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) {
    return std::string{};
  }
  return std::string(text.substr(0, last + 1));
}
