#include "pty_seat.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

#include "proc.h"
#include "raw_modes.h"
#include "vt_emulator.h"

namespace zavelo::explore {

namespace {

using std::chrono::milliseconds;

// env drops the caller's own choice of printer and then runs the binary in its own process, so the
// process id stays the same.
std::vector<std::string> Command(const std::string& binary, const PrintSettings& printing) {
  return {"env", "-u", "LPDEST", "-u", "PRINTER", "TERM=xterm", "CUPS_SERVER=" + printing.server,
          "CUPS_SERVERROOT=" + printing.serverRoot, "HOME=" + printing.home, binary};
}

}  // namespace

PtySeat::PtySeat(const std::string& binary, const PrintSettings& printing) : program_(Command(binary, printing)) {}

bool PtySeat::Start(std::string& why, const std::string& typedAhead) {
  if (!typedAhead.empty()) Send(typedAhead);
  for (int tries = 0; tries < 200 && terminal_.empty(); ++tries) {
    std::string link = ProcLink(program_.pid(), "fd/0");
    if (link.starts_with("/dev/pts/")) terminal_ = link;
    if (terminal_.empty()) std::this_thread::sleep_for(milliseconds(10));
  }
  if (terminal_.empty()) why = "cannot tell the program's terminal";
  return !terminal_.empty();
}

// Whatever the program has written, without waiting for more.
void PtySeat::ReadOutput() {
  std::size_t before;
  do {
    before = program_.output().size();
    // The predicate never accepts, so nothing in the output ends a read early; the loop stops
    // after the first round that adds no bytes.
    program_.ReadUntil([](const std::string&) { return false; }, milliseconds(5));
  } while (program_.output().size() != before);
}

void PtySeat::FeedScreen() {
  ReadOutput();
  const std::string& output = program_.output();
  screen_.Feed(std::string_view(output).substr(fed_));
  fed_ = output.size();
}

View PtySeat::Look() {
  FeedScreen();
  View view;
  view.columns = columns_;
  view.height = rows_;
  for (int row = 1; row <= rows_; ++row) view.rows.push_back(screen_.Row(row));
  view.cursorRow = screen_.row();
  view.cursorColumn = screen_.column();
  view.cursorShown = screen_.cursorVisible();
  view.keypadAny = view.keypadAll = screen_.keypadTransmit();
  view.bells = screen_.bells();
  termios modes = program_.SettingsNow();
  view.raw = RawModes(modes);
  view.output = program_.output().size();
  return view;
}

Activity PtySeat::Program() {
  // Exit is asked first, so that /proc is not consulted for a process already known to have ended.
  if (program_.Exited()) return Activity::Gone;
  return ActivityOf(program_.pid());
}

bool PtySeat::InputPending() {
  // FIONREAD on the program's side counts the input still unread there. O_NOCTTY keeps this
  // terminal from becoming the explorer's controlling one.
  int fd = open(terminal_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int pending = 0;
  bool any = ioctl(fd, FIONREAD, &pending) == 0 && pending > 0;
  close(fd);
  return any;
}

void PtySeat::Send(const std::string& bytes) {
  if (!RawModes(program_.SettingsNow())) echoed_ = true;
  program_.Send(bytes);
}

void PtySeat::Signal(int signo) { program_.Signal(signo); }

// What the program wrote before the resize is drawn at the size before it.
void PtySeat::Resize(int columns, int rows) {
  FeedScreen();
  columns_ = columns;
  rows_ = rows;
  screen_.Resize(rows, columns);
  program_.Resize(rows, columns);
}

void PtySeat::Stall(bool stalled) {
  program_.StopOutput(stalled);
}

// Seen gone, a program whose threads are still ending is not reaped yet:
// its status comes a moment later.
std::optional<int> PtySeat::Status() {
  std::optional<int> status = program_.WaitForExit(milliseconds(2000));
  if (!status) return std::nullopt;
  // Death by signal 15 gives 143, as a shell would report it.
  if (WIFSIGNALED(*status)) return 128 + WTERMSIG(*status);
  return WEXITSTATUS(*status);
}

// An ending signal may cut a frame the terminal had not read yet: only the
// program's own end leaves whole frames behind.
std::string PtySeat::ModesDiffer(bool ownEnd) {
  if (!program_.SettingsAsFound()) return "the terminal's modes are not those the program found";
  // Keys typed before the program set its modes were echoed by the
  // terminal, not written by the program.
  if (!ownEnd || echoed_) return {};
  testing::VtEmulator terminal(25, 80);
  terminal.Feed(program_.output());
  if (!terminal.faults.empty()) return "the terminal got output it cannot show: " + terminal.faults.front();
  return {};
}

}  // namespace zavelo::explore
