// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real game and two naive references in a pseudo-terminal of 80x25
// and prints what they cost: CPU, wake-ups, bytes sent to the terminal, peak
// memory and key latency, idle in the menu, idle in play and in the intro.
//
//   velmor_bench VELMOR NAIVE_REFERENCE [RUNS]
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "estate/estate.h"
#include "pty/pty_process.h"
#include "screen/day_tick.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Counts as doubles, as the figures that are computed from them.
struct Usage {
  double cpuSeconds = 0;
  double wakeUps = 0;  // voluntary context switches
  double peakMiB = 0;
};

// A field of /proc/PID/status after its name; throws std::invalid_argument
// for a line that holds no number there.
double statusNumber(const std::string& line, std::size_t nameLength) {
  return static_cast<double>(std::stol(line.substr(nameLength)));
}

Usage usageOf(pid_t pid) {
  Usage usage;
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long onCpuNs = 0;
  if (schedstat >> onCpuNs) {
    usage.cpuSeconds = static_cast<double>(onCpuNs) / 1e9;
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
      usage.wakeUps = statusNumber(line, 24);
    }
    if (line.rfind("VmHWM:", 0) == 0) {
      usage.peakMiB = statusNumber(line, 6) / 1024;  // given in KiB
    }
  }
  return usage;
}

struct Program {
  PtyProcess process;
  std::string output;  // everything the program sent
  Clock::time_point started = Clock::now();

  // In an xterm-like terminal of 80x25, with `environment`'s changes.
  Program(const std::vector<std::string>& argv, const std::string& folder,
          const std::vector<std::string>& environment = {})
      : process(PtyProgram{argv, withTerminalType(environment), folder}) {}

  static std::vector<std::string> withTerminalType(const std::vector<std::string>& environment) {
    std::vector<std::string> changes{"TERM=xterm-256color"};
    changes.insert(changes.end(), environment.begin(), environment.end());
    return changes;
  }

  pid_t pid() const { return process.pid(); }

  // Reads what arrives until `until`; returns the bytes read.
  std::size_t pump(Clock::time_point until) {
    const std::size_t before = output.size();
    for (auto left = until - Clock::now(); left > Clock::duration::zero(); left = until - Clock::now()) {
      if (!process.read(std::chrono::ceil<std::chrono::milliseconds>(left), output)) {
        break;
      }
    }
    return output.size() - before;
  }

  // One read of what arrives within `wait`; the bytes read.
  std::size_t readOnce(Clock::duration wait) {
    const std::size_t before = output.size();
    process.read(std::chrono::ceil<std::chrono::milliseconds>(wait), output);
    return output.size() - before;
  }

  // Waits until the output from `from` on holds `text`, looking after every
  // read.
  bool waitFor(const std::string& text, std::size_t from, Clock::duration timeout) {
    const auto until = Clock::now() + timeout;
    while (output.find(text, from) == std::string::npos) {
      if (Clock::now() >= until) {
        return false;
      }
      readOnce(std::min<Clock::duration>(until - Clock::now(), 20ms));
    }
    return true;
  }

  void send(const std::string& bytes) { process.send(bytes); }
};

// The game's random numbers come from the time of day. Under a frozen clock
// they repeat, so a time can be found whose first days bring no event: an
// estate message would wait for Esc and stop the measurement. The first tax
// message comes on day 22 whatever the time; the measurements end before.
// Returns the frozen time as faketime wants it, found by playing the first
// `days` ticks of a new game on the headless console.
std::string quietFrozenTime(int days) {
  for (int hundredths = 0; hundredths < 360000; ++hundredths) {
    HeadlessPlatform platform;
    platform.clockTime = TimeOfDay{12, hundredths / 6000, hundredths / 100 % 60, hundredths % 100};
    Console con;
    con.platform = &platform;
    Game game;
    startNewGame(game.estate);
    try {
      for (int day = 0; day < days; ++day) {
        runDayTick(con, game, day == 0 ? TickEntry::Full : TickEntry::Plain);
      }
    } catch (const ScriptExhausted&) {
      continue;  // a message waited for a key
    }
    char text[64];
    static_cast<void>(std::snprintf(text, sizeof text, "2026-01-01 %02d:%02d:%02d.%02d",
                                    platform.clockTime.hours, platform.clockTime.minutes,
                                    platform.clockTime.seconds, platform.clockTime.hundredths));
    return text;
  }
  return {};
}

struct Figures {
  double cpuPercent = 0;
  double wakeUpsPerSecond = 0;
  double bytesPerSecond = 0;
};

Figures measureIdle(Program& program, Clock::duration length) {
  const Usage before = usageOf(program.pid());
  const auto start = Clock::now();
  const std::size_t bytes = program.pump(start + length);
  const double elapsed = seconds(Clock::now() - start);
  const Usage after = usageOf(program.pid());
  return Figures{100 * (after.cpuSeconds - before.cpuSeconds) / elapsed,
                 (after.wakeUps - before.wakeUps) / elapsed, static_cast<double>(bytes) / elapsed};
}

struct Latency {
  double medianMs = 0;
  double maxMs = 0;
};

// `effect` gives, for the k-th key (from 1), the text whose arrival shows the
// key's effect; empty means the first byte after the key does.
template <typename Effect>
Latency measureLatency(Program& program, const std::string& key, int count, Effect effect) {
  std::vector<double> samples;
  for (int k = 1; k <= count; ++k) {
    program.pump(Clock::now() + std::chrono::milliseconds(60 + (k * 37) % 90));
    const std::size_t from = program.output.size();
    const auto sent = Clock::now();
    program.send(key);
    const std::string marker = effect(k);
    if (marker.empty()) {
      while (program.output.size() == from && Clock::now() - sent < 1s) {
        program.readOnce(1s);
      }
    } else if (!program.waitFor(marker, from, 1s)) {
      continue;
    }
    samples.push_back(1000 * seconds(Clock::now() - sent));
  }
  if (samples.empty()) {
    return {};
  }
  std::sort(samples.begin(), samples.end());
  return Latency{samples[samples.size() / 2], samples.back()};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Row {
  std::vector<double> cpu, wake, bytes, peak, latencyMedian, latencyMax, length;
};

void printRow(const char* scenario, const char* program, const Row& row) {
  auto cell = [](const std::vector<double>& v, const char* format) {
    char text[32];
    if (v.empty()) {
      return std::string("-");
    }
    static_cast<void>(std::snprintf(text, sizeof text, format, median(v)));
    return std::string(text);
  };
  std::printf("| %-14s | %-22s | %9s | %9s | %11s | %8s | %9s | %9s | %8s |\n", scenario, program,
              cell(row.cpu, "%.3f").c_str(), cell(row.wake, "%.1f").c_str(), cell(row.bytes, "%.0f").c_str(),
              cell(row.peak, "%.1f").c_str(), cell(row.latencyMedian, "%.2f").c_str(),
              cell(row.latencyMax, "%.2f").c_str(), cell(row.length, "%.2f").c_str());
}

// The environment that freezes the time of day at a quiet one, so that no
// estate message stops the play measurements; none without libfaketime.
std::vector<std::string> quietClock() {
  if (!canFreezeClock()) {
    static_cast<void>(
        std::fprintf(stderr, "faketime is missing: a random event may stop the play measurements\n"));
    return {};
  }
  const std::string time = quietFrozenTime(21);
  static_cast<void>(std::fprintf(stderr, "frozen time of day: %s\n", time.c_str()));
  return frozenClock(time);
}

// The intro with no key: until the title's first frame line.
void measureIntro(const std::string& velmor, const std::string& folder, Row& row) {
  Program game({velmor}, folder);
  const bool reached = game.waitFor("\xE2\x95\x94", 0, 30s);  // "╔"
  const Usage usage = usageOf(game.pid());
  if (reached) {
    row.length.push_back(seconds(Clock::now() - game.started));
  }
  row.wake.push_back(usage.wakeUps);
  row.cpu.push_back(100 * usage.cpuSeconds / seconds(Clock::now() - game.started));
  row.bytes.push_back(static_cast<double>(game.output.size()));
  row.peak.push_back(usage.peakMiB);
}

void addIdle(Row& row, const Figures& figures) {
  row.cpu.push_back(figures.cpuPercent);
  row.wake.push_back(figures.wakeUpsPerSecond);
  row.bytes.push_back(figures.bytesPerSecond);
}

void addLatency(Row& row, const Latency& latency) {
  row.latencyMedian.push_back(latency.medianMs);
  row.latencyMax.push_back(latency.maxMs);
}

// Idle in the menu, then idle in play and the latency of the tax key.
void measureGame(const std::string& velmor, const std::string& folder, const std::vector<std::string>& clock,
                 Clock::duration idle, Row& menuRow, Row& playRow) {
  Program game({velmor}, folder, clock);
  // One key ends each phase of the intro; the title cannot be skipped.
  while (game.output.find("\xE2\x95\x94") == std::string::npos && Clock::now() - game.started < 30s) {
    game.send(" ");
    game.pump(Clock::now() + 30ms);
  }
  game.waitFor("NEW GAME", 0, 30s);
  game.pump(Clock::now() + 300ms);
  addIdle(menuRow, measureIdle(game, idle));

  const std::size_t from = game.output.size();
  game.send("n");
  game.waitFor("\xD0\xA0\xD0\xAB\xD0\x9D\xD0\x9E\xD0\x9A", from, 10s);  // "РЫНОК"
  game.pump(Clock::now() + 1500ms);
  addIdle(playRow, measureIdle(game, idle));
  addLatency(playRow, measureLatency(game, "6", 50, [](int) { return std::string(); }));
  playRow.peak.push_back(usageOf(game.pid()).peakMiB);
}

// A naive reference idle, then the latency of its key.
void measureReference(const std::string& naive, bool sleeps, const std::string& folder, Clock::duration idle,
                      Row& row) {
  std::vector<std::string> args{naive};
  if (sleeps) {
    args.push_back("sleep");
  }
  Program reference(args, folder);
  reference.pump(Clock::now() + 500ms);
  addIdle(row, measureIdle(reference, idle));
  addLatency(row, measureLatency(reference, "x", 50, [](int k) { return "K=" + std::to_string(k) + ";"; }));
  row.peak.push_back(usageOf(reference.pid()).peakMiB);
}

void printTable(int runs, Clock::duration idle, std::map<std::string, Row>& rows) {
  std::printf("Median of %d runs; idle phases last %lld s; latency over 50 keys.\n\n", runs,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(idle).count()));
  std::printf("| %-14s | %-22s | %9s | %9s | %11s | %8s | %9s | %9s | %8s |\n", "scenario", "program",
              "CPU %", "wakeups/s", "bytes/s", "peak MiB", "key med ms", "key max ms", "length s");
  std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(16, '-').c_str(), std::string(24, '-').c_str(),
              std::string(11, '-').c_str(), std::string(11, '-').c_str(), std::string(13, '-').c_str(),
              std::string(10, '-').c_str(), std::string(11, '-').c_str(), std::string(11, '-').c_str(),
              std::string(10, '-').c_str());
  printRow("intro, no key", "velmor", rows["intro"]);
  printRow("menu idle", "velmor", rows["menu idle"]);
  printRow("play idle", "velmor", rows["play idle"]);
  printRow("play idle", "naive, busy poll", rows["ref busy poll"]);
  printRow("play idle", "naive, 2 ms sleep", rows["ref 2 ms sleep"]);
  std::printf("\nIntro row: wake-ups and bytes are totals for the whole intro, CPU %% over its length.\n");
  std::printf("Physical limits: an unchanged screen needs 0 bytes/s; a game day changes the day counter,\n");
  std::printf("one cell and its cursor move (ESC [ 2 ; 2 6 H and the digit: 8 bytes), so about 8 bytes/s.\n");
}

// RUNS as given: a whole number from 1; none for any other text.
std::optional<int> runsOf(std::string_view text) {
  int runs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), runs);
  if (error != std::errc{} || end != text.data() + text.size() || runs < 1) {
    return std::nullopt;
  }
  return runs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<int> runs = argc > 3 ? runsOf(argv[3]) : 3;
  if (argc < 3 || argc > 4 || !runs) {
    static_cast<void>(std::fprintf(stderr, "usage: %s VELMOR NAIVE_REFERENCE [RUNS]\n", argv[0]));
    return 2;
  }
  // Absolute, since each program starts in a scratch folder.
  const std::string velmor = std::filesystem::absolute(argv[1]).string();
  const std::string naive = std::filesystem::absolute(argv[2]).string();
  char folderTemplate[] = "/tmp/velmor-bench-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) {
    std::perror("velmor_bench: a scratch folder");
    return 1;
  }
  const std::string folder = folderTemplate;
  const auto idle = 10s;
  const std::vector<std::string> clock = quietClock();

  std::map<std::string, Row> rows;
  for (int run = 1; run <= *runs; ++run) {
    static_cast<void>(std::fprintf(stderr, "run %d of %d\n", run, *runs));
    measureIntro(velmor, folder, rows["intro"]);
    measureGame(velmor, folder, clock, idle, rows["menu idle"], rows["play idle"]);
    measureReference(naive, false, folder, idle, rows["ref busy poll"]);
    measureReference(naive, true, folder, idle, rows["ref 2 ms sleep"]);
  }
  printTable(*runs, idle, rows);

  std::error_code removed;
  std::filesystem::remove_all(folder, removed);
  return removed ? 1 : 0;
}
