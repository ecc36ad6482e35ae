#include "host/capture/wav_writer.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

namespace host::capture {

namespace {

static_assert(std::endian::native == std::endian::little, "samples are written as they lie in memory");

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kFrameBytes = 4;  // two channels of 16 bits
// The RIFF size field must hold the whole file less 8 bytes.
constexpr uint64_t kMostDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

void put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
void put32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::array<uint8_t, kHeaderBytes> header(uint32_t rate, uint32_t data_bytes) {
  std::array<uint8_t, kHeaderBytes> h{};
  std::memcpy(&h[0], "RIFF", 4);
  put32(&h[4], 36 + data_bytes);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  put32(&h[16], 16);
  put16(&h[20], 1);  // PCM
  put16(&h[22], 2);
  put32(&h[24], rate);
  put32(&h[28], rate * kFrameBytes);
  put16(&h[32], kFrameBytes);
  put16(&h[34], 16);
  std::memcpy(&h[36], "data", 4);
  put32(&h[40], data_bytes);
  return h;
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::create(const std::string& path, uint32_t rate, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<WavWriter> writer(new WavWriter(file, path, rate));
  const auto h = header(rate, 0);
  if (std::fwrite(h.data(), 1, h.size(), file) != h.size() || std::fflush(file) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return writer;
}

WavWriter::WavWriter(std::FILE* file, std::string path, uint32_t rate) : file_(file), path_(std::move(path)), rate_(rate) {}

WavWriter::~WavWriter() { close(); }

void WavWriter::append(const int16_t* stereo, size_t frames) {
  if (!file_ || failed_) return;
  const uint64_t room = kMostDataBytes / kFrameBytes - frames_;
  if (frames > room) {
    frames = static_cast<size_t>(room);
    full_ = true;
  }
  if (std::fwrite(stereo, kFrameBytes, frames, file_) != frames) failed_ = true;
  frames_ += frames;
  if (frames_ - frames_in_header_ >= rate_) update_header();
}

void WavWriter::update_header() {
  const auto h = header(rate_, static_cast<uint32_t>(frames_ * kFrameBytes));
  // The samples reach the file before the sizes that count them.
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size() ||
      std::fseek(file_, 0, SEEK_END) != 0 || std::fflush(file_) != 0)
    failed_ = true;
  frames_in_header_ = frames_;
}

std::string WavWriter::close() {
  if (!file_) return {};
  update_header();
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !closed) return "writing " + path_ + " failed";
  if (full_) return path_ + " reached the 4 GB limit of a WAV file; the rest of the sound is not in it";
  return {};
}

}  // namespace host::capture
