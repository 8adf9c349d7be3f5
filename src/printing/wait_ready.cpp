/*
 * Polls the printer's descriptor and the wake descriptor together, working out the time left
 * afresh each round, so interruptions do not restart the wait.
 */
#include "printing/wait_ready.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace zavelo::printing {

namespace {

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // poll takes a negative timeout as no limit; 5 ms past the deadline gives 0, one last look.
  return static_cast<int>(std::max<long long>(0, left.count()));
}

}  // namespace

Waited WaitReady(int fd, short events, int wakeFd, PrintWait& wait,
                 std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    int ready = poll(fds, 2, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Waited::Failed;
    if (ready == 0) return Waited::TimedOut;
    // Comes first: a break wins even when fd is ready too.
    if (fds[1].revents != 0 && wait.BreakDuringPrintWait()) return Waited::Broken;
    // POLLERR and POLLHUP, reported unasked, count as Ready too.
    if (fds[0].revents != 0) return Waited::Ready;
  }
}

}  // namespace zavelo::printing
