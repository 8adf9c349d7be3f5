/* The least a terminal program can do to show the menu and echo keys: raw
   mode, the menu in one write, then every key written back as it comes. The
   menu's lines come from the file named on the command line. With "poll" as
   a second argument it waits for each key in poll(), beside a descriptor
   that could wake it, as a program must that also answers signals. */
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static char out[4096] = "\x1b[H\x1b[2J";
  static char text[4096];
  struct termios settings;
  int used = 7;
  ssize_t size;
  int fd;
  char key;
  int polling = argc == 3 && strcmp(argv[2], "poll") == 0;
  struct pollfd fds[2] = {{-1, POLLIN, 0}, {0, POLLIN, 0}};

  if (argc < 2 || (fd = open(argv[1], O_RDONLY)) < 0) return 2;
  size = read(fd, text, sizeof text);
  close(fd);
  for (ssize_t i = 0; i < size && used < (int)sizeof out - 24; ++i) {
    if (text[i] == '\n') out[used++] = '\r';
    out[used++] = text[i];
  }
  for (const char* p = "Your Selection > ? "; *p != '\0'; ++p) out[used++] = *p;
  if (polling) fds[0].fd = eventfd(0, 0);

  tcgetattr(0, &settings);
  cfmakeraw(&settings);
  tcsetattr(0, TCSADRAIN, &settings);
  if (write(1, out, (size_t)used) != used) return 1;
  while ((!polling || poll(fds, 2, -1) > 0) && read(0, &key, 1) == 1) {
    if (write(1, &key, 1) != 1) return 1;
  }
  return 0;
}
