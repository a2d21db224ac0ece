// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/keyboard.h"

#include <algorithm>

#include "console/console.h"
#include "console/error.h"
#include "console/telling.h"

namespace {

// Polls and waits share one read step: platform bytes go through the key decoder, and the finished
// keys join the type-ahead, from which pollKey takes the oldest. A break key empties that queue
// and throws BreakKey out of whichever poll, wait or pause was reading.
void takeKeys(Console& con, const std::vector<DecodedKey>& keys) {
  for (const auto& k : keys) {
    if (k.isBreak) {
      con.keyboard.typeAhead.clear();
      throw BreakKey{};
    }
    // A full type-ahead loses further keys.
    auto& typeAhead = con.keyboard.typeAhead;
    if (typeAhead.size() < kTypeAheadCapacity) {
      typeAhead.push_back(k.text);
    }
  }
}

// Reads what the terminal sends within `timeout` (shortened while a partial
// sequence waits) into the type-ahead.
void readInput(Console& con, std::optional<Duration> timeout) {
  KeyDecoder& decoder = con.keyboard.decoder;
  // With an Esc pending for 30 of its 40 ms, even an endless wait is cut to 10 ms; an overdue one
  // gives zero, not a negative timeout.
  if (const auto giveUp = pendingDeadline(decoder)) {
    const Duration left = std::max(Duration::zero(), *giveUp - con.platform->now());
    timeout = timeout ? std::min(*timeout, left) : left;
  }
  const std::string bytes = con.platform->readKeyBytes(timeout);
  const TimePoint now = con.platform->now();
  std::vector<DecodedKey> keys;
  if (!bytes.empty()) {
    feedKeyBytes(decoder, bytes, now, keys);
  }
  // Runs even when no bytes came, which is how a lone Esc becomes a key.
  expirePending(decoder, now, keys);
  takeKeys(con, keys);
}

}  // namespace

std::string pollKey(Console& con) {
  tellWait(con);
  flush(con);
  readInput(con, Duration::zero());
  auto& queue = con.keyboard.typeAhead;
  if (queue.empty()) {
    return {};
  }
  std::string text = std::move(queue.front());
  queue.pop_front();
  return text;
}

std::string nextKey(Console& con) {
  for (;;) {
    std::string key = pollKey(con);
    if (!key.empty()) {
      return key;
    }
    waitForKey(con, std::nullopt);
  }
}

bool waitForKey(Console& con, std::optional<TimePoint> deadline) {
  tellWait(con);
  flush(con);
  // A read can end without a key, as when only part of a sequence came, so the deadline is checked
  // again each round.
  while (con.keyboard.typeAhead.empty()) {
    const TimePoint now = con.platform->now();
    if (deadline && now >= *deadline) {
      return false;
    }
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
  // A partial sequence left here would join the next bytes fed.
  con.keyboard.decoder.pending.clear();
  while (!con.platform->readKeyBytes(Duration::zero()).empty()) {
  }
}
