/*
 * Gathers appended bytes in buffer_, moves them to an unnamed file once 64 KiB are waiting, and
 * replays them in order through a callback. The first write or read error is kept in errno_;
 * append() reports nothing, so a failure comes out only from read_all().
 */
#include "host/capture/spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host::capture {

namespace {
constexpr size_t kPiece = 64 * 1024;
}  // namespace

std::unique_ptr<Spool> Spool::create(const std::string& folder, const std::string& for_path, std::string& error) {
  int fd = -1;
#ifdef O_TMPFILE
  fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
  if (fd < 0) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = folder + "/stormharbour-XXXXXXXX.spool";
    // The 6 is the length of ".spool", the suffix after the X's that mkostemps replaces. After the
    // unlink the open descriptor still reaches the data.
    fd = mkostemps(name.data(), 6, O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
  }
  if (fd < 0) {
    error = "cannot write " + for_path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<Spool>(new Spool(fd, for_path));
}

Spool::Spool(int fd, std::string for_path) : fd_(fd), for_path_(std::move(for_path)) { buffer_.reserve(kPiece); }

Spool::~Spool() { close(fd_); }

void Spool::append(const uint8_t* data, size_t size) {
  buffer_.insert(buffer_.end(), data, data + size);
  if (buffer_.size() >= kPiece) flush();
}

void Spool::flush() {
  size_t done = 0;
  // After an error this loop is skipped but the buffer is still cleared, so a failed spool does
  // not grow in memory.
  while (done < buffer_.size() && errno_ == 0) {
    const ssize_t wrote = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      errno_ = wrote < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(wrote);
  }
  written_ += done;
  buffer_.clear();
}

bool Spool::read_all(const std::function<void(const uint8_t* data, size_t size)>& piece, std::string& error) {
  flush();
  std::vector<uint8_t> chunk(kPiece);
  uint64_t read_back = 0;
  while (errno_ == 0 && read_back < written_) {
    // pread leaves the file position alone, so later appends still land at the end.
    const ssize_t got = pread(fd_, chunk.data(), chunk.size(), static_cast<off_t>(read_back));
    if (got < 0 && errno == EINTR) continue;
    // Reaching the file's end before written_ bytes is a failure too, kept as EIO.
    if (got <= 0) {
      errno_ = got < 0 ? errno : EIO;
      break;
    }
    piece(chunk.data(), static_cast<size_t>(got));
    read_back += static_cast<uint64_t>(got);
  }
  if (errno_ != 0) {
    error = "cannot write " + for_path_ + ": " + std::strerror(errno_);
    return false;
  }
  return true;
}

}  // namespace host::capture
