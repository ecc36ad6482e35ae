/*
 * Gathers appended bytes and passes them to the file once 64 KB or more are waiting.
 */
#include "host/capture/byte_sink.h"

namespace host::capture {

void FileSink::append(const uint8_t* data, size_t size) {
  buffer_.insert(buffer_.end(), data, data + size);
  if (buffer_.size() >= kPiece) flush();
}

void FileSink::patch(uint64_t offset, const uint8_t* data, size_t size) {
  // Waiting bytes go first, so they cannot later overwrite the patch.
  flush();
  file_.write_at(data, size, static_cast<off_t>(offset));
}

void FileSink::flush() {
  if (buffer_.empty()) return;
  file_.write(buffer_.data(), buffer_.size());
  written_ += buffer_.size();
  buffer_.clear();
}

}  // namespace host::capture
