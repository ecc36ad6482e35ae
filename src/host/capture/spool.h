// A temporary file with no name (made in a folder and unlinked at once) for
// what a capture must keep until the end of the run but not in memory: it
// goes when the program does, however it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host::capture {

class Spool {
 public:
  // In `folder`; on failure returns nothing and sets `error` (naming `for_path`).
  static std::unique_ptr<Spool> create(const std::string& folder, const std::string& for_path, std::string& error);
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  void append(const uint8_t* data, size_t size);
  // Everything appended, piece by piece, in order. False with `error` set
  // when it could not be read back whole (or a write to it failed).
  bool read_all(const std::function<void(const uint8_t* data, size_t size)>& piece, std::string& error);
  uint64_t size() const { return written_ + buffer_.size(); }

 private:
  Spool(int fd, std::string for_path);
  void flush();

  int fd_;
  std::string for_path_;
  std::vector<uint8_t> buffer_;
  uint64_t written_ = 0;
  int errno_ = 0;
};

}  // namespace host::capture
