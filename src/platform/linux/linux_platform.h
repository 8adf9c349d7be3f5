// The platform on a Linux terminal.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/key_queue.h"
#include "platform/linux/keyboard_thread.h"
#include "platform/linux/printer.h"
#include "platform/linux/renderer.h"
#include "platform/linux/stdin_reader.h"
#include "platform/linux/terminal.h"
#include "platform/platform.h"

namespace zavelo::platform {

// Opens /dev/null on any of descriptors 0, 1 and 2 found closed, so that
// nothing else is ever opened in their place.
struct StandardDescriptors {
  StandardDescriptors();
};

class LinuxPlatform final : public Platform, private KeyboardEvents {
 public:
  LinuxPlatform();
  ~LinuxPlatform();

  // A display too small for the screen, said in one line; none if it fits.
  std::optional<std::string> SizeProblem() const;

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

 private:
  int Close(int status) override;
  void KeysArrived() override;
  void SignalArrived(int signo) override;

  bool Flush();
  void FlushOrEnd();
  void DrawScreen();
  bool SendStdout();
  void Suspend();
  void Resume();
  void EndBySignal(int signo);

  StandardDescriptors descriptors_;
  Terminal terminal_;
  const bool stdinIsConsole_;
  const bool stdoutIsConsole_;
  const bool stderrIsElsewhere_;
  TextScreen screen_;
  Renderer renderer_;
  std::string frame_;
  std::string stdout_;
  int bells_ = 0;
  bool outputFailed_ = false;
  KeyQueue queue_;
  StdinReader stdin_;
  std::unique_ptr<Printer> printer_;  // made when echo is first switched on
  int wakeFd_;
  KeyboardThread keyboard_;
  // Held while a frame is written, so that giving the terminal away on a
  // signal never cuts a sequence in half.
  std::timed_mutex terminalMutex_;
  std::atomic<bool> redraw_{false};
  std::atomic<int> resizedRows_{0};
  std::atomic<int> resizedColumns_{0};
  bool rawWanted_ = false;
};

}  // namespace zavelo::platform
