// The window player as a person uses it, on a virtual X display. The window
// runs in this process on a clock that the test moves (manual_clock.h), so
// the tests wait for frames, never for seconds; keys and the close button
// come through the X server as a person's would. How well the window keeps
// real time is a benchmark's question (bench/window_pace.sh).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "data/console_text.h"
#include "host/core/options.h"
#include "host/play/player.h"
#include "pc/emulated/cp437.h"
#include "support/child_process.h"
#include "support/manual_clock.h"
#include "support/png_image.h"
#include "support/sound_files.h"
#include "support/x11_window.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::ManualClock;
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
    folder_ = std::filesystem::temp_directory_path() / ("stormharbour_player_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    // ctest runs cases side by side: each gets a display of its own, which
    // Xvfb picks itself and names when it is ready. It must not reset when
    // one window's connection closes, or the next window finds no display.
    const std::string number = file("display");
    xvfb_ = ChildProcess::start({"sh", "-c", "exec Xvfb -displayfd 3 -noreset -screen 0 " + screen_ + " -nolisten tcp 3>'" + number + "'"},
                                {}, "/dev/null", "/dev/null");
    for (int i = 0; i < 400 && read_text_file(number).find('\n') == std::string::npos && xvfb_.running(); ++i)
      std::this_thread::sleep_for(25ms);
    const std::string text = read_text_file(number);
    if (!text.empty()) display_ = ":" + text.substr(0, text.find('\n'));
    ASSERT_TRUE(ready()) << "no virtual display (is Xvfb installed?)";
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    xvfb_.kill_now();
    std::filesystem::remove_all(folder_);
  }
  bool ready() { return xvfb_.running() && shell_output("DISPLAY=" + display_ + " xdotool getdisplaygeometry 2>/dev/null") != ""; }

  // Plays in a window on the test's clock while `drive` works the window
  // from another thread; returns the exit code. `drive` gets the clock (the
  // window's frame is the clock's tick count plus one) and the window's id.
  int play(host::Options options, const std::function<void(ManualClock&, const std::string& window)>& drive) {
    std::unique_ptr<ManualClock> made;
    std::atomic<ManualClock*> clock = nullptr;
    host::PlayerHooks hooks;
    hooks.clock = [&](host::Idler& idler) -> host::Clock& {
      made = std::make_unique<ManualClock>(idler);
      clock = made.get();
      return *made;
    };
    hooks.console = [this](const std::string& text) { console_ += text; };
    std::thread driver([&] {
      for (int i = 0; i < 2000 && !clock; ++i) std::this_thread::sleep_for(10ms);
      // The window as the first frame left it (SDL may make its X window
      // anew for the renderer before that).
      ManualClock* const moved = clock;
      const std::string window = moved && moved->settle() ? find_window() : "";
      if (window.empty()) {
        ADD_FAILURE() << "no window came";
        if (moved) moved->release();
        return;
      }
      drive(*moved, window);
      // Whatever the test did, the run ends: a key, then every tick it wants.
      key(window, "Escape");
      moved->release();
    });
    const int code = host::run_player(options, hooks);
    if (made) made->ended();
    driver.join();
    return code;
  }

  std::string find_window() {
    std::string window = shell_output("DISPLAY=" + display_ + " timeout 20 xdotool search --sync --name StormHarbour | head -1");
    if (!window.empty()) window.pop_back();
    return window;
  }
  void key(const std::string& window, const std::string& name) {
    shell_output("DISPLAY=" + display_ + " xdotool key --window " + window + " " + name);
  }
  // Lets `ticks` ticks go and waits until the window has shown their frames.
  static void frames(ManualClock& clock, long ticks) {
    clock.allow(ticks);
    EXPECT_TRUE(clock.settle()) << "the window did not take " << ticks << " ticks";
  }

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
  // Saves the picture shown with Ctrl+F5 (the clock stands still) and takes
  // the window's pixels. Of the saved picture's drawn pixels (not black),
  // the share the window does not show in their colour at `scale`.
  double unshown_share(ManualClock& clock, const std::string& window, int scale) {
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().extension() == ".png") std::filesystem::remove(entry.path());
    key(window, "ctrl+F5");
    EXPECT_TRUE(clock.pumped());
    std::string shot;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().extension() == ".png") shot = entry.path();
    if (shot.empty()) return 1;
    const std::string ppm =
        shell_output("DISPLAY=" + display_ + " import -window " + window + " -depth 8 ppm:- 2>/dev/null");
    const auto picture = testing_support::read_indexed_png(shot);
    unsigned width = 0, height = 0, most = 0;
    int header = 0;
    if (std::sscanf(ppm.c_str(), "P6 %u %u %u%n", &width, &height, &most, &header) != 3 || most != 255 ||
        width < 640u * scale || height < 480u * scale || ppm.size() != header + 1 + 3ul * width * height) {
      ADD_FAILURE() << "the window is smaller than " << 640 * scale << "x" << 480 * scale << ": " << ppm.substr(0, 20);
      return 1;
    }
    // A window larger than the picture (full screen) shows it in its middle.
    const unsigned left = (width - 640u * scale) / 2, top = (height - 480u * scale) / 2;
    const auto* rgb = reinterpret_cast<const uint8_t*>(ppm.data()) + header + 1;
    long drawn = 0, unshown = 0;
    for (unsigned y = 0; y < 480; ++y)
      for (unsigned x = 0; x < 640; ++x) {
        const auto& colour = picture.palette.at(picture.pixels[y * 640 + x]);
        const uint32_t wanted = uint32_t{colour[0]} << 16 | uint32_t{colour[1]} << 8 | colour[2];
        if (wanted == 0) continue;
        ++drawn;
        bool shown = true;
        for (unsigned j = 0; j < static_cast<unsigned>(scale); ++j)
          for (unsigned i = 0; i < static_cast<unsigned>(scale); ++i) {
            const uint8_t* at = rgb + 3 * ((top + y * scale + j) * width + left + x * scale + i);
            shown &= (uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2]) == wanted;
          }
        if (!shown) ++unshown;
      }
    EXPECT_GT(drawn, 10000) << "the picture has hardly anything drawn";
    return drawn ? static_cast<double>(unshown) / static_cast<double>(drawn) : 1;
  }

  static std::string closing_text() { return emulated::cp437_to_utf8(std::string(ClosingText, kClosingTextSize - 1)); }
  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  std::string screen_;
  std::string display_;
  std::filesystem::path folder_;
  std::string console_;
  ChildProcess xvfb_;
};

TEST_F(Player, ShowsTheIntroAndALetterEndsItAfterItsFrame) {
  host::Options options;
  options.scale = 1;
  bool shift_ended_it = true;
  const int code = play(options, [&](ManualClock& clock, const std::string& window) {
    frames(clock, 174);  // frame 175: the name typed, sand falling
    const auto colours = screen_colours();
    EXPECT_TRUE(colours.count(widened(63, 63, 63))) << "no sand";
    EXPECT_TRUE(colours.count(widened(12, 12, 40)) || colours.count(widened(20, 20, 44))) << "no logo";
    EXPECT_TRUE(colours.count(widened(12, 32, 11)) || colours.count(widened(20, 37, 20))) << "no typed text";
    key(window, "shift");
    EXPECT_TRUE(clock.pumped());
    frames(clock, 25);
    shift_ended_it = !console_.empty();
    key(window, "a");
    EXPECT_TRUE(clock.pumped());
    // The key waits for the next frame's look at the keyboard.
    frames(clock, 1);
  });
  EXPECT_FALSE(shift_ended_it) << "Shift alone ended the run";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(console_, closing_text());
}

TEST_F(Player, ClosingTheWindowEndsTheRunTheSameWay) {
  host::Options options;
  const int code = play(options, [&](ManualClock& clock, const std::string& window) {
    frames(clock, 50);
    ASSERT_TRUE(testing_support::request_window_close(display_, std::stoul(window)));
    EXPECT_TRUE(clock.pumped());
    frames(clock, 1);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(console_, closing_text());
}

// A window and a headless run on the same core give the same outputs: the
// window's frame k is the headless run's frame k, byte for byte.
TEST_F(Player, WritesTheSameOutputsAsAHeadlessRun) {
  host::Options options;
  options.screenshot = file("window.png");
  options.memory_dump = file("window.bin");
  options.midi_capture = file("window.mid");
  options.opl_capture = file("window.dro");
  options.wav = file("window.wav");
  const int code = play(options, [&](ManualClock& clock, const std::string& window) {
    frames(clock, 299);  // frame 300 is on the window
    key(window, "Return");
    EXPECT_TRUE(clock.pumped());  // the key has been taken from the window's events
    frames(clock, 1);             // frame 301 sees it: the last
  });
  ASSERT_EQ(code, 0);
  const std::string headless = std::string(STORMHARBOUR_BINARY) + " --headless --frames 301 --screenshot " +
                               file("headless.png") + " --dump-memory " + file("headless.bin") + " --midi-capture " +
                               file("headless.mid") + " --opl-capture " + file("headless.dro") + " --wav " +
                               file("headless.wav") + " > /dev/null";
  ASSERT_EQ(std::system(headless.c_str()), 0);
  for (const char* kind : {"png", "bin", "mid", "dro"}) {
    const std::string window_file = read_text_file(file(std::string("window.") + kind));
    EXPECT_GT(window_file.size(), 40u) << kind;
    EXPECT_TRUE(window_file == read_text_file(file(std::string("headless.") + kind))) << kind << " differs";
  }
  // The window's WAV, of a length not known at its start, has room to grow
  // past 4 GiB (an RF64 form); its sound is the headless run's.
  const auto window_sound = testing_support::parse_wav(testing_support::read_file(file("window.wav")));
  EXPECT_GT(window_sound.samples.size(), 44100u);
  EXPECT_TRUE(window_sound.samples == testing_support::parse_wav(testing_support::read_file(file("headless.wav"))).samples);
}

TEST_F(Player, RecordsAVideoWhilePlaying) {
  host::Options options;
  options.video = file("played.mp4");
  const int code = play(options, [&](ManualClock& clock, const std::string&) { frames(clock, 100); });
  ASSERT_EQ(code, 0);
  const std::string streams =
      shell_output("ffprobe -v error -show_entries stream=codec_type,r_frame_rate -of csv=p=0 '" + options.video + "'");
  EXPECT_NE(streams.find("video,50/1"), std::string::npos) << streams;
  EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
  const std::string count = shell_output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                         "stream=nb_read_frames -of csv=p=0 '" + options.video + "'");
  EXPECT_GE(std::atoi(count.c_str()), 100) << count;
}

// Ctrl+F5 saves the picture shown under a fresh name; held down it saves
// one, not one a key repeat, and a burst of presses saves a few a second.
TEST_F(Player, ScreenshotsGetNamesOfTheirOwnAndAHeldKeyOrABurstSavesAFew) {
  host::Options options;
  auto shots = [this] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
    return names;
  };
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  testing::internal::CaptureStderr();
  const int code = play(options, [&](ManualClock& clock, const std::string& window) {
    frames(clock, 100);
    key(window, "ctrl+F5");
    std::this_thread::sleep_for(400ms);
    key(window, "ctrl+F5");
    for (int i = 0; i < 100 && shots().size() < 2; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(shots().size(), 2u);
    std::this_thread::sleep_for(400ms);
    shell_output("DISPLAY=" + display_ + " xdotool keydown --window " + window + " ctrl+F5; sleep 1; DISPLAY=" +
                 display_ + " xdotool keyup --window " + window + " ctrl+F5");
    EXPECT_TRUE(clock.pumped());
    EXPECT_EQ(shots().size(), 3u) << "a held key";
    std::this_thread::sleep_for(400ms);
    key(window, "--repeat 10 --delay 20 ctrl+F5");
    EXPECT_TRUE(clock.pumped());
    frames(clock, 1);
  });
  const std::string err = testing::internal::GetCapturedStderr();
  std::filesystem::current_path(previous);
  EXPECT_EQ(code, 0);
  const auto names = shots();
  EXPECT_GE(names.size(), 4u) << err;
  EXPECT_LE(names.size(), 5u) << "ten presses in a fifth of a second: " << err;
  for (const auto& name : names) {
    EXPECT_EQ(name.rfind("stormharbour-", 0), 0u) << name;
    EXPECT_EQ(read_text_file(file(name)).substr(1, 3), "PNG") << name;
    EXPECT_NE(err.find("saved " + name), std::string::npos) << err;
  }
}

// Another window over it and gone: the X server keeps no copy of what was
// covered, and the window sends all of its picture again, not only what
// changed.
TEST_F(Player, AfterAnotherWindowCoveredItThePictureIsWholeAgain) {
  host::Options options;
  options.scale = 1;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  const int code = play(options, [&](ManualClock& clock, const std::string& window) {
    frames(clock, 150);
    auto cover =
        ChildProcess::start({"xlogo", "-geometry", "800x600+0+0"}, {"DISPLAY=" + display_}, "/dev/null", "/dev/null");
    const std::string covering = shell_output("DISPLAY=" + display_ + " timeout 10 xdotool search --sync --name xlogo");
    EXPECT_TRUE(clock.pumped());
    cover.kill_now();
    ASSERT_FALSE(covering.empty()) << "no covering window (is x11-apps installed?)";
    std::this_thread::sleep_for(300ms);  // the X server takes the window away
    EXPECT_TRUE(clock.pumped());
    EXPECT_EQ(unshown_share(clock, window, 1), 0.0);
  });
  std::filesystem::current_path(previous);
  EXPECT_EQ(code, 0);
}

// Without a window manager (as here) there is no full screen to go to: F11
// and Alt+Enter leave the picture whole in its window (where one offers it,
// the picture would stand whole in the middle of the screen).
TEST_F(Player, FullScreenWithoutAWindowManagerKeepsThePictureWhole) {
  host::Options options;
  options.scale = 1;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  const int code = play(options, [&](ManualClock& clock, const std::string& window) {
    frames(clock, 100);
    for (const char* keys : {"F11", "F11", "alt+Return", "alt+Return"}) {
      SCOPED_TRACE(keys);
      key(window, keys);
      EXPECT_TRUE(clock.pumped());
      std::this_thread::sleep_for(300ms);  // the X server resizes the window
      frames(clock, 5);
      EXPECT_EQ(unshown_share(clock, window, 1), 0.0);
    }
  });
  std::filesystem::current_path(previous);
  EXPECT_EQ(code, 0);
}

class PlayerOnALargeScreen : public Player {
 protected:
  PlayerOnALargeScreen() : Player("1400x1050x24") {}
};

// Where the only OpenGL is a software one (as here) or when asked, the
// processor draws the window's pixels, with no OpenGL at all when asked;
// asked for OpenGL, it draws through it. Each shows the picture that Ctrl+F5
// saves, enlarged by the window's scale, pixel for pixel.
TEST_F(PlayerOnALargeScreen, EachWayOfDrawingShowsTheSavedPictureAtItsScale) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  // Asked for no OpenGL first, while none has been loaded in this process.
  const std::pair<std::string, int> runs[] = {{"software", 2}, {"", 1}, {"", 2}, {"opengl", 2}};
  for (const auto& [renderer, scale] : runs) {
    SCOPED_TRACE((renderer.empty() ? "the player's choice" : renderer) + " at scale " + std::to_string(scale));
    if (renderer.empty())
      unsetenv("SDL_RENDER_DRIVER");
    else
      setenv("SDL_RENDER_DRIVER", renderer.c_str(), 1);
    host::Options options;
    options.scale = scale;
    const int code = play(options, [&, scale = scale, renderer = renderer](ManualClock& clock, const std::string& window) {
      frames(clock, 150);
      EXPECT_EQ(unshown_share(clock, window, scale), 0.0);
      if (renderer == "software") {
        EXPECT_EQ(read_text_file("/proc/self/maps").find("libGLX"), std::string::npos) << "OpenGL was loaded";
      }
    });
    EXPECT_EQ(code, 0);
  }
  unsetenv("SDL_RENDER_DRIVER");
  std::filesystem::current_path(previous);
}

// The whole program, as a person starts it: without an audio device it says
// so, still runs on the host's clock and a key ends it.
TEST_F(Player, WithoutAnAudioDeviceItSaysSoAndStillRuns) {
  const std::string out = file("out"), err = file("err");
  auto player = ChildProcess::start({STORMHARBOUR_BINARY, "--scale", "1"},
                                    {"DISPLAY=" + display_, "SDL_AUDIODRIVER=alsa"}, out, err);
  const std::string window = find_window();
  ASSERT_FALSE(window.empty()) << read_text_file(err);
  // Frames come: the sand shows.
  bool sand = false;
  for (int i = 0; i < 200 && !sand; ++i) {
    sand = screen_colours().count(widened(63, 63, 63)) > 0;
    if (!sand) std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(sand);
  key(window, "space");
  const auto code = player.wait_for(20s);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  EXPECT_NE(read_text_file(err).find("audio"), std::string::npos) << read_text_file(err);
  EXPECT_EQ(read_text_file(out), closing_text());
}

// The X server goes away under the window: the run ends as a key would end
// it, every output written whole and nothing left beside them, and says so
// in one line with exit status 1.
TEST_F(Player, LosingItsDisplayFinishesEveryOutput) {
  const std::string out = file("out"), err = file("err");
  std::filesystem::create_directory(file("outputs"));
  auto player = ChildProcess::start({STORMHARBOUR_BINARY, "--scale", "1", "--wav", file("outputs/w.wav"),
                                     "--midi-capture", file("outputs/m.mid"), "--screenshot", file("outputs/s.png"),
                                     "--video", file("outputs/v.mkv")},
                                    {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, out, err);
  ASSERT_FALSE(find_window().empty()) << read_text_file(err);
  std::this_thread::sleep_for(1500ms);
  xvfb_.kill_now();
  const auto code = player.wait_for(60s);
  ASSERT_TRUE(code) << "the run went on without its display";
  EXPECT_EQ(*code, 1);
  // One line for the display, beside the one for the silent audio driver.
  const std::string said = read_text_file(err);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_NE(said.find("display"), std::string::npos) << said;
  EXPECT_NE(said.find("running silently"), std::string::npos) << said;
  EXPECT_EQ(read_text_file(out), closing_text());
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(file("outputs"))) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"m.mid", "s.png", "v.mkv", "w.wav"}));
  const auto sound = testing_support::parse_wav(testing_support::read_file(file("outputs/w.wav")));
  EXPECT_GT(sound.samples.size(), 44100u) << "a second of sound";
  EXPECT_EQ(read_text_file(file("outputs/m.mid")).substr(0, 4), "MThd");
  EXPECT_EQ(testing_support::read_indexed_png(file("outputs/s.png")).width, 640u);
  EXPECT_GT(std::filesystem::file_size(file("outputs/v.mkv")), 10000u);
}

// With no sound played (--no-sound, or no audio device), --wav records the
// sound all the same, rendered on the run's clock.
TEST_F(Player, WithoutSoundItStillRecordsTheWav) {
  const std::string out = file("out"), err = file("err");
  auto player = ChildProcess::start({STORMHARBOUR_BINARY, "--scale", "1", "--no-sound", "--wav", file("w.wav")},
                                    {"DISPLAY=" + display_}, out, err);
  const std::string window = find_window();
  ASSERT_FALSE(window.empty()) << read_text_file(err);
  std::this_thread::sleep_for(2000ms);
  key(window, "space");
  const auto code = player.wait_for(20s);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0) << read_text_file(err);
  const auto sound = testing_support::parse_wav(testing_support::read_file(file("w.wav")));
  EXPECT_GT(sound.samples.size(), 2u * 44100) << "a second of sound";
  EXPECT_TRUE(std::any_of(sound.samples.begin(), sound.samples.end(), [](int16_t s) { return s != 0; }));
}

// A scale larger than the screen holds is fitted to it, with one line.
TEST_F(Player, AScaleTooLargeForTheScreenIsFitted) {
  const std::string out = file("out"), err = file("err");
  auto player = ChildProcess::start({STORMHARBOUR_BINARY, "--scale", "16", "--no-sound"}, {"DISPLAY=" + display_}, out, err);
  const std::string window = find_window();
  ASSERT_FALSE(window.empty()) << read_text_file(err);
  const std::string geometry = shell_output("DISPLAY=" + display_ + " xdotool getwindowgeometry --shell " + window);
  key(window, "space");
  ASSERT_TRUE(player.wait_for(20s));
  const auto width = geometry.find("WIDTH="), height = geometry.find("HEIGHT=");
  ASSERT_NE(width, std::string::npos) << geometry;
  EXPECT_LE(std::stoi(geometry.substr(width + 6)), 800) << geometry;
  EXPECT_LE(std::stoi(geometry.substr(height + 7)), 600) << geometry;
  // One line for the scale, beside --no-sound's.
  const std::string said = read_text_file(err);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_NE(said.find("--scale 16 does not fit the desktop (800x600): scale 1 instead"), std::string::npos) << said;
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
