/*
 * Reads a board file whole and gives its text to board::read_board; trouble before that comes back
 * as a reading whose only fault is the reason.
 */
#include "host/board/board_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

board::BoardReading read_board_file(const std::string& path) {
  board::BoardReading refused;
  refused.file_name = path;
  auto refuse = [&](std::string message) {
    refused.faults.push_back({0, 0, std::move(message)});
    return refused;
  };
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return refuse(std::string("cannot read the board file: ") + std::strerror(errno));
  struct stat info {};
  // The open descriptor is asked, not the path, so type and size belong to the file that is read.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return refuse("is not a regular file: give the board file itself");
  }
  if (static_cast<uint64_t>(info.st_size) > board::kLargestBoardFile) {
    close(fd);
    refused.faults.push_back(board::too_big_fault(static_cast<uint64_t>(info.st_size)));
    return refused;
  }
  std::string text(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t got = read(fd, text.data() + done, text.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // A file that has shrunk since fstat ends the loop early, and the resize drops the zero bytes
    // left over.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  close(fd);
  text.resize(done);
  return board::read_board(text, path);
}

}  // namespace host
