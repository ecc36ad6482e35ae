// The web page in the machine's headless Chromium (page_driver.mjs serves
// it on 127.0.0.1 and stops its server): its stills, closing text and sound
// against the native headless program's, and a live run that a click starts
// and a key ends. The page must have been built (tools/web/build-site.sh,
// which test.sh runs).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <string>

#include "host/web/web_page.h"
#include "support/child_process.h"
#include "support/png_image.h"
#include "support/sound_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_text_file;
using testing_support::WebPage;

class WebPageStill : public WebPage, public ::testing::WithParamInterface<long> {};

TEST_P(WebPageStill, HasTheNativeScreenshotsPixelsAndPalette) {
  const long frames = GetParam();
  const std::string page = open_page("frames=" + std::to_string(frames));
  native("--frames " + std::to_string(frames) + " --midi none --screenshot " + path("native.png"));
  const auto web = testing_support::read_indexed_png(page + "/picture.png");
  const auto expected = testing_support::read_indexed_png(path("native.png"));
  EXPECT_EQ(web.width, 640u);
  EXPECT_EQ(web.height, 480u);
  EXPECT_EQ(web.palette, expected.palette);
  EXPECT_TRUE(web.pixels == expected.pixels) << "the pixel values differ";
  EXPECT_NE(read_text_file(page + "/result.json").find("\"frame\": \"" + std::to_string(frames) + "\""),
            std::string::npos)
      << read_text_file(page + "/result.json");
}

INSTANTIATE_TEST_SUITE_P(Frames, WebPageStill, ::testing::Values(1L, 61L, 1500L, 3000L),
                         [](const ::testing::TestParamInfo<long>& frames) { return "Frame" + std::to_string(frames.param); });

// ?frames= takes a plain whole number from 1 to its most; anything else
// gets one line and a page that still starts live.
TEST_F(WebPage, FramesValuesGiveTheFrameOrOneLineAndALivePage) {
  struct Value {
    std::string query;
    std::string frame;  // the frame shown, or "" for a live page
  };
  const std::vector<Value> values = {
      {"frames=1", "1"},       {"frames=61", "61"},         {"frames=abc", ""},   {"frames=-1", ""},
      {"frames=0", ""},        {"frames=", ""},             {"frames=4294967297", ""},
      {"frames=9007199254740993", ""}, {"frames=1.5", ""},  {"frames=10abc", ""}, {"frames=1e3", ""},
      {"frames=+5", ""},       {"frames=%201", ""},         {"frames=1000001", ""}, {"frames=15001&sound", ""},
      {"frames=3&frames=4", "3"},
  };
  std::vector<std::string> addresses;
  for (const auto& value : values) addresses.push_back("index.html?" + value.query);
  const auto shown = open_addresses(testing_support::kSite, addresses);
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i].query);
    const std::string& facts = shown[i].facts;
    if (!values[i].frame.empty()) {
      EXPECT_NE(facts.find("frame=" + values[i].frame + "\n"), std::string::npos) << facts;
      EXPECT_NE(facts.find("message=\n"), std::string::npos) << facts;
    } else {
      EXPECT_NE(facts.find("frame=none\n"), std::string::npos) << facts;
      EXPECT_NE(facts.find("ready=live\n"), std::string::npos) << facts;
      EXPECT_NE(facts.find("startShown=true\n"), std::string::npos) << facts;
      EXPECT_NE(facts.find("message=?frames= takes a whole number from 1 to "), std::string::npos) << facts;
    }
    EXPECT_NE(facts.find("failed=false\n"), std::string::npos) << facts;
  }
}

TEST_F(WebPage, KeyInTheLastFrameShowsTheClosingText) {
  const std::string page = open_page("frames=61&key");
  const std::string expected = native("--frames 61 --midi none");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(read_text_file(page + "/closing.txt"), expected);
  // Every character, the box-drawing rules included, has a glyph of its own.
  EXPECT_NE(read_text_file(page + "/result.json").find("\"missingGlyphs\": \"0\""), std::string::npos)
      << read_text_file(page + "/result.json");
}

TEST_F(WebPage, FmSoundIsSampleIdenticalToTheNativeWav) {
  const std::string page = open_page("frames=500&sound&midi=none");
  native("--frames 500 --midi none --wav " + path("native.wav"));
  const auto web = testing_support::parse_wav(testing_support::read_file(page + "/sound.wav"));
  const auto expected = testing_support::parse_wav(testing_support::read_file(path("native.wav")));
  EXPECT_EQ(web.channels, 2);
  EXPECT_EQ(web.rate, 44100u);
  ASSERT_EQ(web.samples.size(), expected.samples.size());
  EXPECT_TRUE(web.samples == expected.samples) << "the samples differ";
}

double rms_db(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (const int16_t s : samples) sum += static_cast<double>(s) * s;
  return 20 * std::log10(std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0);
}

TEST_F(WebPage, FullMixHasTheSongsLevel) {
  // Thirty seconds: the opening and the lead's entry.
  const std::string page = open_page("frames=1500&sound");
  native("--frames 1500 --wav " + path("native.wav"));
  native("--frames 1500 --midi none --wav " + path("fm.wav"));
  const auto web = testing_support::parse_wav(testing_support::read_file(page + "/sound.wav"));
  const auto expected = testing_support::parse_wav(testing_support::read_file(path("native.wav")));
  const auto fm = testing_support::parse_wav(testing_support::read_file(path("fm.wav")));
  ASSERT_EQ(web.samples.size(), expected.samples.size());
  // Another synthesizer and sound font: the same loudness, not the same samples.
  EXPECT_NEAR(rms_db(web.samples), rms_db(expected.samples), 1.0);
  EXPECT_GT(rms_db(web.samples), rms_db(fm.samples) + 1.0) << "the General MIDI part is missing";
}

// The number after `"name": ` in the driver's result.
long result_number(const std::string& result, const std::string& name) {
  const auto at = result.find("\"" + name + "\": ");
  if (at == std::string::npos) return -1;
  return std::strtol(result.c_str() + at + name.size() + 4, nullptr, 10);
}

struct LiveCase {
  const char* name;
  const char* driver_mode;
  const char* message;  // what the page's one line must say; "" for nothing
  enum class Midi { kNone, kJoins, kJoinsLater } midi;  // whether and when the synthesizer joined the sound
};

void PrintTo(const LiveCase& live, std::ostream* out) { *out << live.name; }

class WebPageLive : public WebPage, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(WebPageLive, StartsWithAClickAndAKeyEndsIt) {
  const LiveCase& live = GetParam();
  const std::string page = open_page(live.driver_mode);
  const std::string result = read_text_file(page + "/result.json");
  // The picture on the canvas two seconds in is the native renderer's frame
  // of the same number: the ticks came from the sound, one per frame.
  const long frame = result_number(result, "pictureFrame");
  ASSERT_GT(frame, 50) << result;
  native("--frames " + std::to_string(frame) + " --midi none --screenshot " + path("native.png"));
  const auto shown = testing_support::read_indexed_png(page + "/picture.png");
  const auto expected = testing_support::read_indexed_png(path("native.png"));
  EXPECT_EQ(shown.palette, expected.palette);
  EXPECT_TRUE(shown.pixels == expected.pixels) << "the live picture is not frame " << frame;
  // Shift alone must not end it; the key after it does, with the closing text.
  EXPECT_NE(result.find("\"endedByShift\": false"), std::string::npos) << result;
  EXPECT_NE(result.find("\"canvasHidden\": true"), std::string::npos) << result;
  EXPECT_EQ(read_text_file(page + "/closing.txt"), native("--frames 1 --midi none")) << result;
  EXPECT_NE(result.find("\"errors\": []"), std::string::npos) << result;
  EXPECT_NE(result.find("\"textsHeading\": \"STORMHARBOUR, (42) 31-608-295\""), std::string::npos) << result;
  EXPECT_NE(result.find("\"savesClosing\": true"), std::string::npos) << result;
  EXPECT_NE(result.find("\"playedAgain\": true"), std::string::npos) << result;
  EXPECT_NE(result.find(std::string("\"message\": \"") + live.message), std::string::npos) << result;
  if (*live.message == '\0') {
    EXPECT_NE(result.find("\"message\": \"\""), std::string::npos) << result;
  }
  // The picture and the FM sound start without the sound font; the General
  // MIDI part joins once its font and code have come.
  const long joined = result_number(result, "gmJoinedMs");
  const long first = result_number(result, "firstPictureMs");
  if (live.midi == LiveCase::Midi::kNone) {
    EXPECT_EQ(joined, 0) << result;
  } else {
    EXPECT_GT(joined, 0) << result;
  }
  if (live.midi == LiveCase::Midi::kJoinsLater) {
    EXPECT_LT(first, 2000) << result;
    EXPECT_GT(joined, first + 1000) << result;
  }
}

// With sound; without Web Audio worklets (silent, on the page's clock);
// without the sound font (the FM part alone); with the sound font late (the
// picture and FM first); ended by a tap instead of a key.
INSTANTIATE_TEST_SUITE_P(
    Audio, WebPageLive,
    ::testing::Values(
        LiveCase{"WithSound", "--live", "", LiveCase::Midi::kJoins},
        LiveCase{"WithoutWorklets", "--live-without-worklets", "This browser has no Web Audio worklets", LiveCase::Midi::kNone},
        LiveCase{"WithoutSoundFont", "--live-without-sound-font", "No General MIDI sound font", LiveCase::Midi::kNone},
        LiveCase{"WithASlowSoundFont", "--live-with-a-slow-sound-font", "", LiveCase::Midi::kJoinsLater},
        LiveCase{"EndedByATap", "--live-ended-by-a-tap", "", LiveCase::Midi::kJoins}),
    [](const ::testing::TestParamInfo<LiveCase>& live) { return std::string(live.param.name); });

}  // namespace
