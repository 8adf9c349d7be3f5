// A platform that plays a user from a script, for the tests: keys arrive when
// the program waits, or the moment a text appears on the screen; everything
// the program shows and writes is kept to be read back.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_queue.h"
#include "platform/platform.h"
#include "platform/redirected_input.h"

namespace zavelo::platform {

struct ScriptedOptions {
  bool stdinIsConsole = true;
  bool stdoutIsConsole = true;
  SystemVersion version{3, 30};
};

// A print job as the printer got it.
struct PrintJob {
  std::string text;
  std::string subject;
  bool ended = false;
};

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted {};

// The screen as the program left it at one moment.
struct ScreenShot {
  std::vector<std::string> rows;  // rows 1 to 25, trailing blanks removed
  int cursorRow;
  int cursorColumn;
  bool cursorVisible;

  const std::string& row(int number) const { return rows[number - 1]; }
};

class ScriptedPlatform final : public Platform, private RowObserver {
 public:
  explicit ScriptedPlatform(ScriptedOptions options = {});

  // The script. Each Type or Press is one burst of keys, given to the
  // program at its next wait for input; in text, '\r' and '\n' are Enter.
  void Type(std::string_view text);
  void Press(std::vector<Key> keys);
  // Keys typed before the program starts.
  void TypeAhead(std::string_view text);
  // Keys pressed the moment any row first shows text, while the program
  // is drawing (the cursor has just moved on to another row).
  void WhenShown(std::string_view text, std::vector<Key> keys);
  // Bytes of redirected standard input.
  void SetStdin(std::string bytes) { stdin_ = std::move(bytes); }
  // After those bytes, the read fails with errno instead of finding the end.
  void FailStdinRead(int error) { stdinError_ = static_cast<std::uint8_t>(error); }
  // The printer device fails: at the open, or at a write, with errno.
  void FailPrinterOpen(int error) { printerOpenError_ = error; }
  void FailPrinterWrite(int error) { printerWriteError_ = error; }

  // What the program did.
  ScreenShot Shot() const;
  std::string RowText(int row) const { return Shot().row(row); }
  // The screen at each wait for input, in order.
  const std::vector<ScreenShot>& waits() const { return waits_; }
  const std::string& stdoutBytes() const { return stdout_; }
  const std::vector<std::string>& stderrLines() const { return stderr_; }
  // Everything written to the printer, and the same split into its jobs.
  const std::string& printerBytes() const { return printer_; }
  const std::vector<PrintJob>& printJobs() const { return jobs_; }
  bool printerOpened() const { return printerOpened_; }
  int beeps() const { return beeps_; }
  const std::vector<int>& sleeps() const { return sleeps_; }
  bool watcherInstalled() const { return watcherInstalled_; }
  std::size_t burstsLeft() const { return bursts_.size(); }
  bool ended() const { return ended_; }

  // Platform
  SystemVersion Version() override { return options_.version; }
  bool StdinIsConsole() override { return options_.stdinIsConsole; }
  bool StdoutIsConsole() override { return options_.stdoutIsConsole; }
  TextScreen& Screen() override { return screen_; }
  void WriteStdout(std::string_view text) override { stdout_ += text; }
  void Beep() override;
  void AlsoToStderr(std::string_view line) override { stderr_.emplace_back(line); }
  void OpenPrinter() override { printerOpened_ = true; }
  PrinterResult StartPrintJob() override;
  PrinterResult WritePrinter(std::string_view bytes) override;
  PrinterResult EndPrintJob(std::string_view subject) override;
  void InstallWatcher(KeyWatcher& watcher) override;
  std::optional<Key> TakeKey() override;
  void WaitForInput() override;
  void DropTypedAhead() override { queue_.Clear(); }
  void Sleep(int milliseconds) override { sleeps_.push_back(milliseconds); }
  void HoldDrawing(bool hold) override { drawingHeld_ = hold; }
  bool drawingHeld() const { return drawingHeld_; }

 private:
  struct Trigger {
    std::string text;
    std::vector<Key> keys;
  };

  int Close(int status) override;
  void RowChanged() override;
  void Deliver(const std::vector<Key>& keys);

  ScriptedOptions options_;
  TextScreen screen_;
  KeyQueue queue_;
  std::vector<Key> typedAhead_;
  std::deque<std::vector<Key>> bursts_;
  std::vector<Trigger> triggers_;
  std::string stdin_;
  std::size_t stdinRead_ = 0;
  RedirectedInput stdinKeys_;
  std::uint8_t stdinError_ = 0;
  int printerOpenError_ = 0;
  int printerWriteError_ = 0;
  bool printerOpened_ = false;
  bool watcherInstalled_ = false;
  bool ended_ = false;
  bool drawingHeld_ = false;
  std::vector<ScreenShot> waits_;
  std::string stdout_;
  std::vector<std::string> stderr_;
  std::string printer_;
  std::vector<PrintJob> jobs_;
  int beeps_ = 0;
  std::vector<int> sleeps_;
};

// The keys for a text, as typed: printable characters, '\r' or '\n' Enter.
std::vector<Key> KeysFor(std::string_view text);

}  // namespace zavelo::platform
