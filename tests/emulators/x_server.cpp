#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace zavelo::emulators {

namespace {

constexpr std::chrono::seconds kStartDeadline{10};

// One entry of an X authority file, each field as a big-endian length and
// its bytes: any address and any display number (family 0xffff, both empty),
// so that it serves whatever display the server picks.
std::string AuthorityEntry(const std::string& cookie) {
  auto field = [](const std::string& bytes) {
    std::string out;
    out += static_cast<char>(bytes.size() >> 8);
    out += static_cast<char>(bytes.size() & 0xff);
    return out + bytes;
  };
  return std::string("\xff\xff", 2) + field("") + field("") + field("MIT-MAGIC-COOKIE-1") +
         field(cookie);
}

std::string RandomBytes(std::size_t count) {
  std::ifstream random("/dev/urandom", std::ios::binary);
  std::string bytes(count, '\0');
  if (!random.read(bytes.data(), static_cast<std::streamsize>(count))) {
    throw std::runtime_error("cannot read /dev/urandom");
  }
  return bytes;
}

// What Xvfb writes on its -displayfd descriptor: the display number and a
// line feed, once it accepts clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  auto end = std::chrono::steady_clock::now() + kStartDeadline;
  while (number.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())
                    .count();
    pollfd readable{fd, POLLIN, 0};
    if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) return "";
    char buffer[16];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return "";
    number.append(buffer, static_cast<std::size_t>(n));
  }
  return number.substr(0, number.find('\n'));
}

}  // namespace

XServer::XServer() {
  std::string authority = dir_.File("authority");
  {
    std::ofstream file(authority, std::ios::binary);
    file << AuthorityEntry(RandomBytes(16));
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // Clients reach it on its abstract socket only: with the socket in
  // /tmp/.X11-unix too, the server would make that folder where the machine
  // has none, and leave it behind.
  xvfb_ = std::make_unique<ChildProcess>(
      Launch{{"Xvfb", "-displayfd", "3", "-auth", authority, "-nolisten", "tcp", "-nolisten", "unix", "-noreset",
              "-screen", "0", "1024x768x24"},
             {},
             dir_.File("xvfb.log"),
             pipeFds[1]});
  close(pipeFds[1]);
  std::string number = ReadDisplayNumber(pipeFds[0]);
  close(pipeFds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start:\n" + Log());
  display_ = ":" + number;
}

std::vector<std::string> XServer::ClientEnvironment() const {
  return {"DISPLAY=" + display_, "XAUTHORITY=" + dir_.File("authority")};
}

XServer& SharedXServer() {
  static XServer server;
  return server;
}

}  // namespace zavelo::emulators
