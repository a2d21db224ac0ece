// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser: the page's terminal widget shows the picture (only changed
// cells, as the terminal is sent them) and hands over the keys, Web Audio
// sounds the tones, and the files live in the browser's store. Every wait
// yields to the browser's event loop and resumes on a key or on its timer;
// a wait for a key alone sets no timer. Child programs run in the same page.
// What the program tells beyond the picture goes to the page as it is told.
#include <map>
#include <string>

#include "console/frame_encoder.h"
#include "console/platform.h"

class BrowserPlatform : public Platform {
 public:
  // Takes over the page's widget; one per program.
  BrowserPlatform();
  // Leaves the last picture in the widget as the terminal edition leaves it.
  ~BrowserPlatform() override;
  BrowserPlatform(const BrowserPlatform&) = delete;
  BrowserPlatform& operator=(const BrowserPlatform&) = delete;

  // The program that runChild runs in the same page for `command` ("LEXIK.exe"
  // for the guide), on this same platform; it returns when the program ends.
  using Program = void (*)(Platform&);
  void registerProgram(const std::string& command, Program program);

  void present(const Grid& cells, const ScreenCursor& cursor) override;
  std::string readKeyBytes(std::optional<Duration> timeout) override;
  TimePoint now() override;
  TimeOfDay timeOfDay() override;
  void startTone(int hertz, Duration length) override;
  void stopTone() override;
  void bell() override;
  ChildOutcome runChild(const std::string& command) override;
  std::error_code keepFiles() override;
  void expect(const KeyWait& wait) override;
  void holdUnsavedWork(bool holds) override;
  void announce(std::string_view text) override;

 private:
  void send(std::string_view bytes);
  void takeScreen();
  void leaveScreen();
  // Waits at most `timeout` (for ever when empty) and adds what came.
  void gatherKeyBytes(std::optional<Duration> timeout);

  TerminalView view_;
  ScreenCursor cursor_;  // the last presented, where a child that draws nothing leaves it
  std::string pending_;  // key bytes taken from the page and not handed out
  std::map<std::string, Program> programs_;
};
