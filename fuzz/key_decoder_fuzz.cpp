// SPDX-License-Identifier: GPL-3.0-or-later
// The key decoder fed arbitrary terminal bytes, split at arbitrary points and
// arriving at arbitrary times, with the partial sequence given up whenever
// its wait is over.
//
// Properties checked on every input, beside no crash and no undefined
// behaviour:
// - every key text is 0 characters (the break key only), 1 character other
//   than code 0, or 2 characters starting with code 0;
// - a partial sequence waits only while it is short, and has a deadline
//   exactly while it waits; once the deadline has passed nothing waits;
// - the split points do not matter: the same bytes fed at one moment in
//   any pieces give the same keys as fed whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/keyboard.h"

namespace {

using namespace std::chrono_literals;

// A sequence longer than this is garbage the decoder gives up by itself.
constexpr std::size_t kLongestPending = 40;

[[noreturn]] void fail(const char* what) {
  static_cast<void>(std::fprintf(stderr, "property broken: %s\n", what));
  std::abort();
}

void check(bool holds, const char* what) {
  if (!holds) {
    fail(what);
  }
}

void checkKeys(const std::vector<DecodedKey>& keys) {
  for (const DecodedKey& key : keys) {
    if (key.isBreak) {
      check(key.text.empty(), "the break key with a text");
    } else if (key.text.size() == 1) {
      check(key.text[0] != '\0', "a one-character key text of code 0");
    } else {
      check(key.text.size() == 2 && key.text[0] == '\0',
            "a key text that is neither one character nor code 0 and one");
    }
  }
}

void checkPending(const KeyDecoder& decoder) {
  check(decoder.pending.size() <= kLongestPending, "a partial sequence that grows without end");
  check(pendingDeadline(decoder).has_value() == !decoder.pending.empty(),
        "a deadline without a partial sequence");
}

bool sameKeys(const std::vector<DecodedKey>& a, const std::vector<DecodedKey>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].isBreak != b[i].isBreak || a[i].text != b[i].text) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const TimePoint start{std::chrono::seconds(100)};

  // Reads as the keyboard makes them: some bytes (or none, when a wait timed
  // out) at some later moment, then the partial sequence given up if its
  // wait is over.
  KeyDecoder timed;
  TimePoint now = start;
  std::vector<DecodedKey> keys;
  std::vector<std::string> pieces;
  while (input.remaining_bytes() > 0) {
    now += std::chrono::microseconds(input.ConsumeIntegralInRange<int>(0, 100'000));
    const std::string piece = input.ConsumeRandomLengthString(24);
    pieces.push_back(piece);
    if (!piece.empty()) {
      feedKeyBytes(timed, piece, now, keys);
    }
    checkPending(timed);
    expirePending(timed, now, keys);
    checkPending(timed);
    if (const auto deadline = pendingDeadline(timed)) {
      check(now < *deadline, "a partial sequence outlived its wait");
    }
  }
  now += kEscapeWait;
  expirePending(timed, now, keys);
  check(timed.pending.empty(), "a partial sequence is left after its wait");
  checkKeys(keys);

  // The same pieces at one moment, against all of them at once.
  KeyDecoder split;
  KeyDecoder whole;
  std::vector<DecodedKey> splitKeys;
  std::vector<DecodedKey> wholeKeys;
  std::string all;
  for (const std::string& piece : pieces) {
    feedKeyBytes(split, piece, start, splitKeys);
    all += piece;
  }
  feedKeyBytes(whole, all, start, wholeKeys);
  expirePending(split, start + kEscapeWait, splitKeys);
  expirePending(whole, start + kEscapeWait, wholeKeys);
  checkKeys(splitKeys);
  check(sameKeys(splitKeys, wholeKeys), "the split points change the keys");
  return 0;
}
