// The window player as a person uses it, on a virtual X display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <set>
#include <thread>

#include "data/console_text.h"
#include "pc/emulated/cp437.h"
#include "support/child_process.h"
#include "support/png_image.h"
#include "support/x11_window.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::read_text_file;
using testing_support::shell_output;

uint32_t widened(uint8_t r, uint8_t g, uint8_t b) {
  auto w = [](uint8_t v) { return static_cast<uint32_t>(v * 4 + v / 16); };
  return w(r) << 16 | w(g) << 8 | w(b);
}

class Player : public ::testing::Test {
 protected:
  explicit Player(std::string screen = "800x600x24") : screen_(std::move(screen)) {}
  void SetUp() override {
    // ctest runs cases side by side: each gets its own display.
    for (int n = 200 + getpid() % 500; n < 1000; n += 7) {
      if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      display_ = ":" + std::to_string(n);
      xvfb_ = ChildProcess::start({"Xvfb", display_, "-screen", "0", screen_, "-nolisten", "tcp"}, {},
                                  "/dev/null", "/dev/null");
      for (int i = 0; i < 100 && !ready(); ++i) std::this_thread::sleep_for(50ms);
      if (ready()) break;
      xvfb_.kill_now();
    }
    ASSERT_TRUE(ready()) << "no virtual display (is Xvfb installed?)";
    const std::string dir = std::filesystem::temp_directory_path() / ("stormharbour_player_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    out_ = dir + "/out";
    err_ = dir + "/err";
  }
  void TearDown() override {
    player_.kill_now();
    xvfb_.kill_now();
    std::filesystem::remove_all(std::filesystem::path(out_).parent_path());
  }
  bool ready() { return xvfb_.running() && shell_output("DISPLAY=" + display_ + " xdotool getdisplaygeometry 2>/dev/null") != ""; }

  void start_player(const std::string& audio_driver = "dummy", const std::string& option = "--scale=1") {
    std::vector<std::string> arguments;
    if (option.rfind("--video=", 0) == 0) {
      arguments.push_back("--video");
      arguments.push_back(option.substr(8));
    } else if (option != "--scale=1") {
      arguments.push_back(option);
    }
    start_player_with(arguments, audio_driver);
  }
  void start_player_with(const std::vector<std::string>& arguments, const std::string& audio_driver = "dummy",
                         const std::string& render_driver = "") {
    std::vector<std::string> argv = {STORMHARBOUR_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = {"DISPLAY=" + display_, "SDL_AUDIODRIVER=" + audio_driver};
    environment.push_back(render_driver.empty() ? "SDL_RENDER_DRIVER" : "SDL_RENDER_DRIVER=" + render_driver);
    player_ = ChildProcess::start(argv, environment, out_, err_, std::filesystem::path(out_).parent_path());
    window_ = shell_output("DISPLAY=" + display_ + " timeout 10 xdotool search --sync --name StormHarbour | head -1");
    ASSERT_FALSE(window_.empty()) << read_text_file(err_);
    window_.pop_back();
  }
  void key(const std::string& name) { shell_output("DISPLAY=" + display_ + " xdotool key --window " + window_ + " " + name); }

  // The colours on the screen, as a set of packed RGB values.
  std::set<uint32_t> screen_colours() {
    const std::string ppm = shell_output("DISPLAY=" + display_ + " import -window root -depth 8 ppm:- 2>/dev/null");
    std::set<uint32_t> colours;
    size_t pos = 0;
    for (int fields = 0; fields < 4 && pos < ppm.size(); ++pos)
      if (ppm[pos] == '\n' || ppm[pos] == ' ') ++fields;
    for (; pos + 2 < ppm.size(); pos += 3)
      colours.insert(static_cast<uint8_t>(ppm[pos]) << 16 | static_cast<uint8_t>(ppm[pos + 1]) << 8 |
                     static_cast<uint8_t>(ppm[pos + 2]));
    return colours;
  }
  std::string closing_text() { return emulated::cp437_to_utf8(std::string(ClosingText, kClosingTextSize - 1)); }

  // Saves the picture with Ctrl+F5 and takes the window's pixels at once.
  // Of the saved picture's drawn pixels (neither black nor the moving sand's
  // white), the share the window does not show in their colour at `scale`;
  // the sand and the typewriter move on meanwhile, by a few pixels.
  double unshown_share(int scale) {
    const auto folder = std::filesystem::path(out_).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".png") std::filesystem::remove(entry.path());
    key("ctrl+F5");
    const std::string ppm =
        shell_output("DISPLAY=" + display_ + " import -window " + window_ + " -depth 8 ppm:- 2>/dev/null");
    std::string shot;
    for (int i = 0; i < 100 && shot.empty(); ++i) {
      std::this_thread::sleep_for(30ms);
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".png") shot = entry.path();
    }
    if (shot.empty()) return 1;
    std::this_thread::sleep_for(100ms);  // written whole
    const auto picture = testing_support::read_indexed_png(shot);
    unsigned width = 0, height = 0, most = 0;
    int header = 0;
    if (std::sscanf(ppm.c_str(), "P6 %u %u %u%n", &width, &height, &most, &header) != 3 || most != 255 ||
        width != 640u * scale || height != 480u * scale || ppm.size() != header + 1 + 3ul * width * height) {
      ADD_FAILURE() << "the window is not a " << 640 * scale << "x" << 480 * scale << " image: " << ppm.substr(0, 20);
      return 1;
    }
    const auto* rgb = reinterpret_cast<const uint8_t*>(ppm.data()) + header + 1;
    const uint32_t sand = widened(63, 63, 63);
    long drawn = 0, unshown = 0;
    for (unsigned y = 0; y < 480; ++y)
      for (unsigned x = 0; x < 640; ++x) {
        const auto& colour = picture.palette.at(picture.pixels[y * 640 + x]);
        const uint32_t wanted = uint32_t{colour[0]} << 16 | uint32_t{colour[1]} << 8 | colour[2];
        if (wanted == 0 || wanted == sand) continue;
        ++drawn;
        bool shown = true;
        for (unsigned j = 0; j < static_cast<unsigned>(scale); ++j)
          for (unsigned i = 0; i < static_cast<unsigned>(scale); ++i) {
            const uint8_t* at = rgb + 3 * ((y * scale + j) * width + x * scale + i);
            const uint32_t seen = uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2];
            shown &= seen == wanted || seen == sand;
          }
        if (!shown) ++unshown;
      }
    EXPECT_GT(drawn, 10000) << "the picture has hardly anything drawn";
    return drawn ? static_cast<double>(unshown) / static_cast<double>(drawn) : 1;
  }

  std::string screen_;
  std::string display_, window_, out_, err_;
  ChildProcess xvfb_, player_;
};

TEST_F(Player, ShowsTheIntroAndALetterEndsItAtOnce) {
  start_player();
  std::this_thread::sleep_for(3500ms);
  const auto colours = screen_colours();
  EXPECT_TRUE(colours.count(widened(63, 63, 63))) << "no sand";
  EXPECT_TRUE(colours.count(widened(12, 12, 40)) || colours.count(widened(20, 20, 44))) << "no logo";
  EXPECT_TRUE(colours.count(widened(12, 32, 11)) || colours.count(widened(20, 37, 20))) << "no typed text";

  key("shift");
  EXPECT_FALSE(player_.wait_for(600ms)) << "Shift alone ended the run";
  const auto pressed = std::chrono::steady_clock::now();
  key("a");
  const auto code = player_.wait_for(3000ms);
  const auto took = std::chrono::steady_clock::now() - pressed;
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  EXPECT_LT(took, 500ms);
  EXPECT_EQ(read_text_file(out_), closing_text());
}

TEST_F(Player, ClosingTheWindowEndsTheRunTheSameWay) {
  start_player();
  std::this_thread::sleep_for(1000ms);
  ASSERT_TRUE(testing_support::request_window_close(display_, std::stoul(window_)));
  const auto code = player_.wait_for(3000ms);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(read_text_file(out_), closing_text());
}

TEST_F(Player, WithoutAnAudioDeviceItSaysSoAndStillRuns) {
  start_player("alsa");
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(player_.running());
  key("space");
  const auto code = player_.wait_for(3000ms);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  EXPECT_NE(read_text_file(err_).find("audio"), std::string::npos) << read_text_file(err_);
  EXPECT_EQ(read_text_file(out_), closing_text());
}

TEST_F(Player, KeepsFiftyFramesASecondOfRealTime) {
  start_player("dummy", "--stats");
  std::this_thread::sleep_for(10s);
  key("Escape");
  ASSERT_TRUE(player_.wait_for(3000ms));
  // "N frames, M ticks in S s; ..."
  const std::string stats = read_text_file(err_);
  long frames = 0;
  double seconds = 0;
  const auto at = stats.find(" frames, ");
  ASSERT_NE(at, std::string::npos) << stats;
  frames = std::stol(stats.substr(stats.rfind(' ', at - 1) + 1));
  seconds = std::stod(stats.substr(stats.find(" in ", at) + 4));
  EXPECT_NEAR(static_cast<double>(frames), seconds * 1193182.0 / 23863.0, 5.0) << stats;
}

TEST_F(Player, RecordsAVideoWhilePlaying) {
  const std::string video = std::filesystem::path(out_).parent_path() / "played.mp4";
  start_player("dummy", "--video=" + video);
  std::this_thread::sleep_for(2000ms);
  key("Return");
  const auto code = player_.wait_for(20000ms);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0) << read_text_file(err_);
  const std::string streams =
      shell_output("ffprobe -v error -show_entries stream=codec_type,r_frame_rate -of csv=p=0 '" + video + "'");
  EXPECT_NE(streams.find("video,50/1"), std::string::npos) << streams;
  EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
  EXPECT_FALSE(std::filesystem::exists(video + ".part"));
}

// The window runs on the same core as a headless run: the same outputs,
// each written when the run ends. SDL's dummy audio driver plays nothing, so
// the run is silent and says that its sound is not recorded.
TEST_F(Player, WritesTheSameOutputsAsAHeadlessRun) {
  const auto folder = std::filesystem::path(out_).parent_path();
  const std::string shot = folder / "last.png", dump = folder / "memory.bin", mid = folder / "song.mid",
                    dro = folder / "song.dro", wav = folder / "song.wav";
  start_player_with({"--screenshot", shot, "--dump-memory", dump, "--midi-capture", mid, "--opl-capture", dro, "--wav", wav});
  std::this_thread::sleep_for(1500ms);
  key("Return");
  const auto code = player_.wait_for(5000ms);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0) << read_text_file(err_);
  EXPECT_NE(read_text_file(err_).find("no sound is played, so none is recorded"), std::string::npos)
      << read_text_file(err_);
  EXPECT_FALSE(std::filesystem::exists(wav));

  const std::string png = read_text_file(shot);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(std::filesystem::file_size(dump), 4 * 38400u + 38880u);
  // The capture is a MIDI target of its own: the intro found an MPU-401.
  const std::string smf = read_text_file(mid);
  EXPECT_EQ(smf.substr(0, 4), "MThd");
  bool note_on = false;
  for (size_t i = 22; i + 2 < smf.size(); ++i) note_on |= (static_cast<uint8_t>(smf[i]) & 0xF0) == 0x90 && smf[i + 2] != 0;
  EXPECT_TRUE(note_on);
  EXPECT_EQ(read_text_file(dro).substr(0, 8), "DBRAWOPL");
}

// Ctrl+F5 three times at once: at least two presses fall in one second, and
// still each gets a file of its own in the current folder.
TEST_F(Player, ScreenshotsInOneSecondAreFilesOfTheirOwn) {
  start_player();
  std::this_thread::sleep_for(1500ms);
  key("ctrl+F5 ctrl+F5 ctrl+F5");
  const auto folder = std::filesystem::path(out_).parent_path();
  auto shots = [&folder] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
    return names;
  };
  for (int i = 0; i < 100 && shots().size() < 3; ++i) std::this_thread::sleep_for(30ms);
  key("a");
  const auto code = player_.wait_for(3000ms);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  const std::string err = read_text_file(err_);
  ASSERT_EQ(shots().size(), 3u) << err;
  for (const auto& name : shots()) {
    EXPECT_EQ(name.rfind("stormharbour-", 0), 0u) << name;
    EXPECT_EQ(read_text_file((folder / name).string()).substr(1, 3), "PNG") << name;
    EXPECT_NE(err.find("saved " + name), std::string::npos) << err;
  }
}

// Another window over it and gone: the X server keeps no copy of what was
// covered, and the window sends all of its picture again, not only what
// changed.
TEST_F(Player, AfterAnotherWindowCoveredItThePictureIsWholeAgain) {
  start_player();
  std::this_thread::sleep_for(1500ms);
  auto cover = ChildProcess::start({"xlogo", "-geometry", "800x600+0+0"}, {"DISPLAY=" + display_}, "/dev/null", "/dev/null");
  const std::string covering = shell_output("DISPLAY=" + display_ + " timeout 10 xdotool search --sync --name xlogo");
  std::this_thread::sleep_for(300ms);
  cover.kill_now();
  ASSERT_FALSE(covering.empty()) << "no covering window (is x11-apps installed?)";
  std::this_thread::sleep_for(300ms);
  EXPECT_LT(unshown_share(1), 0.02);
}

class PlayerOnALargeScreen : public Player {
 protected:
  PlayerOnALargeScreen() : Player("1400x1050x24") {}
};

// Where the only OpenGL is a software one (as here) or when asked, the
// processor draws the window's pixels, with no OpenGL at all when asked;
// asked for OpenGL, it draws through it. Each shows the picture that Ctrl+F5
// saves, enlarged by the window's scale.
TEST_F(PlayerOnALargeScreen, EachWayOfDrawingShowsTheSavedPictureAtItsScale) {
  const std::pair<std::string, int> runs[] = {{"", 1}, {"", 2}, {"software", 2}, {"opengl", 2}};
  for (const auto& [renderer, scale] : runs) {
    SCOPED_TRACE((renderer.empty() ? "the player's choice" : renderer) + " at scale " + std::to_string(scale));
    start_player_with({"--scale", std::to_string(scale)}, "dummy", renderer);
    std::this_thread::sleep_for(2000ms);
    EXPECT_LT(unshown_share(scale), 0.02);
    if (renderer == "software") {
      const std::string maps = read_text_file("/proc/" + std::to_string(player_.pid) + "/maps");
      EXPECT_EQ(maps.find("libGLX"), std::string::npos) << "OpenGL was loaded";
    }
    key("a");
    const auto code = player_.wait_for(3000ms);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0) << read_text_file(err_);
  }
}

TEST(PlayerWithoutDisplay, SaysSoInOneLineAndSuggestsHeadless) {
  const std::string err = std::filesystem::temp_directory_path() / ("stormharbour_nodisplay_" + std::to_string(getpid()));
  auto child = ChildProcess::start({STORMHARBOUR_BINARY}, {"DISPLAY", "WAYLAND_DISPLAY"}, "/dev/null", err);
  const auto code = child.wait_for(5000ms);
  ASSERT_TRUE(code);
  EXPECT_NE(*code, 0);
  const std::string message = read_text_file(err);
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find("--headless"), std::string::npos);
  std::filesystem::remove(err);
}

}  // namespace
