// The WAV file: its header after a run that ended and after one that was cut
// short.
#include "host/capture/wav_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

std::string temp_path(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()) + ".wav"))
      .string();
}

// A tenth of a second of a recognisable ramp, `count` times.
void append_tenths(host::capture::WavWriter& wav, uint32_t rate, int count) {
  std::vector<int16_t> block(2 * rate / 10);
  for (int n = 0; n < count; ++n) {
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<int16_t>(n * 1000 + static_cast<int>(i % 7));
    wav.append(block.data(), block.size() / 2);
  }
}

// The format is 16-bit stereo PCM at `rate`, the RIFF size matches the data
// chunk's, and the data chunk lies entirely within the file. Returns the
// data chunk's size.
uint32_t check_header(const std::vector<uint8_t>& b, uint32_t rate) {
  EXPECT_GE(b.size(), 44u);
  if (b.size() < 44) return 0;
  EXPECT_EQ(std::memcmp(&b[0], "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(&b[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(u32(b, 16), 16u);
  EXPECT_EQ(u16(b, 20), 1);  // PCM
  EXPECT_EQ(u16(b, 22), 2);
  EXPECT_EQ(u32(b, 24), rate);
  EXPECT_EQ(u32(b, 28), rate * 4);
  EXPECT_EQ(u16(b, 32), 4);
  EXPECT_EQ(u16(b, 34), 16);
  EXPECT_EQ(std::memcmp(&b[36], "data", 4), 0);
  const uint32_t data = u32(b, 40);
  EXPECT_EQ(u32(b, 4), 36 + data);
  EXPECT_EQ(data % 4, 0u);
  EXPECT_LE(44 + uint64_t{data}, b.size());
  return data;
}

TEST(WavWriter, SizesAreExactAfterACompletedRun) {
  for (const uint32_t rate : {44100u, 48000u}) {
    const std::string path = temp_path("wav_complete");
    std::string error;
    auto wav = host::capture::WavWriter::create(path, rate, error);
    ASSERT_TRUE(wav) << error;
    append_tenths(*wav, rate, 25);
    EXPECT_EQ(wav->close(), "");
    const auto bytes = slurp(path);
    const uint32_t data = check_header(bytes, rate);
    EXPECT_EQ(data, 25 * (rate / 10) * 4);
    EXPECT_EQ(bytes.size(), 44 + data);
    // The last block's first left sample, where it was put.
    const size_t at = 44 + 24 * (rate / 10) * 4;
    EXPECT_EQ(static_cast<int16_t>(u16(bytes, at)), 24000);
    std::filesystem::remove(path);
  }
}

// A process that dies without closing its file leaves the target as it was
// and, beside it, a temporary that is a valid WAV holding at least every
// whole second it wrote.
TEST(WavWriter, HeaderIsValidAfterAnInterruptedRun) {
  const uint32_t rate = 44100;
  const auto folder = std::filesystem::temp_directory_path() / ("wav_interrupted_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "x.wav").string();
  {
    std::ofstream before(path);
    before << "before";
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    auto wav = host::capture::WavWriter::create(path, rate, error);
    if (!wav) _exit(2);
    append_tenths(*wav, rate, 25);
    _exit(0);  // no close, no destructor, no stdio flush
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const auto kept = slurp(path);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "before");
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path() != path) left.push_back(entry.path());
  ASSERT_EQ(left.size(), 1u);
  const auto bytes = slurp(left[0].string());
  const uint32_t data = check_header(bytes, rate);
  EXPECT_GE(data, 2 * rate * 4);
  EXPECT_LT(data, 25 * (rate / 10) * 4);
  std::filesystem::remove_all(folder);
}

TEST(WavWriter, AFileThatCannotBeCreatedIsReported) {
  std::string error;
  auto wav = host::capture::WavWriter::create("/nonexistent-dir/x.wav", 44100, error);
  EXPECT_FALSE(wav);
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
}

}  // namespace
