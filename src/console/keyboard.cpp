#include "console/keyboard.h"

#include <algorithm>
#include <cstdlib>

#include "console/console.h"
#include "console/cp866.h"
#include "console/error.h"

namespace {

constexpr std::size_t kLongestSequence = 32;

DecodedKey key(char c) { return DecodedKey{std::string(1, c), false}; }
DecodedKey extended(char scanCode) { return DecodedKey{extendedKey(scanCode), false}; }

// The numbers of a CSI parameter text such as "1;5".
std::vector<int> parameters(std::string_view text) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      numbers.push_back(any ? value : 0);
      value = 0;
      any = false;
    } else {
      return {-1};  // private or intermediate bytes: nothing we know
    }
  }
  if (any) numbers.push_back(value);
  return numbers;
}

char csiScanCode(std::string_view params, char final) {
  const auto numbers = parameters(params);
  if (!numbers.empty() && numbers[0] < 0) return scan::kUnknown;
  const int modifier = numbers.size() >= 2 ? numbers[1] : 1;
  const bool plain = numbers.size() <= 1 && (numbers.empty() || numbers[0] == 1 || final == '~');
  const bool ctrl = numbers.size() == 2 && numbers[0] == 1 && modifier == 5;
  switch (final) {
    case 'A': return plain ? scan::kUp : scan::kUnknown;
    case 'B': return plain ? scan::kDown : scan::kUnknown;
    case 'C': return plain ? scan::kRight : ctrl ? scan::kCtrlRight : scan::kUnknown;
    case 'D': return plain ? scan::kLeft : ctrl ? scan::kCtrlLeft : scan::kUnknown;
    case 'H': return plain ? scan::kHome : ctrl ? scan::kCtrlHome : scan::kUnknown;
    case 'F': return plain ? scan::kEnd : ctrl ? scan::kCtrlEnd : scan::kUnknown;
    case 'Z': return numbers.empty() ? scan::kShiftTab : scan::kUnknown;
    case 'P': return numbers.empty() ? scan::kF1 : scan::kUnknown;
    case 'Q': return numbers.empty() ? scan::kF2 : scan::kUnknown;
    case 'R': return numbers.empty() ? scan::kF3 : scan::kUnknown;
    case 'S': return numbers.empty() ? scan::kF4 : scan::kUnknown;
    case '~': {
      if (numbers.size() != 1) return scan::kUnknown;
      switch (numbers[0]) {
        case 1: case 7: return scan::kHome;
        case 2: return scan::kInsert;
        case 3: return scan::kDelete;
        case 4: case 8: return scan::kEnd;
        case 5: return scan::kPageUp;
        case 6: return scan::kPageDown;
        case 11: return scan::kF1;
        case 12: return scan::kF2;
        case 13: return scan::kF3;
        case 14: return scan::kF4;
        case 15: return scan::kF5;
        case 17: return scan::kF6;
        case 18: return scan::kF7;
        case 19: return scan::kF8;
        case 20: return scan::kF9;
        case 21: return scan::kF10;
        case 23: return scan::kF11;
        case 24: return scan::kF12;
        default: return scan::kUnknown;
      }
    }
    default: return scan::kUnknown;
  }
}

char ss3ScanCode(char final) {
  switch (final) {
    case 'P': return scan::kF1;
    case 'Q': return scan::kF2;
    case 'R': return scan::kF3;
    case 'S': return scan::kF4;
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    default: return scan::kUnknown;
  }
}

// Length of the escape sequence at the start of `s` (which begins with ESC),
// 0 when it is not complete yet. Sets `out` to its key.
std::size_t decodeEscape(std::string_view s, DecodedKey& out) {
  if (s.size() < 2) return 0;
  const char second = s[1];
  if (second == '[') {
    // The Linux console's F1 to F5: ESC [ [ A .. E.
    if (s.size() >= 3 && s[2] == '[') {
      if (s.size() < 4) return 0;
      const char f = s[3];
      out = extended(f >= 'A' && f <= 'E' ? static_cast<char>(scan::kF1 + (f - 'A')) : scan::kUnknown);
      return 4;
    }
    for (std::size_t i = 2; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x40 && c <= 0x7E) {
        out = extended(csiScanCode(s.substr(2, i - 2), static_cast<char>(c)));
        return i + 1;
      }
      if (c < 0x20 || c > 0x3F) {  // not a parameter or intermediate byte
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
  if (second == 'O') {
    if (s.size() < 3) return 0;
    if (s[2] == 'M') {
      out = key(kEnterCode);  // keypad Enter
    } else {
      out = extended(ss3ScanCode(s[2]));
    }
    return 3;
  }
  if (second == '\x1b') {
    out = key(kEscCode);  // Esc, then whatever the next ESC begins
    return 1;
  }
  // ESC and a character: a key with Alt, which no screen knows.
  out = extended(scan::kUnknown);
  const auto c = static_cast<unsigned char>(second);
  if (c >= 0xC0) {
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (s.size() < 1 + length) return 0;
    return 1 + length;
  }
  return 2;
}

}  // namespace

void feedKeyBytes(KeyDecoder& decoder, std::string_view bytes, TimePoint now,
                  std::vector<DecodedKey>& keys) {
  const bool hadPending = !decoder.pending.empty();
  std::string buffer = decoder.pending;
  buffer.append(bytes);
  std::string_view s = buffer;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == kBreakByte) {
      keys.push_back(DecodedKey{{}, true});
      ++i;
    } else if (b == 0x1B) {
      DecodedKey decoded;
      const std::size_t length = decodeEscape(s.substr(i), decoded);
      if (length == 0) break;
      keys.push_back(decoded);
      i += length;
    } else if (b == 0x7F || b == 0x08) {
      keys.push_back(key(kBackspaceCode));
      ++i;
    } else if (b == '\r' || b == '\n') {
      keys.push_back(key(kEnterCode));
      ++i;
    } else if (b == 0) {
      ++i;  // Ctrl-Space: no key text of its own
    } else if (b < 0x80) {
      keys.push_back(key(static_cast<char>(b)));
      ++i;
    } else if (b < 0xC0) {
      ++i;  // a stray continuation byte
    } else {
      const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (i + length > s.size()) break;
      std::size_t at = i;
      const char32_t c = cp866::detail::decodeAt(s.data(), at);
      if (const auto code = cp866::fromUnicode(c)) keys.push_back(key(static_cast<char>(*code)));
      i += length;
    }
  }
  // A partial sequence keeps the time of its first byte.
  if (!(hadPending && i == 0)) decoder.pendingSince = now;
  decoder.pending.assign(s.substr(i));
}

std::optional<TimePoint> pendingDeadline(const KeyDecoder& decoder) {
  if (decoder.pending.empty()) return std::nullopt;
  return decoder.pendingSince + kEscapeWait;
}

void expirePending(KeyDecoder& decoder, TimePoint now, std::vector<DecodedKey>& keys) {
  if (decoder.pending.empty() || now < decoder.pendingSince + kEscapeWait) return;
  if (decoder.pending == "\x1b") {
    keys.push_back(key(kEscCode));
  } else if (decoder.pending[0] == '\x1b') {
    keys.push_back(extended(scan::kUnknown));
  }
  decoder.pending.clear();
}

namespace {

void takeKeys(Console& con, const std::vector<DecodedKey>& keys) {
  for (const auto& k : keys) {
    if (k.isBreak) {
      con.keyboard.typeAhead.clear();
      throw BreakKey{};
    }
    if (con.keyboard.typeAhead.size() < kTypeAheadCapacity) con.keyboard.typeAhead.push_back(k.text);
  }
}

// Reads what the terminal sends within `timeout` (shortened while a partial
// sequence waits) into the type-ahead.
void readInput(Console& con, std::optional<Duration> timeout) {
  KeyDecoder& decoder = con.keyboard.decoder;
  if (const auto giveUp = pendingDeadline(decoder)) {
    const Duration left = std::max(Duration::zero(), *giveUp - con.platform->now());
    timeout = timeout ? std::min(*timeout, left) : left;
  }
  const std::string bytes = con.platform->readKeyBytes(timeout);
  const TimePoint now = con.platform->now();
  std::vector<DecodedKey> keys;
  if (!bytes.empty()) feedKeyBytes(decoder, bytes, now, keys);
  expirePending(decoder, now, keys);
  takeKeys(con, keys);
}

}  // namespace

std::string pollKey(Console& con) {
  flush(con);
  readInput(con, Duration::zero());
  auto& queue = con.keyboard.typeAhead;
  if (queue.empty()) return {};
  std::string text = std::move(queue.front());
  queue.pop_front();
  return text;
}

bool waitForKey(Console& con, std::optional<TimePoint> deadline) {
  flush(con);
  while (con.keyboard.typeAhead.empty()) {
    const TimePoint now = con.platform->now();
    if (deadline && now >= *deadline) return false;
    readInput(con, deadline ? std::optional<Duration>(*deadline - now) : std::nullopt);
  }
  return true;
}

void pauseUntil(Console& con, TimePoint deadline) {
  flush(con);
  for (TimePoint now = con.platform->now(); now < deadline; now = con.platform->now()) {
    readInput(con, deadline - now);
  }
}

void discardTypeAhead(Console& con) {
  con.keyboard.typeAhead.clear();
  con.keyboard.decoder.pending.clear();
  while (!con.platform->readKeyBytes(Duration::zero()).empty()) {
  }
}
