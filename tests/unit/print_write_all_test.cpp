// Writing every byte to the printer device and the print helper's socket:
// what was written, and why it stopped short. The printer device and the
// program's end of the socket never block: a descriptor that is full now
// stops the write with EAGAIN, and its caller decides how long to wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "printing/write_all.h"

namespace zavelo::printing {
namespace {

// A pipe of one page (4096 bytes), whose write end never blocks.
class SmallPipe {
 public:
  SmallPipe() {
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    if (fcntl(fds_[1], F_SETPIPE_SZ, 4096) < 0) ADD_FAILURE() << "F_SETPIPE_SZ: " << std::strerror(errno);
  }
  ~SmallPipe() {
    CloseReadEnd();
    close(fds_[1]);
  }
  SmallPipe(const SmallPipe&) = delete;
  SmallPipe& operator=(const SmallPipe&) = delete;

  int writeEnd() const { return fds_[1]; }
  void CloseReadEnd() {
    if (fds_[0] >= 0) close(fds_[0]);
    fds_[0] = -1;
  }
  std::string ReadAll() {
    std::string got;
    char buffer[1024];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }

 private:
  int fds_[2] = {-1, -1};
};

std::string Bytes(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

// How far a write got, and errno as it left it.
struct Stop {
  std::size_t written;
  int error;
};

Stop WriteAndSee(int fd, std::string_view bytes) {
  errno = 0;
  std::size_t written = WriteAll(fd, bytes);
  return {written, errno};
}

TEST(WriteAllTest, WritesEveryByteInOrder) {
  SmallPipe pipe;
  std::string text = Bytes(3000);
  EXPECT_EQ(WriteAll(pipe.writeEnd(), text), text.size());
  EXPECT_EQ(pipe.ReadAll(), text);
}

TEST(WriteAllTest, ADescriptorThatIsFullForNowStopsItWithEagainAndSaysHowFarItGot) {
  SmallPipe pipe;
  std::string text = Bytes(10000);
  Stop stop = WriteAndSee(pipe.writeEnd(), text);
  ASSERT_GT(stop.written, 0u);
  ASSERT_LT(stop.written, text.size());
  EXPECT_EQ(stop.error, EAGAIN);
  EXPECT_EQ(pipe.ReadAll(), text.substr(0, stop.written));
}

// The printer device's fault is read from errno.
TEST(WriteAllTest, ADeviceWithNoRoomLeavesEnospc) {
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0) << std::strerror(errno);
  Stop stop = WriteAndSee(full, "a line\r\n");
  close(full);
  EXPECT_EQ(stop.written, 0u);
  EXPECT_EQ(stop.error, ENOSPC);
}

// The program ignores SIGPIPE, as this test does while it writes.
TEST(WriteAllTest, AReaderThatIsGoneLeavesEpipe) {
  struct sigaction ignore{};
  struct sigaction before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  SmallPipe pipe;
  pipe.CloseReadEnd();
  Stop stop = WriteAndSee(pipe.writeEnd(), "a line\r\n");
  sigaction(SIGPIPE, &before, nullptr);
  EXPECT_EQ(stop.written, 0u);
  EXPECT_EQ(stop.error, EPIPE);
}

}  // namespace
}  // namespace zavelo::printing
