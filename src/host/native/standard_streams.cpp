/*
 * Fills gaps among descriptors 0 to 2, and writes console text while keeping the first failure for
 * a later report.
 */
#include "host/native/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

int g_console_errno = 0;

}  // namespace

void open_missing_standard_streams() {
  // Ascending order fills the lower numbers first, so open() lands on the one under test.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is the one that is closed.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

void write_console(const std::string& text) {
  const char* data = text.data();
  size_t size = text.size();
  // A write may take only part of the text, so the rest is offered again; after a failure, later
  // calls write nothing.
  while (size > 0 && g_console_errno == 0) {
    const ssize_t written = write(STDOUT_FILENO, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      g_console_errno = written < 0 ? errno : EIO;
      break;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
}

std::string console_failure() {
  if (g_console_errno == 0) return {};
  return std::string("cannot write the closing text to standard output: ") + std::strerror(g_console_errno);
}

}  // namespace host
