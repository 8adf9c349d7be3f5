// The whole program beside others on the same pseudo-terminal harness: a
// floor program that only writes the menu and echoes keys (no terminal
// program can beat it), the same floor waiting for keys in poll() as any
// program must that also answers signals, and less -S showing the same menu
// lines. The runs alternate between the programs; the figures are medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser/main_menu.h"
#include "catalogue/catalogue.h"
#include "pty_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using zavelo::testing::PtyProcess;

constexpr int kRuns = 15;
constexpr int kKeys = 1000;

struct Program {
  const char* name;
  std::vector<std::string> argv;
  // Once the menu is drawn and the program waits for a key, the bytes it
  // took; 0 before. (zavelo switches keypad-transmit mode on after its first
  // frame: those bytes are not the menu's.)
  std::function<std::size_t(const std::string&)> drawnBytes;
  // What to type before keys are echoed (less echoes in its search prompt).
  std::string beforeKeys;
};

struct Figures {
  std::vector<double> spawnMs;
  std::vector<double> bytes;
  std::vector<double> echoUs;
  std::vector<double> rssKb;
  long long idleCpuNs = -1;
};

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Percentile99(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

bool Drawn(const Program& program, PtyProcess& session) {
  if (session.ReadUntil([&](const std::string& out) { return program.drawnBytes(out) > 0; })) return true;
  std::fprintf(stderr, "%s: the menu was not drawn\n", program.name);
  return false;
}

// A fresh start: the time to the menu drawn, and the bytes it took.
bool Spawn(const Program& program, Figures& figures) {
  auto start = Clock::now();
  PtyProcess session(program.argv);
  if (!Drawn(program, session)) return false;
  figures.spawnMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  figures.bytes.push_back(static_cast<double>(program.drawnBytes(session.output())));
  figures.rssKb.push_back(static_cast<double>(session.PeakRssKb()));
  return true;
}

// One key, from written to the first byte of the program's answer; then the
// rest of the answer is let in.
double EchoUs(PtyProcess& session, std::string_view key) {
  std::size_t before = session.output().size();
  auto start = Clock::now();
  session.Send(key);
  if (!session.ReadUntil([&](const std::string& out) { return out.size() > before; })) return -1;
  double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  session.ReadUntil([](const std::string&) { return false; }, std::chrono::milliseconds(1));
  return us;
}

void Settle(PtyProcess& session) {
  session.ReadUntil([](const std::string&) { return false; }, std::chrono::milliseconds(100));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ZAVELO FLOOR\n", argv[0]);
    return 2;
  }
  setenv("TERM", "xterm", 1);
  setenv("LESS", "", 1);
  setenv("LESSHISTFILE", "-", 1);
  std::string menuFile = "/tmp/zavelo-bench-menu.txt";
  {
    std::ofstream menu(menuFile);
    for (const std::string& line : zavelo::browser::MenuRows(zavelo::catalogue::Catalogue())) menu << line << '\n';
  }

  auto floorDrawn = [](const std::string& out) { return EndsWith(out, "Your Selection > ? ") ? out.size() : 0; };
  std::vector<Program> programs = {
      {"floor", {argv[2], menuFile}, floorDrawn, ""},
      {"floor, poll", {argv[2], menuFile, "poll"}, floorDrawn, ""},
      {"less -S", {"less", "-S", menuFile},
       [](const std::string& out) { return out.find("(END)") != std::string::npos ? out.size() : 0; }, "/"},
      {"zavelo", {argv[1]},
       [](const std::string& out) {
         std::size_t end = out.find("\x1b[?25h");
         return end == std::string::npos ? 0 : end + std::string_view("\x1b[?25h").size();
       },
       ""},
  };
  std::vector<Figures> figures(programs.size());
  for (int run = 0; run < kRuns; ++run) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      if (!Spawn(programs[p], figures[p])) return 1;
    }
  }

  // The three running side by side: each waits 3 s, then they take turns at
  // the keys, a letter then Backspace, so that all meet the same machine.
  std::vector<std::unique_ptr<PtyProcess>> sessions;
  for (const Program& program : programs) {
    sessions.push_back(std::make_unique<PtyProcess>(program.argv));
    if (!Drawn(program, *sessions.back())) return 1;
    Settle(*sessions.back());
  }
  std::vector<long long> cpuBefore;
  for (auto& session : sessions) cpuBefore.push_back(session->CpuNanoseconds());
  std::this_thread::sleep_for(std::chrono::seconds(3));
  for (std::size_t p = 0; p < sessions.size(); ++p) {
    figures[p].idleCpuNs = sessions[p]->CpuNanoseconds() - cpuBefore[p];
    if (!programs[p].beforeKeys.empty()) {
      sessions[p]->Send(programs[p].beforeKeys);
      Settle(*sessions[p]);
    }
  }
  for (int key = 0; key < kKeys; ++key) {
    for (std::size_t p = 0; p < sessions.size(); ++p) {
      double us = EchoUs(*sessions[p], key % 2 == 0 ? "a" : "\x7f");
      if (us < 0) {
        std::fprintf(stderr, "%s: no echo\n", programs[p].name);
        return 1;
      }
      figures[p].echoUs.push_back(us);
    }
  }

  const Figures& f = figures[0];
  const Figures& fp = figures[1];
  const Figures& l = figures[2];
  const Figures& z = figures[3];
  std::printf("\n%-30s %10s %10s %10s %10s %-4s %8s %8s %8s\n", "figure (median)", "floor", "floor,poll",
              "less -S", "zavelo", "", "z/floor", "z/less", "z/f,poll");
  auto row = [](const char* what, const char* unit, double floor, double floorPoll, double less, double zavelo) {
    std::printf("%-30s %10.3f %10.3f %10.3f %10.3f %-4s %8.2f %8.2f %8.2f\n", what, floor, floorPoll, less, zavelo,
                unit, floor > 0 ? zavelo / floor : 0, less > 0 ? zavelo / less : 0,
                floorPoll > 0 ? zavelo / floorPoll : 0);
  };
  row("spawn to menu drawn", "ms", Median(f.spawnMs), Median(fp.spawnMs), Median(l.spawnMs), Median(z.spawnMs));
  row("bytes to draw the menu", "B", Median(f.bytes), Median(fp.bytes), Median(l.bytes), Median(z.bytes));
  row("keystroke to echo, median", "us", Median(f.echoUs), Median(fp.echoUs), Median(l.echoUs), Median(z.echoUs));
  row("keystroke to echo, p99", "us", Percentile99(f.echoUs), Percentile99(fp.echoUs), Percentile99(l.echoUs),
      Percentile99(z.echoUs));
  row("CPU waiting 3 s, all threads", "ns", static_cast<double>(f.idleCpuNs), static_cast<double>(fp.idleCpuNs),
      static_cast<double>(l.idleCpuNs), static_cast<double>(z.idleCpuNs));
  row("peak RSS (VmHWM)", "kB", Median(f.rssKb), Median(fp.rssKb), Median(l.rssKb), Median(z.rssKb));
  std::printf("(%d starts each, alternating; then %zu keys each, taking turns)\n", kRuns, z.echoUs.size());
  return 0;
}
