// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// A magnitude as digits x 10^exponent, the digits without trailing zeros.
struct Significand {
  std::string digits;
  int exponent = 0;
};

// 16 significant digits of the magnitude, then rounded to 7 by the first
// dropped digit alone.
Significand sevenDigits(double magnitude) {
  char buffer[40];
  const int written = std::snprintf(buffer, sizeof buffer, "%.15e", magnitude);
  const std::string_view scientific(buffer, static_cast<std::size_t>(written));  // d.ddddddddddddddde+XX
  const std::string all = std::string(1, scientific[0]) + std::string(scientific.substr(2, 15));
  std::string_view exponentDigits = scientific.substr(scientific.find('e') + 1);
  if (exponentDigits.starts_with('+')) {
    exponentDigits.remove_prefix(1);  // which from_chars does not take
  }
  int decimalExponent = 0;
  std::from_chars(exponentDigits.data(), exponentDigits.data() + exponentDigits.size(), decimalExponent);

  Significand out{all.substr(0, 7), decimalExponent - 6};
  std::string& digits = out.digits;
  if (all[7] >= '5') {
    int i = 6;
    while (i >= 0 && digits[i] == '9') {
      digits[i--] = '0';
    }
    if (i >= 0) {
      ++digits[i];
    } else {
      digits = "1000000";
      ++out.exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++out.exponent;
  }
  return out;
}

// Plain digits with a decimal point where needed, or none where the number
// is too large or too small for 7 places: then the exponent form, E+XX.
std::string digitsText(const Significand& number) {
  const std::string& digits = number.digits;
  const int n = static_cast<int>(digits.size());
  const int p = n + number.exponent;  // digits before the decimal point
  if (number.exponent >= -7 && p <= 7) {
    if (number.exponent >= 0) {
      return digits + std::string(number.exponent, '0');
    }
    if (p > 0) {
      return digits.substr(0, p) + "." + digits.substr(p);
    }
    return "." + std::string(-p, '0') + digits;
  }
  std::string text(1, digits[0]);
  if (n > 1) {
    text += "." + digits.substr(1);
  }
  const int shown = p - 1;
  text += shown < 0 ? "E-" : "E+";
  text += std::abs(shown) < 10 ? "0" : "";
  text += std::to_string(std::abs(shown));
  return text;
}

}  // namespace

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
  return sign + digitsText(sevenDigits(std::fabs(static_cast<double>(value)))) + " ";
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

// Each takes a part of a number and gives it in the form strtof reads.

// "+" or "-", or nothing.
std::string takeSign(NumberScanner& s) {
  const char sign = s.peek();
  if (sign != '+' && sign != '-') {
    return {};
  }
  s.take();
  return sign == '-' ? "-" : "";
}

// A whole number after "&": hexadecimal with "H", else octal, with "O" or
// without; none without a digit.
std::optional<std::string> takeRadixNumber(NumberScanner& s) {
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
    return std::nullopt;
  }
  return "0x" + (base == 16 ? digits : octalAsHex(digits)) + "p0";
}

// "E" or "D", a sign and digits; nothing, and nothing taken, without digits,
// since an exponent letter without them is no part of the number.
std::string takeExponent(NumberScanner& s) {
  const NumberScanner beforeExponent = s;
  if (s.peek() != 'E' && s.peek() != 'D') {
    return {};
  }
  s.take();
  std::string sign;
  if (s.peek() == '+' || s.peek() == '-') {
    sign = s.peek();
    s.take();
  }
  const std::string exponent = s.digits(10);
  if (exponent.empty()) {
    s = beforeExponent;
    return {};
  }
  return "e" + sign + exponent;
}

// Digits with at most one decimal point, and an exponent; none without a
// digit.
std::optional<std::string> takeDecimalNumber(NumberScanner& s) {
  const std::string whole = s.digits(10);
  std::string fraction;
  if (s.peek() == '.') {
    s.take();
    fraction = s.digits(10);
  }
  if (whole.empty() && fraction.empty()) {
    return std::nullopt;
  }
  return (whole.empty() ? "0" : whole) + "." + fraction + takeExponent(s);
}

}  // namespace

NumberPrefix convertNumberPrefix(std::string_view text) {
  NumberScanner s{text};
  std::string number = takeSign(s);
  std::optional<std::string> digits;
  if (s.peek() == '&') {
    digits = takeRadixNumber(s);
  } else {
    digits = takeDecimalNumber(s);
  }
  if (!digits) {
    return {};
  }
  number += *digits;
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
