// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real game and two naive references in a pseudo-terminal of 80x25
// and prints what they cost: CPU, wake-ups, bytes sent to the terminal, peak
// memory and key latency, idle in the menu, idle in play and in the intro.
//
//   velmor_bench VELMOR NAIVE_REFERENCE [RUNS]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "estate/estate.h"
#include "screen/day_tick.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Usage {
  double cpuSeconds = 0;
  long wakeUps = 0;  // voluntary context switches
  long peakKiB = 0;
};

Usage usageOf(pid_t pid) {
  Usage usage;
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long onCpuNs = 0;
  if (schedstat >> onCpuNs) {
    usage.cpuSeconds = onCpuNs / 1e9;
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
      usage.wakeUps = std::atol(line.c_str() + 24);
    }
    if (line.rfind("VmHWM:", 0) == 0) {
      usage.peakKiB = std::atol(line.c_str() + 6);
    }
  }
  return usage;
}

struct Program {
  pid_t pid = -1;
  int master = -1;
  std::string output;  // everything the program sent
  Clock::time_point started;

  Program(const std::vector<std::string>& argv, const std::string& folder,
          const std::vector<std::string>& environment = {}) {
    winsize size{25, 80, 0, 0};
    pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0) {
        _exit(127);
      }
      setenv("TERM", "xterm-256color", 1);
      for (const auto& entry : environment) {
        putenv(const_cast<char*>(entry.c_str()));
      }
      std::vector<char*> args;
      for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
      }
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    started = Clock::now();
  }

  ~Program() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) {
      close(master);
    }
  }

  // Reads what arrives until `until`; returns the bytes read.
  std::size_t pump(Clock::time_point until) {
    std::size_t total = 0;
    for (;;) {
      const auto left = until - Clock::now();
      const int ms = static_cast<int>(
          std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, ms) <= 0) {
        return total;
      }
      char buffer[65536];
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) {
        return total;
      }
      output.append(buffer, got);
      total += got;
      if (Clock::now() >= until) {
        return total;
      }
    }
  }

  // One read of what arrives within `wait`; the bytes read.
  std::size_t readOnce(Clock::duration wait) {
    const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, std::max(ms, 0)) <= 0) {
      return 0;
    }
    char buffer[65536];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) {
      return 0;
    }
    output.append(buffer, got);
    return got;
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

  void send(const std::string& bytes) {
    if (write(master, bytes.data(), bytes.size()) < 0) {
      std::perror("write");
    }
  }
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
    std::snprintf(text, sizeof text, "2026-01-01 %02d:%02d:%02d.%02d", platform.clockTime.hours,
                  platform.clockTime.minutes, platform.clockTime.seconds, platform.clockTime.hundredths);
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
  const Usage before = usageOf(program.pid);
  const auto start = Clock::now();
  const std::size_t bytes = program.pump(start + length);
  const double elapsed = seconds(Clock::now() - start);
  const Usage after = usageOf(program.pid);
  return Figures{100 * (after.cpuSeconds - before.cpuSeconds) / elapsed,
                 (after.wakeUps - before.wakeUps) / elapsed, bytes / elapsed};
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
    std::snprintf(text, sizeof text, format, median(v));
    return std::string(text);
  };
  std::printf("| %-14s | %-22s | %9s | %9s | %11s | %8s | %9s | %9s | %8s |\n", scenario, program,
              cell(row.cpu, "%.3f").c_str(), cell(row.wake, "%.1f").c_str(), cell(row.bytes, "%.0f").c_str(),
              cell(row.peak, "%.1f").c_str(), cell(row.latencyMedian, "%.2f").c_str(),
              cell(row.latencyMax, "%.2f").c_str(), cell(row.length, "%.2f").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s VELMOR NAIVE_REFERENCE [RUNS]\n", argv[0]);
    return 2;
  }
  // Absolute, since each program starts in a scratch folder.
  const std::string velmor = std::filesystem::absolute(argv[1]).string();
  const std::string naive = std::filesystem::absolute(argv[2]).string();
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  char folderTemplate[] = "/tmp/velmor-bench-XXXXXX";
  const std::string folder = mkdtemp(folderTemplate);
  const auto idle = 10s;

  // Found by the build; empty when libfaketime was missing there.
  const std::string faketime = VELMOR_FAKETIME_LIBRARY;
  std::vector<std::string> frozen;
  if (!faketime.empty() && std::filesystem::exists(faketime)) {
    const std::string time = quietFrozenTime(21);
    std::fprintf(stderr, "frozen time of day: %s\n", time.c_str());
    frozen = {std::string("LD_PRELOAD=") + faketime, "FAKETIME=" + time, "FAKETIME_DONT_FAKE_MONOTONIC=1",
              "TZ=UTC"};
  } else {
    std::fprintf(stderr, "faketime is missing: a random event may stop the play measurements\n");
  }

  std::map<std::string, Row> rows;
  for (int run = 1; run <= runs; ++run) {
    std::fprintf(stderr, "run %d of %d\n", run, runs);
    {
      // The intro with no key: until the title's first frame line.
      Program game({velmor}, folder);
      const bool reached = game.waitFor("\xE2\x95\x94", 0, 30s);  // "╔"
      const Usage usage = usageOf(game.pid);
      Row& row = rows["intro"];
      if (reached) {
        row.length.push_back(seconds(Clock::now() - game.started));
      }
      row.wake.push_back(usage.wakeUps);
      row.cpu.push_back(100 * usage.cpuSeconds / seconds(Clock::now() - game.started));
      row.bytes.push_back(game.output.size());
      row.peak.push_back(usage.peakKiB / 1024.0);
    }
    {
      Program game({velmor}, folder, frozen);
      // One key ends each phase of the intro; the title cannot be skipped.
      while (game.output.find("\xE2\x95\x94") == std::string::npos && Clock::now() - game.started < 30s) {
        game.send(" ");
        game.pump(Clock::now() + 30ms);
      }
      game.waitFor("NEW GAME", 0, 30s);
      game.pump(Clock::now() + 300ms);
      const Figures menu = measureIdle(game, idle);
      Row& menuRow = rows["menu idle"];
      menuRow.cpu.push_back(menu.cpuPercent);
      menuRow.wake.push_back(menu.wakeUpsPerSecond);
      menuRow.bytes.push_back(menu.bytesPerSecond);

      const std::size_t from = game.output.size();
      game.send("n");
      game.waitFor("\xD0\xA0\xD0\xAB\xD0\x9D\xD0\x9E\xD0\x9A", from, 10s);  // "РЫНОК"
      game.pump(Clock::now() + 1500ms);
      const Figures play = measureIdle(game, idle);
      Row& playRow = rows["play idle"];
      playRow.cpu.push_back(play.cpuPercent);
      playRow.wake.push_back(play.wakeUpsPerSecond);
      playRow.bytes.push_back(play.bytesPerSecond);

      const Latency latency = measureLatency(game, "6", 50, [](int) { return std::string(); });
      playRow.latencyMedian.push_back(latency.medianMs);
      playRow.latencyMax.push_back(latency.maxMs);
      playRow.peak.push_back(usageOf(game.pid).peakKiB / 1024.0);
    }
    for (const bool sleeps : {false, true}) {
      std::vector<std::string> args{naive};
      if (sleeps) {
        args.push_back("sleep");
      }
      Program reference(args, folder);
      reference.pump(Clock::now() + 500ms);
      const Figures figures = measureIdle(reference, idle);
      Row& row = rows[sleeps ? "ref 2 ms sleep" : "ref busy poll"];
      row.cpu.push_back(figures.cpuPercent);
      row.wake.push_back(figures.wakeUpsPerSecond);
      row.bytes.push_back(figures.bytesPerSecond);
      const Latency latency =
          measureLatency(reference, "x", 50, [](int k) { return "K=" + std::to_string(k) + ";"; });
      row.latencyMedian.push_back(latency.medianMs);
      row.latencyMax.push_back(latency.maxMs);
      row.peak.push_back(usageOf(reference.pid).peakKiB / 1024.0);
    }
  }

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
  std::string cleanup = "rm -rf '" + folder + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
