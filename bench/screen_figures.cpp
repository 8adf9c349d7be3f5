// Figures of the real program on a pseudo-terminal: the bytes it writes to
// draw the menu and every recipe page against the least any program could
// send for them, and the CPU it uses while it waits at the menu.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "browser/main_menu.h"
#include "catalogue/catalogue.h"
#include "pty_process.h"

namespace {

using zavelo::testing::PtyProcess;

// The marker that ends each frame the browser draws before it waits for a
// reply: the cursor shown again.
constexpr std::string_view kCursorShown = "\x1b[?25h";

// The text, CR LF after each line, one clear and the prompt with its "? ".
std::size_t MenuLowerBound() {
  std::size_t bytes = std::string_view("\x1b[H\x1b[2J").size();
  for (const std::string& line : zavelo::browser::MenuRows(zavelo::catalogue::Catalogue())) {
    bytes += line.size() + 2;
  }
  return bytes + std::string_view("Your Selection > ? ").size();
}

// The text, CR LF after each line, one clear, the prompt and, when the reply
// goes on the row below, the move there.
std::size_t PageLowerBound(const zavelo::browser::Page& page) {
  std::size_t bytes = std::string_view("\x1b[H\x1b[2J").size();
  for (std::string_view line : page.lines) bytes += line.size() + 2;
  bytes += page.prompt.text.size();
  if (page.prompt.form == zavelo::browser::PromptForm::NextLine) bytes += 2;
  return bytes;
}

void Report(const char* what, std::size_t bytes, std::size_t bound) {
  std::printf("%-26s %6zu   lower bound %5zu   ratio %.3f\n", what, bytes, bound,
              static_cast<double>(bytes) / static_cast<double>(bound));
}

// Walks all 25 pages from recipe 1, answering each prompt.
bool PageFigures(PtyProcess& session) {
  const auto& catalogue = zavelo::catalogue::Catalogue();
  session.Send("1\r");
  std::size_t total = 0;
  std::size_t totalBound = 0;
  for (int n = 1; n <= catalogue.count(); ++n) {
    int number = 1;
    for (const zavelo::browser::Page& page : catalogue.recipe(n).pages) {
      std::size_t from = session.output().size();
      if (!session.ReadUntilEnds(kCursorShown)) return false;
      std::string frame = session.output().substr(from);
      char what[48];
      std::snprintf(what, sizeof what, "recipe %d page %d bytes", n, number++);
      Report(what, frame.size(), PageLowerBound(page));
      total += frame.size();
      totalBound += PageLowerBound(page);
      session.Send("x\r");
    }
  }
  Report("all 25 pages bytes", total, totalBound);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s BINARY\n", argv[0]);
    return 2;
  }
  PtyProcess session({argv[1]});
  if (!session.ReadUntil([](const std::string& out) { return out.find(kCursorShown) != std::string::npos; })) {
    std::fprintf(stderr, "the menu was not drawn\n");
    return 1;
  }
  Report("menu bytes", session.output().find(kCursorShown) + kCursorShown.size(), MenuLowerBound());
  // What follows the first frame, keypad-transmit mode switched on, is no
  // page's.
  session.ReadUntil([](const std::string&) { return false; }, std::chrono::milliseconds(100));

  long long before = session.CpuNanoseconds();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  long long used = session.CpuNanoseconds() - before;
  std::printf("CPU while waiting 3 s       %6lld ns (all threads)\n", used);

  if (!PageFigures(session)) {
    std::fprintf(stderr, "a page was not drawn\n");
    return 1;
  }
  return 0;
}
