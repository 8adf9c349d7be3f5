// Printer echo through the system's print service. The browser does not
// link or load the print system's library: a helper program does, started
// for each job on a socket of its own (printing/protocol.h says what they say).
// The helper holds the job until it is told to print it. If this process
// ends before that, however it ends (SIGKILL included), the socket closes
// and the helper drops the job: no signal handler has anything to do.
//
// Every wait on the helper is bounded: a helper that has had no answer from
// the print service in 30 seconds is a printer that is not ready. A break
// during a wait ends it at once. Either way the helper is killed, and the
// job it holds is not printed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include "printing/printer.h"

namespace zavelo::printing {

class PrintQueue final : public Printer {
 public:
  // destination: a print destination's name, or empty for the print
  // system's default; helper: the helper's path relative to the folder of
  // this program's executable; wait: what the waits on it show and heed.
  PrintQueue(std::string destination, const char* helper, PrintWait& wait)
      : destination_(std::move(destination)), helper_(helper), wait_(wait) {}
  ~PrintQueue() override;
  PrintQueue(const PrintQueue&) = delete;
  PrintQueue& operator=(const PrintQueue&) = delete;

  // Switching echo on starts nothing.
  void Open() override {}
  // Starts the helper, which checks the destination before it answers.
  PrinterResult StartJob() override;
  PrinterResult Write(std::string_view bytes) override;
  PrinterResult EndJob(std::string_view subject) override;

 private:
  PrinterResult Spawn();
  PrinterResult Send(std::string_view word, std::string_view text);
  PrinterResult SendAll(std::string_view bytes);
  PrinterResult Await(std::string_view answer);
  PrinterResult WaitOn(short events, int wakeFd, std::chrono::steady_clock::time_point deadline);
  PrinterResult Abandon(PrinterResult result);
  PrinterResult Finish(PrinterResult result);

  std::string destination_;
  const char* helper_;
  PrintWait& wait_;
  pid_t pid_ = -1;
  int socket_ = -1;
};

}  // namespace zavelo::printing
