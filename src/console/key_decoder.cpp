// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/key_decoder.h"

#include <algorithm>
#include <array>
#include <utility>

#include "console/cp866.h"

namespace {

// Longer escape sequences are garbage: they end as one unknown key.
constexpr std::size_t kLongestSequence = 32;
// Parameters of a sequence stay far below this; larger ones are clamped so
// that a flood of digits cannot overflow.
constexpr int kLargestParameter = 9999;
// The xterm modifier parameter of a key pressed with Ctrl.
constexpr int kCtrlModifier = 5;

DecodedKey key(char c) { return DecodedKey{std::string(1, c), false}; }
DecodedKey extended(char scanCode) { return DecodedKey{extendedKey(scanCode), false}; }

bool isParameterByte(unsigned char c) { return c >= '0' && c <= ';'; }  // digits, ':' and ';'
bool isFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// The numbers of a parameter text such as "1;5"; none when it holds private
// or intermediate bytes, which belong to no key we know.
std::optional<std::vector<int>> parameters(std::string_view text) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), kLargestParameter);
      any = true;
    } else if (c == ';') {
      numbers.push_back(value);
      value = 0;
      any = false;
    } else {
      return std::nullopt;
    }
  }
  if (any) {
    numbers.push_back(value);
  }
  return numbers;
}

template <typename Name, std::size_t Size>
using KeyTable = std::array<std::pair<Name, char>, Size>;

// The scan code a table gives a name, kUnknown for a name it lacks.
template <typename Name, std::size_t Size>
char lookUp(const KeyTable<Name, Size>& table, Name name) {
  const auto entry = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == name; });
  return entry == table.end() ? scan::kUnknown : entry->second;
}

// The same key held with Ctrl, where the PC keyboard has a code for it.
constexpr KeyTable<char, 4> kWithCtrl = {{
    {scan::kLeft, scan::kCtrlLeft},
    {scan::kRight, scan::kCtrlRight},
    {scan::kEnd, scan::kCtrlEnd},
    {scan::kHome, scan::kCtrlHome},
}};

// Keys named by a letter: arrows, Home, End and F1-F4 (CSI and SS3 forms).
// clang-format off
constexpr KeyTable<char, 10> kLetterKeys = {{
    {'A', scan::kUp}, {'B', scan::kDown}, {'C', scan::kRight}, {'D', scan::kLeft},
    {'H', scan::kHome}, {'F', scan::kEnd},
    {'P', scan::kF1}, {'Q', scan::kF2}, {'R', scan::kF3}, {'S', scan::kF4},
}};

// Keys named by a number before "~" (vt220, xterm, rxvt, the Linux console).
constexpr KeyTable<int, 20> kNumberedKeys = {{
    {1, scan::kHome}, {7, scan::kHome}, {2, scan::kInsert}, {3, scan::kDelete},
    {4, scan::kEnd}, {8, scan::kEnd}, {5, scan::kPageUp}, {6, scan::kPageDown},
    {11, scan::kF1}, {12, scan::kF2}, {13, scan::kF3}, {14, scan::kF4}, {15, scan::kF5},
    {17, scan::kF6}, {18, scan::kF7}, {19, scan::kF8}, {20, scan::kF9}, {21, scan::kF10},
    {23, scan::kF11}, {24, scan::kF12},
}};
// clang-format on

char withCtrl(char scanCode) { return lookUp(kWithCtrl, scanCode); }
char letterKey(char final) { return lookUp(kLetterKeys, final); }
char numberedKey(int number) { return lookUp(kNumberedKeys, number); }

// A key and the xterm modifier it came with (1 = none).
char modified(char scanCode, int modifier) {
  if (modifier == 1) {
    return scanCode;
  }
  if (modifier == kCtrlModifier) {
    return withCtrl(scanCode);
  }
  return scan::kUnknown;
}

// CSI: ESC [ parameters final. SS3 (ESC O) takes the same letter keys.
char sequenceScanCode(std::string_view params, char final, bool ss3) {
  const auto numbers = parameters(params);
  if (!numbers) {
    return scan::kUnknown;
  }
  if (numbers->size() > 2) {
    return scan::kUnknown;
  }
  const int first = numbers->empty() ? 1 : (*numbers)[0];
  const int modifier = numbers->size() == 2 ? (*numbers)[1] : 1;
  if (ss3) {
    // Old xterms put the modifier alone: ESC O 5 P is Ctrl+F1.
    const int ss3Modifier = numbers->size() == 1 ? first : modifier;
    // rxvt sends Ctrl with the arrows as ESC O a .. d.
    if (final >= 'a' && final <= 'd' && numbers->empty()) {
      return withCtrl(letterKey(static_cast<char>(final - 'a' + 'A')));
    }
    return modified(letterKey(final), numbers->empty() ? 1 : ss3Modifier);
  }
  switch (final) {
    case '~':
      return numbers->empty() ? scan::kUnknown : modified(numberedKey(first), modifier);
    // rxvt marks Ctrl with "^" in place of "~".
    case '^':
      return numbers->size() == 1 ? withCtrl(numberedKey(first)) : scan::kUnknown;
    case 'Z':
      return numbers->empty() ? scan::kShiftTab : scan::kUnknown;
    default:
      return first == 1 ? modified(letterKey(final), modifier) : scan::kUnknown;
  }
}

// The Linux console's F1 to F5, ESC [ [ A .. E, at the start of `s`: its
// length, 0 when it is not complete yet.
std::size_t decodeLinuxFunctionKey(std::string_view s, DecodedKey& out) {
  if (s.size() < 4) {
    return 0;
  }
  const char f = s[3];
  const bool known = f >= 'A' && f <= 'E';
  out = extended(known ? static_cast<char>(scan::kF1 + (f - 'A')) : scan::kUnknown);
  return 4;
}

// A CSI (ESC [) or SS3 (ESC O) sequence at the start of `s`: its length up to
// its final byte, 0 when it is not complete yet.
std::size_t decodeControlSequence(std::string_view s, bool ss3, DecodedKey& out) {
  for (std::size_t i = 2; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // rxvt ends Shift keys with "$", which is no final byte elsewhere.
    if (isFinalByte(c) || (!ss3 && c == '$')) {
      if (ss3 && c == 'M' && i == 2) {
        out = key(kEnterCode);  // keypad Enter
      } else {
        out = extended(sequenceScanCode(s.substr(2, i - 2), static_cast<char>(c), ss3));
      }
      return i + 1;
    }
    // A byte that cannot be part of the sequence ends it; it is read again
    // as a key of its own.
    const bool allowed = ss3 ? isParameterByte(c) : c >= 0x20 && c <= 0x3F;
    if (!allowed) {
      out = extended(scan::kUnknown);
      return i;
    }
    if (i >= kLongestSequence) {
      out = extended(scan::kUnknown);
      return i + 1;
    }
  }
  return 0;
}

// ESC and a character at the start of `s`, a key with Alt, which no screen
// knows: its length, 0 when the character is not complete yet.
std::size_t decodeAltKey(std::string_view s, DecodedKey& out) {
  out = extended(scan::kUnknown);
  if (static_cast<unsigned char>(s[1]) < 0x80) {
    return 2;
  }
  const int length = cp866::utf8Length(s.substr(1));
  if (length == 0) {
    return 0;
  }
  return length < 0 ? 2 : 1 + static_cast<std::size_t>(length);
}

// Length of the escape sequence at the start of `s` (which begins with ESC),
// 0 when it is not complete yet. Sets `out` to its key.
std::size_t decodeEscape(std::string_view s, DecodedKey& out) {
  if (s.size() < 2) {
    return 0;
  }
  const auto second = static_cast<unsigned char>(s[1]);
  if (second < 0x20) {
    // Esc, then a key of its own (another Esc, Enter, the break key...).
    out = key(kEscCode);
    return 1;
  }
  if (second == '[' && s.size() >= 3 && s[2] == '[') {
    return decodeLinuxFunctionKey(s, out);
  }
  if (second == '[' || second == 'O') {
    return decodeControlSequence(s, second == 'O', out);
  }
  return decodeAltKey(s, out);
}

// A sequence the tables do not know becomes the key the terminfo entry names
// for it, if it names one.
void nameByTerminfo(const KeyDecoder& decoder, std::string_view sequence, DecodedKey& decoded) {
  if (decoded.text != extendedKey(scan::kUnknown)) {
    return;
  }
  for (const KnownSequence& known : decoder.terminfoKeys) {
    if (known.bytes == sequence) {
      decoded.text = extendedKey(known.scanCode);
    }
  }
}

// A character beyond ASCII, in UTF-8 at the start of `s`: its length, 0 when
// it is not complete yet. Bytes that are no UTF-8 are dropped one by one, and
// characters that code page 866 lacks cannot be typed.
std::size_t decodeTypedCharacter(std::string_view s, std::vector<DecodedKey>& keys) {
  const int length = cp866::utf8Length(s);
  if (length <= 0) {
    return length == 0 ? 0 : 1;
  }
  std::size_t end = 0;
  const char32_t c = cp866::detail::decodeAt(s.data(), end);
  if (const auto code = cp866::fromUnicode(c); code && *code >= 0x80) {
    keys.push_back(key(static_cast<char>(*code)));
  }
  return end;
}

// The key at the start of `s`, appended to `keys` when it is one: how many
// bytes it took, 0 when it is not complete yet.
std::size_t decodeKey(const KeyDecoder& decoder, std::string_view s, std::vector<DecodedKey>& keys) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == 0x1B) {
    DecodedKey decoded;
    const std::size_t length = decodeEscape(s, decoded);
    if (length > 0) {
      nameByTerminfo(decoder, s.substr(0, length), decoded);
      keys.push_back(decoded);
    }
    return length;
  }
  if (b >= 0x80) {
    return decodeTypedCharacter(s, keys);
  }
  if (b == kBreakByte) {
    keys.push_back(DecodedKey{{}, true});
  } else if (b == 0x7F || b == 0x08) {
    keys.push_back(key(kBackspaceCode));
  } else if (b == '\r' || b == '\n') {
    keys.push_back(key(kEnterCode));
  } else if (b != 0) {  // Ctrl-Space has no key text of its own
    keys.push_back(key(static_cast<char>(b)));
  }
  return 1;
}

}  // namespace

void feedKeyBytes(KeyDecoder& decoder, std::string_view bytes, TimePoint now, std::vector<DecodedKey>& keys) {
  const bool hadPending = !decoder.pending.empty();
  std::string buffer = decoder.pending;
  buffer.append(bytes);
  const std::string_view s = buffer;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t length = decodeKey(decoder, s.substr(i), keys);
    if (length == 0) {
      break;
    }
    i += length;
  }
  // A partial sequence keeps the time of its first byte.
  if (!(hadPending && i == 0)) {
    decoder.pendingSince = now;
  }
  decoder.pending.assign(s.substr(i));
}

std::optional<TimePoint> pendingDeadline(const KeyDecoder& decoder) {
  if (decoder.pending.empty()) {
    return std::nullopt;
  }
  return decoder.pendingSince + kEscapeWait;
}

void expirePending(KeyDecoder& decoder, TimePoint now, std::vector<DecodedKey>& keys) {
  if (decoder.pending.empty() || now < decoder.pendingSince + kEscapeWait) {
    return;
  }
  if (decoder.pending == "\x1b") {
    keys.push_back(key(kEscCode));
  } else if (decoder.pending[0] == '\x1b') {
    keys.push_back(extended(scan::kUnknown));
  }
  // An unfinished UTF-8 character is dropped.
  decoder.pending.clear();
}
