// Where a capture's file goes as it is made: appended in order, with a few
// bytes patched in place once they are known (a header's sizes). A file
// sink writes straight into its OutputFile, so a capture's memory stays the
// same however long the run; a memory sink serves the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "host/capture/output_file.h"

namespace host::capture {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void append(const uint8_t* data, size_t size) = 0;
  void append(const std::vector<uint8_t>& bytes) { append(bytes.data(), bytes.size()); }
  void append(std::initializer_list<uint8_t> bytes) { append(bytes.begin(), bytes.size()); }
  virtual void patch(uint64_t offset, const uint8_t* data, size_t size) = 0;
  // Bytes appended so far.
  virtual uint64_t size() const = 0;
};

class MemorySink : public ByteSink {
 public:
  void append(const uint8_t* data, size_t size) override { bytes.insert(bytes.end(), data, data + size); }
  void patch(uint64_t offset, const uint8_t* data, size_t size) override {
    for (size_t i = 0; i < size; ++i) bytes[offset + i] = data[i];
  }
  uint64_t size() const override { return bytes.size(); }
  std::vector<uint8_t> bytes;
};

// Buffers appends into pieces of 64 KB; a failure is the file's, kept for
// its commit().
class FileSink : public ByteSink {
 public:
  explicit FileSink(OutputFile& file) : file_(file) { buffer_.reserve(kPiece); }
  ~FileSink() override { flush(); }
  void append(const uint8_t* data, size_t size) override;
  void patch(uint64_t offset, const uint8_t* data, size_t size) override;
  uint64_t size() const override { return written_ + buffer_.size(); }
  void flush();

 private:
  static constexpr size_t kPiece = 64 * 1024;
  OutputFile& file_;
  std::vector<uint8_t> buffer_;
  uint64_t written_ = 0;
};

}  // namespace host::capture
