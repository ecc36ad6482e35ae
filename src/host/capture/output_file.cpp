#include "host/capture/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host::capture {

namespace {

constexpr int kNameAttempts = 64;

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// What stands at a path, as a person would call it.
const char* kind_of(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "something";
}

std::string not_regular(const std::string& path, mode_t mode) {
  return "cannot write " + path + ": it is " + kind_of(mode) + ", not a regular file";
}

// The file attributes chattr sets (FS_IOC_GETFLAGS); none on a file system
// that keeps none.
int attributes_of(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = 0;
  close(fd);
  return flags;
}

// What would keep a finished file from taking the target's name, found
// before the run: an immutable or append-only folder (nothing in it can be
// renamed), an immutable or append-only target, or a target of another
// user's in a sticky folder (as the system's temporary folder is).
std::string why_not_replaceable(const std::string& path, const std::string& folder, const struct stat& folder_info) {
  const int folder_flags = attributes_of(folder);
  if (folder_flags & (FS_IMMUTABLE_FL | FS_APPEND_FL))
    return "cannot write " + path + ": its folder is " +
           std::string(folder_flags & FS_IMMUTABLE_FL ? "immutable" : "append-only") +
           " (chattr), so a finished file cannot take its name";
  struct stat target {};
  if (lstat(path.c_str(), &target) != 0) return {};
  const int flags = attributes_of(path);
  if (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL))
    return "cannot replace " + path + ": it is " + std::string(flags & FS_IMMUTABLE_FL ? "immutable" : "append-only") +
           " (chattr)";
  const uid_t me = geteuid();
  if ((folder_info.st_mode & S_ISVTX) && me != 0 && target.st_uid != me && folder_info.st_uid != me)
    return "cannot replace " + path + ": it belongs to another user in a sticky folder";
  return {};
}

// "stormharbour-" and eight random letters and digits: 26 characters with
// ".part", whatever the target's name.
std::string random_name() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[8] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy source: the exclusive creation still keeps it safe.
    const auto seed = static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(reinterpret_cast<uintptr_t>(bytes));
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i % 4 * 8)) + static_cast<unsigned char>(i * 37);
  }
  std::string name = "stormharbour-";
  for (const unsigned char byte : bytes) name += kLetters[byte % (sizeof kLetters - 1)];
  return name + ".part";
}

}  // namespace

std::string check_output_path(const std::string& path) {
  if (path.empty()) return "an output needs a file name";
  const std::string folder = folder_of(path);
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return "cannot write " + path + ": " + std::strerror(ENOTDIR);
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  const struct stat folder_info = info;
  if (lstat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return not_regular(path, info.st_mode);
  } else if (errno != ENOENT) {
    return "cannot write " + path + ": " + std::strerror(errno);
  }
  return why_not_replaceable(path, folder, folder_info);
}

std::string temporary_name_beside(const std::string& path) {
  const std::string folder = folder_of(path);
  return folder == "/" ? "/" + random_name() : folder + "/" + random_name();
}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path, std::string& error) {
  error = check_output_path(path);
  if (!error.empty()) return nullptr;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string temporary = temporary_name_beside(path);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return std::unique_ptr<OutputFile>(new OutputFile(path, std::move(temporary), fd));
    if (errno != EEXIST) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return nullptr;
    }
  }
  error = "cannot write " + path + ": no free temporary name beside it";
  return nullptr;
}

std::unique_ptr<OutputFile> OutputFile::create_unnamed(const std::string& path, std::string& error) {
#ifdef O_TMPFILE
  const int fd = open(folder_of(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0)
    return std::unique_ptr<OutputFile>(
        new OutputFile(path, "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd), fd, true));
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return nullptr;
  }
#endif
  // A named temporary that stays one: removed when abandoned.
  auto named = create(path, error);
  if (named) named->unnamed_ = true;
  return named;
}

OutputFile::OutputFile(std::string path, std::string temporary, int fd, bool unnamed)
    : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd), unnamed_(unnamed) {}

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::write(const void* data, size_t size) {
  if (!write_at(data, size, size_)) return false;
  size_ += static_cast<off_t>(size);
  return true;
}

bool OutputFile::write_at(const void* data, size_t size, off_t offset) {
  if (fd_ < 0 || errno_ != 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t written = pwrite(fd_, bytes, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A short write with no error number is a full disk.
      errno_ = written < 0 ? errno : ENOSPC;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
    offset += written;
  }
  return true;
}

std::string OutputFile::message(int error) const { return "cannot write " + path_ + ": " + std::strerror(error); }

std::string OutputFile::commit(bool replace) {
  if (fd_ < 0) return message(EBADF);
  if (unnamed_) return errno_ == 0 ? std::string() : message(errno_);
  int error = errno_;
  // Some file systems report a full disk only here.
  if (error == 0 && fsync(fd_) != 0 && errno != EINVAL) error = errno;
  if (close(fd_) != 0 && error == 0 && errno != EINTR) error = errno;
  fd_ = -1;
  if (error == 0) {
    // The target may have changed since the run started.
    struct stat info {};
    if (lstat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      const std::string why = not_regular(path_, info.st_mode);
      unlink(temporary_.c_str());
      return why;
    }
    const int moved = replace ? rename(temporary_.c_str(), path_.c_str())
                              : renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
    if (moved == 0) {
      temporary_.clear();
      return {};
    }
    error = errno;
  }
  std::string said = message(error);
  if (unlink(temporary_.c_str()) != 0)
    said += "; its temporary " + temporary_ + " stays (cannot remove it: " + std::strerror(errno) + ")";
  temporary_.clear();
  return said;
}

void OutputFile::abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  // An unnamed file has nothing to remove; its stand-in under a name has.
  if (!temporary_.empty() && !temporary_.starts_with("/proc/")) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace host::capture
