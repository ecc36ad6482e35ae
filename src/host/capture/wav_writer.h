// A 16-bit stereo PCM WAV file written as the sound comes, under a
// temporary name beside its target (see output_file.h) that becomes the
// target at close(). The header's sizes are brought up to date every second
// of sound and at the end, and never count more than the file holds: a run
// killed outright leaves a temporary that players read up to its last full
// second, and the target as it was. A file that passes 4 GiB is RF64
// (formats/wav_format.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/wav_format.h"
#include "host/capture/output_file.h"

namespace host::capture {

class WavWriter {
 public:
  // Starts the file for `path`; on failure returns nothing and sets `error`.
  // `expected_frames`: how long the run's sound will be, if that is known:
  // a plain WAV when it fits, RF64 when not; unknown, room for RF64.
  // `most_plain_bytes`: where a plain WAV's 32-bit sizes end (a test may
  // move it).
  static std::unique_ptr<WavWriter> create(const std::string& path, uint32_t rate, std::string& error,
                                           std::optional<uint64_t> expected_frames = std::nullopt,
                                           uint64_t most_plain_bytes = formats::kMostPlainWavDataBytes);
  // The sound of another output, in an unnamed file beside `for_path`
  // (OutputFile::create_unnamed) that another program reads by file_name()
  // after close(), until the writer is destroyed.
  static std::unique_ptr<WavWriter> create_unnamed(const std::string& for_path, uint32_t rate, std::string& error,
                                                   std::optional<uint64_t> expected_frames = std::nullopt);
  // Without close(), the temporary is removed and the target left alone.
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Appends `frames` interleaved left/right frames.
  void append(const int16_t* stereo, size_t frames);
  // Writes the final sizes and puts the file in place; returns what went
  // wrong (then the target is as it was), or an empty string.
  std::string close();

  uint64_t frames() const { return frames_; }
  const std::string& file_name() const { return name_; }

 private:
  WavWriter(std::unique_ptr<OutputFile> file, uint32_t rate, formats::WavLayout layout, uint64_t most_plain_bytes);
  static std::unique_ptr<WavWriter> start(std::unique_ptr<OutputFile> file, uint32_t rate, std::string& error,
                                          std::optional<uint64_t> expected_frames, uint64_t most_plain_bytes);
  void flush();
  void update_header();

  std::unique_ptr<OutputFile> file_;
  std::string path_;
  std::string name_;  // the file's own name, for a file without one
  bool keep_open_ = false;
  uint32_t rate_;
  formats::WavLayout layout_;
  uint64_t most_plain_bytes_;
  std::vector<uint8_t> buffer_;
  uint64_t frames_ = 0;
  uint64_t frames_in_header_ = 0;
  bool full_ = false;
};

}  // namespace host::capture
