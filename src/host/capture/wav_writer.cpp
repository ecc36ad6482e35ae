#include "host/capture/wav_writer.h"

#include <bit>
#include <cstring>

namespace host::capture {

namespace {

static_assert(std::endian::native == std::endian::little, "samples are written as they lie in memory");

constexpr uint32_t kFrameBytes = formats::kWavFrameBytes;
// Samples go to the file in pieces of this size.
constexpr size_t kBufferBytes = 64 * 1024;

}  // namespace

std::unique_ptr<WavWriter> WavWriter::create(const std::string& path, uint32_t rate, std::string& error,
                                             std::optional<uint64_t> expected_frames, uint64_t most_plain_bytes) {
  return start(OutputFile::create(path, error), rate, error, expected_frames, most_plain_bytes);
}

std::unique_ptr<WavWriter> WavWriter::create_unnamed(const std::string& for_path, uint32_t rate, std::string& error,
                                                     std::optional<uint64_t> expected_frames) {
  auto writer = start(OutputFile::create_unnamed(for_path, error), rate, error, expected_frames,
                      formats::kMostPlainWavDataBytes);
  if (writer) writer->keep_open_ = true;
  return writer;
}

std::unique_ptr<WavWriter> WavWriter::start(std::unique_ptr<OutputFile> file, uint32_t rate, std::string& error,
                                            std::optional<uint64_t> expected_frames, uint64_t most_plain_bytes) {
  // A run of a known length gets the form that holds it, a plain WAV when
  // it fits (as nearly every run does); one of unknown length, room to
  // become RF64.
  formats::WavLayout layout = formats::WavLayout::kRoomFor64;
  if (expected_frames)
    layout = *expected_frames * kFrameBytes <= most_plain_bytes ? formats::WavLayout::kPlain : formats::WavLayout::kRf64;
  if (!file) return nullptr;
  const auto h = formats::wav_header(rate, 0, layout);
  if (!file->write(h.data(), h.size())) {
    error = file->commit();
    return nullptr;
  }
  return std::unique_ptr<WavWriter>(new WavWriter(std::move(file), rate, layout, most_plain_bytes));
}

WavWriter::WavWriter(std::unique_ptr<OutputFile> file, uint32_t rate, formats::WavLayout layout,
                     uint64_t most_plain_bytes)
    : file_(std::move(file)),
      path_(file_->path()),
      name_(file_->temporary()),
      rate_(rate),
      layout_(layout),
      most_plain_bytes_(most_plain_bytes) {
  buffer_.reserve(kBufferBytes);
}

// A writer never closed belongs to a run that did not finish: its target
// stays as it was.
WavWriter::~WavWriter() = default;

void WavWriter::append(const int16_t* stereo, size_t frames) {
  if (!file_ || file_->failed()) return;
  if (layout_ == formats::WavLayout::kPlain) {
    const uint64_t room = most_plain_bytes_ / kFrameBytes - frames_;
    if (frames > room) {
      frames = static_cast<size_t>(room);
      full_ = true;
    }
  } else if (layout_ == formats::WavLayout::kRoomFor64 &&
             (frames_ + frames) * kFrameBytes > most_plain_bytes_) {
    layout_ = formats::WavLayout::kRf64;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(stereo);
  buffer_.insert(buffer_.end(), bytes, bytes + frames * kFrameBytes);
  frames_ += frames;
  if (buffer_.size() >= kBufferBytes) flush();
  if (frames_ - frames_in_header_ >= rate_) update_header();
}

void WavWriter::flush() {
  if (!buffer_.empty()) file_->write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void WavWriter::update_header() {
  flush();
  // The sizes count only the samples the file holds: after a full disk, or
  // a kill at any moment, the header stays true.
  const uint64_t header_bytes = formats::wav_header_bytes(layout_);
  const uint64_t held = (static_cast<uint64_t>(file_->size()) - header_bytes) / kFrameBytes * kFrameBytes;
  const auto h = formats::wav_header(rate_, held, layout_);
  file_->write_at(h.data(), h.size(), 0);
  frames_in_header_ = frames_;
}

std::string WavWriter::close() {
  if (!file_) return {};
  update_header();
  std::string error = file_->commit();
  // A file without a name is read by another program first.
  if (!keep_open_ || !error.empty()) file_.reset();
  if (!error.empty()) return error;
  if (full_) return path_ + " reached the 4 GB limit of a WAV file; the rest of the sound is not in it";
  return {};
}

}  // namespace host::capture
