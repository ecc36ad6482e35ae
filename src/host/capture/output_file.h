// A file written under a fresh temporary name in its target's folder and
// renamed over the target only when complete, so that the target is either
// the whole new file or what stood there before.
//
// The temporary is created exclusively, never through a link, under a short
// random name (any name the target may legally have still fits beside it).
// Whatever is left of it after a failure is removed; only a process killed
// outright leaves it behind.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace host::capture {

// Whether `path` can take an output: its folder exists and can be written,
// and nothing but a regular file stands at it. An empty string, or a
// one-line message that names the file and the reason.
std::string check_output_path(const std::string& path);

// A fresh random name in the folder of `path`, of the temporaries' form; the
// file is not made.
std::string temporary_name_beside(const std::string& path);

class OutputFile {
 public:
  // On failure returns nothing and sets `error`.
  static std::unique_ptr<OutputFile> create(const std::string& path, std::string& error);
  // A file with no name in the folder of `path`, for what a run makes on
  // the way to `path` (another program reads and writes it by temporary()):
  // it is gone when it is abandoned or the process ends, however it ends.
  // commit() only says whether every write went through; the file stays
  // open until it is abandoned. Where the file system has no unnamed files,
  // a named temporary as create() makes, removed when it is abandoned.
  static std::unique_ptr<OutputFile> create_unnamed(const std::string& path, std::string& error);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& path() const { return path_; }
  // The temporary's name, for a program that writes it by name (for an
  // unnamed file, its name under /proc while this process runs).
  const std::string& temporary() const { return temporary_; }

  // All of `size` bytes at the end, or at `offset`. False after a failure,
  // which is kept for commit().
  bool write(const void* data, size_t size);
  bool write_at(const void* data, size_t size, off_t offset);
  // What has been written at the end so far.
  off_t size() const { return size_; }
  bool failed() const { return errno_ != 0; }

  // Puts the file in place of the target. An empty string, or what went
  // wrong ("cannot write PATH: reason"); then the temporary is gone and the
  // target untouched. `replace` false: an existing target is kept and the
  // error is EEXIST's.
  std::string commit(bool replace = true);
  // Removes the temporary.
  void abandon();
  // "cannot write PATH: reason" for an error number.
  std::string message(int error) const;

 private:
  OutputFile(std::string path, std::string temporary, int fd, bool unnamed = false);

  std::string path_;
  std::string temporary_;
  int fd_;
  bool unnamed_;
  off_t size_ = 0;
  int errno_ = 0;
};

}  // namespace host::capture
