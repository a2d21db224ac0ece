#pragma once
// Tones: one at a time; a tone returns at once and the next waits for it.
// Durations are PC clock ticks of 1/18.2 s.
#include <source_location>

struct Console;

void playTone(Console& con, int hertz, float ticks,
              std::source_location where = std::source_location::current());
void consoleBeep(Console& con);
