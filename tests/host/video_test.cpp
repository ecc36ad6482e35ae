// Recording a headless run with --video: what ffprobe and ffmpeg's decoder
// find in the file, and what happens when it cannot be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::read_text_file;
namespace fs = std::filesystem;

class VideoRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    dir_ = (fs::temp_directory_path() / ("stormharbour_video_" + std::to_string(getpid()) + "_" + name)).string();
    fs::remove_all(dir_);
    fs::create_directories(dir_ + "/logs");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs stormharbour with `arguments`; its output lands in out() and err().
  int run(std::vector<std::string> arguments, const std::vector<std::string>& environment = {}) {
    arguments.insert(arguments.begin(), STORMHARBOUR_BINARY);
    auto child = ChildProcess::start(arguments, environment, dir_ + "/logs/out", dir_ + "/logs/err");
    const auto code = child.wait_for(120s);
    if (!code) child.kill_now();
    return code.value_or(-1);
  }
  std::string out() const { return read_text_file(dir_ + "/logs/out"); }
  std::string err() const { return read_text_file(dir_ + "/logs/err"); }

  // What a tool (ffprobe, ffmpeg) writes on standard output.
  std::string tool(const std::vector<std::string>& argv) {
    auto child = ChildProcess::start(argv, {}, dir_ + "/logs/tool_out", dir_ + "/logs/tool_err");
    EXPECT_EQ(child.wait_for(60s), 0) << argv[0] << ": " << read_text_file(dir_ + "/logs/tool_err");
    return read_text_file(dir_ + "/logs/tool_out");
  }
  std::string probe(const std::string& file, const std::string& streams, const std::string& entries) {
    std::vector<std::string> argv = {"ffprobe", "-v", "error", "-count_frames", "-show_entries", entries,
                                     "-of", "default=noprint_wrappers=1"};
    if (!streams.empty()) argv.insert(argv.end(), {"-select_streams", streams});
    argv.push_back(file);
    return tool(argv);
  }
  // One decoded picture as 640 x 480 RGB bytes: frame `index` of a video, or
  // a PNG.
  std::string rgb_frame(const std::string& file, int index) {
    return tool({"ffmpeg", "-v", "error", "-i", file, "-vf", "select=eq(n\\," + std::to_string(index) + ")",
                 "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  }
  std::string rgb_picture(const std::string& png) {
    return tool({"ffmpeg", "-v", "error", "-i", png, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  }
  std::vector<int16_t> sound(const std::string& file) {
    const std::string bytes =
        tool({"ffmpeg", "-v", "error", "-i", file, "-map", "0:a:0", "-ac", "1", "-f", "s16le", "-"});
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename() != "logs") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

double rms(const std::vector<int16_t>& samples, size_t count) {
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

size_t colour_count(const std::string& rgb) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    colours.insert(static_cast<uint32_t>(static_cast<uint8_t>(rgb[i])) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(rgb[i + 1])) << 8 | static_cast<uint8_t>(rgb[i + 2]));
  return colours.size();
}

constexpr size_t kFrameBytes = 640 * 480 * 3;

// Pixels that differ between two RGB pictures; all of them when the sizes do.
size_t differing_pixels(const std::string& a, const std::string& b) {
  if (a.size() != kFrameBytes || b.size() != kFrameBytes) return kFrameBytes / 3;
  size_t count = 0;
  for (size_t i = 0; i < kFrameBytes; i += 3) count += a.compare(i, 3, b, i, 3) != 0;
  return count;
}

struct Format {
  const char* extension;
  const char* sound;  // the sound's codec, or nullptr
};

void PrintTo(const Format& format, std::ostream* out) { *out << format.extension; }

class VideoFormat : public VideoRun, public ::testing::WithParamInterface<Format> {};

// A name a shell would mangle: the program must not pass it through one.
TEST_P(VideoFormat, RecordsEveryFrameAtFiftyASecondWithTheExactPicture) {
  const Format format = GetParam();
  const std::string video = dir_ + "/the run's \"video\" $HOME" + format.extension;
  ASSERT_EQ(run({"--headless", "--frames", "150", "--video", video, "--screenshot", dir_ + "/last.png"}), 0) << err();
  EXPECT_EQ(err(), "");
  // The same run stopped halfway gives the picture of frame 75, and takes
  // its sound from --wav's file.
  const std::string half = dir_ + "/half" + format.extension;
  ASSERT_EQ(run({"--headless", "--frames", "75", "--video", half, "--screenshot", dir_ + "/half.png", "--wav",
                 dir_ + "/half.wav"}),
            0)
      << err();

  EXPECT_EQ(probe(video, "v:0", "stream=r_frame_rate,avg_frame_rate,nb_read_frames"),
            "r_frame_rate=50/1\navg_frame_rate=50/1\nnb_read_frames=150\n");
  const std::string duration = probe(video, "", "format=duration");
  EXPECT_NEAR(std::stod(duration.substr(duration.find('=') + 1)), 3.0, 0.021) << duration;

  // Frame 75 and frame 150, pixel for pixel, in the colours the PNG has.
  const std::string last = rgb_picture(dir_ + "/last.png");
  const std::string middle = rgb_picture(dir_ + "/half.png");
  ASSERT_EQ(last.size(), kFrameBytes);
  ASSERT_EQ(middle.size(), kFrameBytes);
  EXPECT_GE(colour_count(last), 8u);
  EXPECT_GT(differing_pixels(middle, last), 0u);
  EXPECT_EQ(differing_pixels(rgb_frame(video, 149), last), 0u);
  EXPECT_EQ(differing_pixels(rgb_frame(video, 74), middle), 0u);

  const std::string audio = probe(video, "a", "stream=codec_name");
  if (format.sound) {
    EXPECT_EQ(audio, std::string("codec_name=") + format.sound + "\n");
    // The music plays from the start; the track has the level of the WAV
    // that --wav writes for the same run.
    const auto recorded = sound(video);
    EXPECT_NEAR(static_cast<double>(recorded.size()) / 44100.0, 3.0, 0.05);
    EXPECT_GT(rms(recorded, recorded.size()), 300.0);
    const auto wav = sound(dir_ + "/half.wav");
    const auto in_video = sound(half);
    const size_t common = std::min(wav.size(), in_video.size());
    ASSERT_GT(common, 44100u);
    EXPECT_NEAR(rms(in_video, common) / rms(wav, common), 1.0, 0.1);
  } else {
    EXPECT_EQ(audio, "");
  }

  // Nothing but the finished files: no temporary picture or sound left.
  const std::vector<std::string> expected = {"half" + std::string(format.extension), "half.png", "half.wav",
                                             "last.png", fs::path(video).filename().string()};
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(files(), sorted);
}

// The lossless ones: MKV and GIF.
INSTANTIATE_TEST_SUITE_P(Formats, VideoFormat, ::testing::Values(Format{".mkv", "flac"}, Format{".gif", nullptr}),
                         [](const ::testing::TestParamInfo<Format>& format) {
                           return std::string(format.param.extension + 1);
                         });

// However short the run, the MP4 has a sound track as long as its picture.
TEST_F(VideoRun, ShortRunsHaveSoundAsLongAsThePicture) {
  for (const int frames : {1, 7}) {
    const std::string video = dir_ + "/short.mp4";
    ASSERT_EQ(run({"--headless", "--frames", std::to_string(frames), "--video", video}), 0) << err();
    for (const char* streams : {"v", "a"}) {
      const std::string duration = probe(video, streams, "stream=duration");
      EXPECT_NEAR(std::stod(duration.substr(duration.find('=') + 1)), frames / 50.0, 0.0005)
          << frames << " frames, " << streams << ": " << duration;
    }
  }
}

// An ffmpeg that gives up: the run goes to its end, then its message is the
// one line, the exit code is not 0, and nothing is left.
TEST_F(VideoRun, AFailingFfmpegIsReportedAndLeavesNoFile) {
  const std::string bin = dir_ + "/logs/bin";
  fs::create_directories(bin);
  {
    std::FILE* script = std::fopen((bin + "/ffmpeg").c_str(), "w");
    ASSERT_NE(script, nullptr);
    std::fputs("#!/bin/sh\necho 'made-up encoder trouble' >&2\nexit 3\n", script);
    std::fclose(script);
  }
  fs::permissions(bin + "/ffmpeg", fs::perms::owner_all);
  for (const char* name : {"v.mp4", "v.gif"}) {
    const int code = run({"--headless", "--frames", "20", "--video", dir_ + "/" + name}, {"PATH=" + bin});
    EXPECT_EQ(code, 1) << name;
    EXPECT_NE(out().find("To hear this intro's music"), std::string::npos) << name;
    const std::string message = err();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find("made-up encoder trouble"), std::string::npos) << message;
    EXPECT_EQ(files(), std::vector<std::string>{}) << name;
  }
}

struct Refusal {
  const char* name;
  const char* video;     // under the test's folder
  bool without_ffmpeg;   // PATH leads to no ffmpeg
  const char* message;   // in the one line on standard error
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class VideoRefusal : public VideoRun, public ::testing::WithParamInterface<Refusal> {};

// Said in one line before the intro starts: the run does not happen, so no
// closing text, and nothing is written.
TEST_P(VideoRefusal, OneLineBeforeTheRunAndNoFile) {
  const Refusal refusal = GetParam();
  std::vector<std::string> environment;
  if (refusal.without_ffmpeg) environment.push_back("PATH=" + dir_ + "/logs");
  const int code = run({"--headless", "--seconds", "5", "--video", dir_ + "/" + refusal.video}, environment);
  EXPECT_NE(code, 0);
  EXPECT_EQ(out(), "");
  const std::string message = err();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find(refusal.message), std::string::npos) << message;
  EXPECT_EQ(files(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoRefusal,
                         ::testing::Values(Refusal{"Mp4WithoutFfmpeg", "v.mp4", true, "ffmpeg"},
                                           Refusal{"GifWithoutFfmpeg", "v.gif", true, "ffmpeg"},
                                           Refusal{"FolderMissing", "missing/v.mp4", false, "cannot write"}),
                         [](const ::testing::TestParamInfo<Refusal>& refusal) { return std::string(refusal.param.name); });

}  // namespace

// The VGA DAC has 64 levels a channel: one of its steps is about 4 of the
// 256 that the files hold.
constexpr int kDacStep = 4;

// The MP4 every player takes and people can send: H.264 High in YUV 4:2:0
// at twice the size, lossy but near. Thirty seconds, the sand's busiest
// stretch included: at most 2.5 Mbit/s, and frames across the run, shown
// as a player shows BT.601 limited-range samples (each colour sample over
// its 2 x 2 block), at least 45 dB PSNR against the exact picture enlarged
// by two (the screenshot of a run that long, which is the lossless MKV's
// frame) with all but a few per cent of the pixels within one DAC step.
TEST_F(VideoRun, TheMp4PlaysEverywhereAndComesWithin45DbOfTheExactPicture) {
  constexpr int kFrames = 1500;
  const std::string video = dir_ + "/everywhere.mp4";
  ASSERT_EQ(run({"--headless", "--frames", std::to_string(kFrames), "--video", video}), 0) << err();
  EXPECT_EQ(err(), "");
  EXPECT_EQ(probe(video, "v:0", "stream=codec_name,profile,pix_fmt,width,height,r_frame_rate,nb_read_frames"),
            "codec_name=h264\nprofile=High\nwidth=1280\nheight=960\npix_fmt=yuv420p\nr_frame_rate=50/1\n"
            "nb_read_frames=1500\n");
  EXPECT_EQ(probe(video, "v:0", "stream=color_range,color_space"), "color_range=tv\ncolor_space=smpte170m\n");
  EXPECT_EQ(probe(video, "a", "stream=codec_name,profile"), "codec_name=aac\nprofile=LC\n");
  const std::string rate = probe(video, "", "format=bit_rate");
  EXPECT_LE(std::stod(rate.substr(rate.find('=') + 1)), 2.5e6) << rate;

  const std::vector<int> sampled = {250, 500, 750, 1000, 1250, 1500};
  std::string select;
  for (const int frame : sampled) select += (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(frame - 1) + ")";
  const std::string yuv = tool({"ffmpeg", "-v", "error", "-i", video, "-vf", "select=" + select, "-vsync", "passthrough",
                                "-f", "rawvideo", "-pix_fmt", "yuv420p", "-"});
  constexpr int w = 1280, h = 960;
  constexpr size_t kPictureBytes = w * h * 3 / 2;
  ASSERT_EQ(yuv.size(), sampled.size() * kPictureBytes);
  auto channel = [](double value) { return static_cast<int>(std::clamp(std::lround(value), 0L, 255L)); };
  double all_squared = 0;
  for (size_t k = 0; k < sampled.size(); ++k) {
    const std::string shot_file = dir_ + "/frame" + std::to_string(sampled[k]) + ".png";
    ASSERT_EQ(run({"--headless", "--frames", std::to_string(sampled[k]), "--screenshot", shot_file}), 0) << err();
    const std::string shot = rgb_picture(shot_file);
    ASSERT_EQ(shot.size(), kFrameBytes);
    const size_t base = k * kPictureBytes;
    auto sample = [&](size_t at) { return static_cast<double>(static_cast<uint8_t>(yuv[base + at])); };
    double squared = 0;
    size_t near = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double luma = 255.0 / 219 * (sample(static_cast<size_t>(y) * w + x) - 16);
        const size_t c = static_cast<size_t>(y / 2) * (w / 2) + x / 2;
        const double u = 255.0 / 224 * (sample(static_cast<size_t>(w) * h + c) - 128);
        const double v = 255.0 / 224 * (sample(static_cast<size_t>(w) * h * 5 / 4 + c) - 128);
        const int shown[3] = {channel(luma + 1.402 * v), channel(luma - 0.344136 * u - 0.714136 * v),
                              channel(luma + 1.772 * u)};
        const size_t source = 3 * (static_cast<size_t>(y / 2) * 640 + x / 2);
        int worst = 0;
        for (int i = 0; i < 3; ++i) {
          const int error = shown[i] - static_cast<uint8_t>(shot[source + i]);
          squared += error * error;
          worst = std::max(worst, std::abs(error));
        }
        near += worst <= kDacStep;
      }
    all_squared += squared;
    const double psnr = 10 * std::log10(255.0 * 255.0 * w * h * 3 / squared);
    const double near_share = static_cast<double>(near) / (w * h);
    std::printf("MP4 frame %d: PSNR %.2f dB, %.3f %% of pixels within one DAC step\n", sampled[k], psnr,
                100 * near_share);
    EXPECT_GE(psnr, 43.0) << "frame " << sampled[k];
    EXPECT_GT(near_share, 0.95) << "frame " << sampled[k];
  }
  const double psnr = 10 * std::log10(255.0 * 255.0 * w * h * 3 * static_cast<double>(sampled.size()) / all_squared);
  std::printf("MP4 frames sampled across %d: PSNR %.2f dB\n", kFrames, psnr);
  EXPECT_GE(psnr, 45.0);
}

TEST_F(VideoRun, VideoScaleSetsTheSizeOfTheMp4AndMkv) {
  struct Case {
    const char* name;
    const char* scale;
    const char* size;
  };
  for (const Case& c : {Case{"one.mp4", "1", "width=640\nheight=480\n"}, Case{"three.mp4", "3", "width=1920\nheight=1440\n"},
                        Case{"two.mkv", "2", "width=1280\nheight=960\n"}}) {
    const std::string video = dir_ + "/" + c.name;
    ASSERT_EQ(run({"--headless", "--frames", "5", "--video", video, "--video-scale", c.scale}), 0) << err();
    EXPECT_EQ(probe(video, "v:0", "stream=width,height"), c.size) << c.name;
  }
  EXPECT_EQ(run({"--headless", "--frames", "5", "--video", dir_ + "/v.gif", "--video-scale", "2"}), 2);
  EXPECT_EQ(err(), "stormharbour: --video-scale goes with --video F.mp4 or F.mkv\n");
}

// Chromium as Debian ships it plays the file in a page's <video>: the page,
// opened from a file: address, says what the element loaded, and Chromium
// prints the page as its scripts left it.
TEST_F(VideoRun, HeadlessChromiumPlaysTheMp4) {
  const char* chromium = "/usr/bin/chromium";
  if (access(chromium, X_OK) != 0) GTEST_SKIP() << "no Chromium (tools/install-deps.sh installs it)";
  const std::string video = dir_ + "/intro.mp4";
  ASSERT_EQ(run({"--headless", "--frames", "100", "--video", video}), 0) << err();
  const std::string page = dir_ + "/logs/page.html";
  {
    std::FILE* file = std::fopen(page.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(
        "<!DOCTYPE html><html><body><p id=\"state\">waiting</p>"
        "<video id=\"v\" muted preload=\"auto\" src=\"intro.mp4\"></video><script>"
        "const v = document.getElementById('v'), state = document.getElementById('state');"
        "v.addEventListener('loadeddata', () => { state.textContent = 'loadeddata ' + v.videoWidth + 'x' + "
        "v.videoHeight + ' ' + v.duration.toFixed(2); });"
        "v.addEventListener('error', () => { state.textContent = 'error ' + (v.error && v.error.code); });"
        "</script></body></html>",
        file);
    std::fclose(file);
  }
  fs::copy_file(video, dir_ + "/logs/intro.mp4");
  std::vector<std::string> argv = {chromium, "--headless=new", "--disable-gpu", "--no-first-run", "--mute-audio",
                                   "--user-data-dir=" + dir_ + "/logs/profile", "--virtual-time-budget=10000",
                                   "--dump-dom", "file://" + page};
  if (getuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
  auto child = ChildProcess::start(argv, {}, dir_ + "/logs/dom", dir_ + "/logs/chromium_err");
  const auto code = child.wait_for(90s);
  if (!code) child.kill_now();
  ASSERT_EQ(code, 0) << read_text_file(dir_ + "/logs/chromium_err");
  const std::string dom = read_text_file(dir_ + "/logs/dom");
  EXPECT_NE(dom.find("<p id=\"state\">loadeddata 1280x960 2.00</p>"), std::string::npos) << dom;
}
