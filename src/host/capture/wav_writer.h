// A 16-bit stereo PCM WAV file written as the sound comes. The header's
// sizes are brought up to date every second of sound and at the end, always
// after the samples they count: a run cut short leaves a file that players
// read up to its last full second.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace host::capture {

class WavWriter {
 public:
  // Creates `path`; on failure returns nothing and sets `error`.
  static std::unique_ptr<WavWriter> create(const std::string& path, uint32_t rate, std::string& error);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Appends `frames` interleaved left/right frames.
  void append(const int16_t* stereo, size_t frames);
  // Writes the final sizes and closes the file; returns what went wrong, or
  // an empty string.
  std::string close();

  uint64_t frames() const { return frames_; }

 private:
  WavWriter(std::FILE* file, std::string path, uint32_t rate);
  void update_header();

  std::FILE* file_;
  std::string path_;
  uint32_t rate_;
  uint64_t frames_ = 0;
  uint64_t frames_in_header_ = 0;
  bool failed_ = false;
  bool full_ = false;
};

}  // namespace host::capture
