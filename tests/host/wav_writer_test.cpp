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

#include "formats/wav_format.h"
#include "support/sound_files.h"

namespace {

std::vector<uint8_t> slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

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

using formats::WavLayout;

// The file's form, from its first bytes.
WavLayout layout_of(const std::vector<uint8_t>& b) {
  if (std::memcmp(&b[0], "RF64", 4) == 0) return WavLayout::kRf64;
  return std::memcmp(&b[12], "JUNK", 4) == 0 ? WavLayout::kRoomFor64 : WavLayout::kPlain;
}

struct LayoutCase {
  const char* name;
  std::optional<uint64_t> expected_frames;
  uint64_t most_plain_bytes;
  WavLayout made, ended;
};

// A run of a known length that fits gets a plain WAV; one that does not, RF64
// from the start; one of unknown length room for RF64, and RF64 once it
// passes the plain form's limit (here moved down to a second of sound).
TEST(WavWriter, SizesAreExactInEachFormAfterACompletedRun) {
  const uint64_t a_second = 44100 * 4;
  for (const LayoutCase& c : {LayoutCase{"short", 44100 * 3, formats::kMostPlainWavDataBytes, WavLayout::kPlain, WavLayout::kPlain},
                              LayoutCase{"long", 44100 * 3, a_second, WavLayout::kRf64, WavLayout::kRf64},
                              LayoutCase{"unknown", std::nullopt, formats::kMostPlainWavDataBytes, WavLayout::kRoomFor64,
                                         WavLayout::kRoomFor64},
                              LayoutCase{"unknown past the limit", std::nullopt, a_second, WavLayout::kRoomFor64,
                                         WavLayout::kRf64}}) {
    SCOPED_TRACE(c.name);
    for (const uint32_t rate : {44100u, 48000u}) {
      const std::string path = temp_path("wav_complete");
      std::string error;
      auto wav = host::capture::WavWriter::create(path, rate, error, c.expected_frames, c.most_plain_bytes);
      ASSERT_TRUE(wav) << error;
      append_tenths(*wav, rate, 25);
      EXPECT_EQ(wav->close(), "");
      const auto bytes = slurp(path);
      EXPECT_EQ(layout_of(bytes), c.ended);
      const auto parsed = testing_support::parse_wav(bytes);
      EXPECT_EQ(parsed.rate, rate);
      EXPECT_EQ(parsed.channels, 2);
      EXPECT_EQ(parsed.samples.size(), 25u * (rate / 10) * 2);
      EXPECT_EQ(bytes.size(), formats::wav_header_bytes(c.ended) + parsed.samples.size() * 2);
      // The last block's first left sample, where it was put.
      EXPECT_EQ(parsed.samples.at(24 * (rate / 10) * 2), 24000);
      std::filesystem::remove(path);
    }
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
    auto wav = host::capture::WavWriter::create(path, rate, error, 44100 * 3);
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
  const auto parsed = testing_support::parse_wav(slurp(left[0].string()));
  EXPECT_GE(parsed.samples.size() * 2, 2 * rate * 4);
  EXPECT_LT(parsed.samples.size() * 2, 25 * (rate / 10) * 4);
  std::filesystem::remove_all(folder);
}

TEST(WavWriter, AFileThatCannotBeCreatedIsReported) {
  std::string error;
  auto wav = host::capture::WavWriter::create("/nonexistent-dir/x.wav", 44100, error);
  EXPECT_FALSE(wav);
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
}

}  // namespace
