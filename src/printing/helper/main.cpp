// zavelo-print: the browser's print helper. It takes one job over its
// standard input and output (printing/protocol.h) and hands it to the print
// system when told to print it; told nothing, it prints nothing.
//
//   zavelo-print <destination>     (an empty name: the default destination)
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "printing/helper/destination.h"
#include "printing/protocol.h"
#include "printing/write_all.h"

namespace zavelo::printing::helper {

namespace {

// More text than any screen output could make: a job that big is dropped.
constexpr std::size_t kMaxJob = 16 * 1024 * 1024;
constexpr std::size_t kMaxHeader = 32;

struct Message {
  std::string word;
  std::string text;
};

// The browser's terminal is not ours: its keys, its hang-up and its job
// control are not for this process, which ends when its socket closes.
void KeepOffTheTerminal() {
  for (int signo : {SIGINT, SIGQUIT, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) signal(signo, SIG_IGN);
}

// The print system may ask for a password; nobody is there to type one.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

bool ReadExactly(char* buffer, std::size_t size) {
  while (size > 0) {
    ssize_t n = read(0, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// "<word> <length>\n" and that many bytes; nothing at the end of input or
// for anything else.
std::optional<Message> ReadMessage() {
  std::string header;
  char c = 0;
  while (ReadExactly(&c, 1) && c != '\n') {
    if (header.size() == kMaxHeader) return std::nullopt;
    header += c;
  }
  std::size_t blank = header.find(' ');
  if (c != '\n' || blank == std::string::npos) return std::nullopt;
  std::size_t length = 0;
  const char* first = header.data() + blank + 1;
  const char* last = header.data() + header.size();
  auto [end, error] = std::from_chars(first, last, length);
  if (error != std::errc() || end != last || first == last || length > kMaxMessage) return std::nullopt;
  Message message{header.substr(0, blank), std::string(length, '\0')};
  if (!ReadExactly(message.text.data(), length)) return std::nullopt;
  return message;
}

// A program that is gone has nobody to answer: a failed write is left as it is.
void Answer(std::string_view line) {
  std::string text(line);
  text += '\n';
  WriteAll(1, text);
}

void AnswerFault(const PrinterResult& fault) {
  char status[8];
  std::snprintf(status, sizeof status, "%04X", static_cast<unsigned>(fault.error) & 0xFFFFu);
  Answer(std::string(kFault) + " " + std::string(WireName(fault.fault)) + " " + status);
}

int Run(const char* name) {
  Destination destination(name);
  if (PrinterResult fault = destination.Check(); fault.fault != PrinterFault::None) {
    AnswerFault(fault);
    return 1;
  }
  Answer(kReady);
  std::string job;
  while (std::optional<Message> message = ReadMessage()) {
    if (message->word == kLine) {
      if (job.size() + message->text.size() > kMaxJob) return 3;
      job += message->text;
    } else if (message->word == kPrint) {
      PrinterResult fault = destination.Print(message->text.c_str(), job);
      if (fault.fault != PrinterFault::None) {
        AnswerFault(fault);
        return 1;
      }
      Answer(kPrinted);
      return 0;
    } else {
      return 2;
    }
  }
  return 0;  // the browser is gone, or never asked: nothing is printed
}

}  // namespace

}  // namespace zavelo::printing::helper

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zavelo-print <destination>  (started by zavelo, not by hand)\n");
    return 2;
  }
  zavelo::printing::helper::KeepOffTheTerminal();
  cupsSetPasswordCB2(zavelo::printing::helper::NoPassword, nullptr);
  return zavelo::printing::helper::Run(argv[1][0] != '\0' ? argv[1] : nullptr);
}
