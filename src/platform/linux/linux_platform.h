// The platform on a Linux terminal.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/key_queue.h"
#include "platform/linux/bells.h"
#include "platform/linux/line_renderer.h"
#include "platform/linux/renderer.h"
#include "platform/linux/stdin_reader.h"
#include "platform/linux/terminal_owner.h"
#include "platform/platform.h"
#include "printing/printer.h"

namespace zavelo::platform {

// The line to print, and then end with status 1, if the stack the system
// gives the program is too small for it; checked before the platform is
// made, since it lives on that stack.
std::optional<std::string> StackProblem();

class LinuxPlatform final : public Platform, private TerminalOwner::Listener, private printing::PrintWait {
 public:
  LinuxPlatform();
  ~LinuxPlatform();

  // Takes what the run needs, without touching the terminal; the one line to
  // print, and then end with status 1, if it cannot start or the terminal is
  // too small.
  std::optional<std::string> Start();

  SystemVersion Version() override;
  bool StdinIsConsole() override { return stdinIsConsole_; }
  bool StdoutIsConsole() override { return stdoutIsConsole_; }
  TextScreen& Screen() override { return screen_; }
  void WriteStdout(std::string_view text) override;
  void Beep() override;
  void AlsoToStderr(std::string_view line) override;
  void OpenPrinter() override;
  PrinterResult StartPrintJob() override { return printer_->StartJob(); }
  PrinterResult WritePrinter(std::string_view bytes) override { return printer_->Write(bytes); }
  PrinterResult EndPrintJob(std::string_view subject) override { return printer_->EndJob(subject); }
  void InstallWatcher(KeyWatcher& watcher) override;
  std::optional<Key> TakeKey() override;
  void WaitForInput() override;
  void DropTypedAhead() override { queue_.Clear(); }
  void Sleep(int milliseconds) override;
  void HoldDrawing(bool hold) override;

 private:
  int Close(int status) override;
  void KeysArrived() override;
  void BreakSignal() override;
  void Resized() override;
  void Redraw() override;
  void Released() override;
  void TerminalLost() override;
  bool ReadingLinesOfTerminal() const { return lines_ && stdinIsTerminal_; }
  int BeginPrintWait() override;
  bool BreakDuringPrintWait() override;

  bool Flush(int waitMs);
  void FlushOrEnd();
  void FinishStart();
  void DrawScreen(int waitMs);
  bool SendStdout();
  void OutputFailed();

  KeyQueue queue_;
  TerminalOwner owner_;
  bool stdinIsConsole_ = false;
  bool stdoutIsConsole_ = false;
  bool stdinIsTerminal_ = false;
  bool stdoutIsTerminal_ = false;
  bool lines_ = false;  // the terminal is drawn on as lines
  bool held_ = false;   // a pause holds drawing
  bool stderrIsElsewhere_ = true;
  TextScreen screen_;
  Renderer renderer_;
  LineRenderer lineRenderer_;
  std::string frame_;
  std::string stdout_;
  Bells bells_;  // beeps wait for the next frame
  bool outputFailed_ = false;
  StdinReader stdin_;
  std::unique_ptr<printing::Printer> printer_;  // made when echo is first switched on
  bool servicesFound_ = false;  // Start has had everything the program needs
  bool started_ = false;        // FinishStart has run
  int wakeFd_ = -1;
  std::atomic<bool> redraw_{false};
  // The size a resize found, rows and columns in one value (0: none new),
  // so that it is never read half old, half new.
  std::atomic<std::uint64_t> resized_{0};
  // A resize that came after the pause key: drawn once the pause ends.
  std::atomic<std::uint64_t> resizedInPause_{0};
};

}  // namespace zavelo::platform
