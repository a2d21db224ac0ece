// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/browser/browser.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>

#include "console/cp866.h"
#include "console/key_decoder.h"

// The page's side: `Module.velmorHost`, given by the page that loads the
// module (web/velmor.js).
// clang-format off
EM_JS(void, velmor_send, (const char* bytes, int length), {
  Module.velmorHost.write(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(int, velmor_key_byte_count, (), { return Module.velmorHost.keyByteCount(); });
EM_JS(void, velmor_take_key_bytes, (char* out, int length), {
  HEAPU8.set(Module.velmorHost.takeKeyBytes(length), out);
});
// A negative time waits for a key alone, with no timer.
EM_ASYNC_JS(void, velmor_wait_for_keys, (double milliseconds), {
  await Module.velmorHost.waitForKeys(milliseconds);
});
EM_JS(int, velmor_start_tone, (int hertz, double seconds), {
  return Module.velmorHost.startTone(hertz, seconds) ? 1 : 0;
});
EM_JS(void, velmor_stop_tone, (), { Module.velmorHost.stopTone(); });
// Milliseconds since local midnight, read from one Date.
EM_JS(double, velmor_local_time_of_day, (), {
  const now = new Date();
  return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
});
// 0 when kept, 1 when the store is full, 2 when it failed otherwise.
EM_ASYNC_JS(int, velmor_keep_files, (), { return await Module.velmorHost.keepFiles(); });
// The kind as KeyWait numbers it; the keys as the page's key names, one a
// line (UTF-8).
EM_JS(void, velmor_expect, (int kind, const char* keys), {
  Module.velmorHost.expect(kind, UTF8ToString(keys));
});
EM_JS(void, velmor_hold_unsaved_work, (int holds), { Module.velmorHost.holdUnsavedWork(holds !== 0); });
EM_JS(void, velmor_announce, (const char* text), { Module.velmorHost.announce(UTF8ToString(text)); });
// Whether a child program has the widget.
EM_JS(void, velmor_child_runs, (int runs), { Module.velmorHost.childRuns(runs !== 0); });
// clang-format on

namespace {

constexpr std::string_view kBel = "\a";

// A key text by the name a page's keyboard events give the key (the
// KeyboardEvent `key` values); empty for a key the page has no name for.
std::string pageKeyName(std::string_view key) {
  if (key.size() == 1) {
    switch (key[0]) {
      case kEscCode:
        return "Escape";
      case kEnterCode:
        return "Enter";
      case kBackspaceCode:
        return "Backspace";
      case kTabCode:
        return "Tab";
      default:
        return static_cast<unsigned char>(key[0]) >= ' ' ? cp866::toUtf8(key) : std::string();
    }
  }
  if (key.size() == 2 && key[0] == '\0' && key[1] >= scan::kF1 && key[1] <= scan::kF10) {
    return "F" + std::to_string(key[1] - scan::kF1 + 1);
  }
  return {};
}

}  // namespace

BrowserPlatform::BrowserPlatform() {
  // The module's file system starts with every permission masked, which
  // would leave a saved game that cannot be opened again.
  ::umask(022);
  takeScreen();
}

BrowserPlatform::~BrowserPlatform() { leaveScreen(); }

void BrowserPlatform::registerProgram(const std::string& command, Program program) {
  programs_[command] = program;
}

void BrowserPlatform::send(std::string_view bytes) {
  if (!bytes.empty()) {
    velmor_send(bytes.data(), static_cast<int>(bytes.size()));
  }
}

// As a program that starts on the terminal finds it: nothing known of what it
// shows, so the first frame clears and paints everything.
void BrowserPlatform::takeScreen() {
  send(kScreenModesOn);
  view_ = TerminalView{};
}

void BrowserPlatform::leaveScreen() {
  send(leavingBytes(view_));
  send(kScreenModesOff);
}

void BrowserPlatform::present(const Grid& cells, const ScreenCursor& cursor) {
  cursor_ = cursor;
  send(encodeFrame(view_, cells, cursor, ColourMode::TrueColour));
}

void BrowserPlatform::gatherKeyBytes(std::optional<Duration> timeout) {
  if (velmor_key_byte_count() == 0 && (!timeout || *timeout > Duration::zero())) {
    // Rounded up: a timer that fires early would only bring another wait.
    const double milliseconds =
        timeout ? std::ceil(std::chrono::duration<double, std::milli>(*timeout).count()) : -1.0;
    velmor_wait_for_keys(milliseconds);
  }
  const int count = velmor_key_byte_count();
  if (count == 0) {
    return;
  }
  const std::size_t start = pending_.size();
  pending_.resize(start + static_cast<std::size_t>(count));
  velmor_take_key_bytes(pending_.data() + start, count);
}

std::string BrowserPlatform::readKeyBytes(std::optional<Duration> timeout) {
  if (pending_.empty()) {
    gatherKeyBytes(timeout);
  }
  return std::exchange(pending_, {});
}

// The page's monotonic clock in milliseconds, the steady clock's own source,
// read without the steady clock's way through the C library: its call may
// throw, so each one went through an exception trampoline.
TimePoint BrowserPlatform::now() {
  return TimePoint{
      std::chrono::round<Duration>(std::chrono::duration<double, std::milli>(emscripten_get_now()))};
}

// The page's local time, as the C library's localtime reads it, but from one
// Date rather than the several it makes to work out the time zone each day.
TimeOfDay BrowserPlatform::timeOfDay() {
  const auto milliseconds = static_cast<long>(velmor_local_time_of_day());
  return TimeOfDay{static_cast<int>(milliseconds / 3'600'000), static_cast<int>(milliseconds / 60'000 % 60),
                   static_cast<int>(milliseconds / 1'000 % 60), static_cast<int>(milliseconds % 1'000 / 10)};
}

void BrowserPlatform::startTone(int hertz, Duration length) {
  if (velmor_start_tone(hertz, std::chrono::duration<double>(length).count()) == 0) {
    send(kBel);
  }
}

void BrowserPlatform::stopTone() { velmor_stop_tone(); }

void BrowserPlatform::bell() { send(kBel); }

ChildOutcome BrowserPlatform::runChild(const std::string& command) {
  ChildOutcome outcome{ChildOutcome::Status::Ran, cursor_.row, cursor_.column};
  const auto program = programs_.find(command);
  if (program == programs_.end()) {
    outcome.status = ChildOutcome::Status::CannotStart;
    return outcome;
  }
  // The child finds the widget as a program started on the terminal finds
  // it, and leaves it as such a program leaves it: below its picture, where
  // it drew one, else where it found the cursor.
  send(kScreenModesOff);
  takeScreen();
  velmor_child_runs(1);
  program->second(*this);
  velmor_child_runs(0);
  if (view_.known) {
    outcome.cursorRow = kLeftCursor.row;
    outcome.cursorColumn = kLeftCursor.column;
  }
  leaveScreen();
  takeScreen();
  return outcome;
}

void BrowserPlatform::expect(const KeyWait& wait) {
  std::string names;
  for (const std::string& key : wait.keys) {
    if (const std::string name = pageKeyName(key); !name.empty()) {
      names += name;
      names += '\n';
    }
  }
  velmor_expect(static_cast<int>(wait.kind), names.c_str());
}

void BrowserPlatform::holdUnsavedWork(bool holds) { velmor_hold_unsaved_work(holds ? 1 : 0); }

void BrowserPlatform::announce(std::string_view text) { velmor_announce(cp866::toUtf8(text).c_str()); }

std::error_code BrowserPlatform::keepFiles() {
  switch (velmor_keep_files()) {
    case 0:
      return {};
    case 1:
      return std::make_error_code(std::errc::no_space_on_device);
    default:
      return std::make_error_code(std::errc::io_error);
  }
}
