// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's naive reference in a browser: the game's own module, but
// every wait runs as passes of 2 ms through the browser's timers, looking
// for a key at each pass, the way a loop that knows no deadlines would.
#include <emscripten.h>

#include "velmor_web_program.h"

namespace {

class NaiveBrowserPlatform : public BrowserPlatform {
 public:
  std::string readKeyBytes(std::optional<Duration> timeout) override {
    const TimePoint giveUp = timeout ? now() + *timeout : TimePoint::max();
    for (;;) {
      std::string keys = BrowserPlatform::readKeyBytes(Duration::zero());
      if (!keys.empty() || now() >= giveUp) {
        return keys;
      }
      emscripten_sleep(2);
    }
  }
};

}  // namespace

int main() {
  {
    NaiveBrowserPlatform browser;
    playVelmor(browser);
  }
  reportProgramEnded(0);
  return 0;
}
