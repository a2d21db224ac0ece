// SPDX-License-Identifier: GPL-3.0-or-later
// A naive game loop for comparison: every pass polls the keyboard without
// waiting and rewrites 24 coloured number fields.
// With an argument it sleeps 2 ms per pass instead of spinning.
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char**) {
  const bool sleepEachPass = argc > 1;
  termios saved{};
  if (tcgetattr(0, &saved) != 0) {
    std::perror("naive_reference: the terminal");
    return 1;
  }
  termios raw = saved;
  cfmakeraw(&raw);
  if (tcsetattr(0, TCSANOW, &raw) != 0) {
    std::perror("naive_reference: raw mode");
    return 1;
  }
  long keys = 0;
  long pass = 0;
  std::string frame;
  for (;;) {
    ++pass;
    frame.clear();
    char field[64];
    for (int i = 0; i < 24; ++i) {
      const int row = 2 + i % 12;
      const int column = i < 12 ? 2 : 41;
      static_cast<void>(std::snprintf(field, sizeof field, "\x1b[%d;%dH\x1b[%dm %ld ", row, column,
                                      31 + i % 7, i == 0 ? keys : pass / 500 + i));
      frame += field;
    }
    static_cast<void>(std::snprintf(field, sizeof field, "\x1b[20;2HK=%ld;", keys));
    frame += field;
    if (write(1, frame.data(), frame.size()) < 0) {
      break;
    }
    pollfd in{0, POLLIN, 0};
    if (poll(&in, 1, 0) == 1) {
      char c;
      if (read(0, &c, 1) != 1 || c == 27) {
        break;
      }
      ++keys;
    }
    if (sleepEachPass) {
      const timespec twoMs{0, 2000000};
      nanosleep(&twoMs, nullptr);
    }
  }
  return tcsetattr(0, TCSANOW, &saved) == 0 ? 0 : 1;
}
