// The headless program as a user runs it: its output, its exit codes, its
// files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/console_text.h"
#include "pc/emulated/cp437.h"

namespace {

// Runs the built program as a child process and judges it from outside: by its exit code, its two
// output streams and the files it writes. run() serves the cases where the program ends by itself;
// it collects both streams in temporary files and returns them in a Result. The stop signal cases
// start the program directly, since they need its pid while it is still running. A refused command
// line or output path gives exit code 2 and nothing on standard output, while a stopped run still
// ends with the closing text and 0.
struct Result {
  int exit_code;
  std::string out;
  std::string err;
};

// Passes the arguments through a shell, so quoting works as at a prompt: '' in a case reaches the
// program as an empty argument. Each call overwrites the files of the one before.
Result run(const std::string& arguments) {
  // ctest runs the cases side by side: every file name carries the pid.
  const auto dir = std::filesystem::temp_directory_path();
  const std::string id = std::to_string(getpid());
  const std::string out = (dir / ("stormharbour_cli_out_" + id)).string();
  const std::string err = (dir / ("stormharbour_cli_err_" + id)).string();
  const std::string command = std::string(STORMHARBOUR_BINARY) + " " + arguments + " >" + out + " 2>" + err;
  // system() returns only when the program has ended, so both files are complete when they are
  // read.
  const int status = std::system(command.c_str());
  auto slurp = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  };
  // The status is in the form waitpid() gives; WEXITSTATUS takes the exit code out of it.
  return {WEXITSTATUS(status), slurp(out), slurp(err)};
}

// The text is stored in the PC's code page 437 and ends in a '$' that is not printed. The program
// writes UTF-8, so the expected text needs the same conversion.
std::string closing_text_utf8() { return emulated::cp437_to_utf8(std::string(ClosingText, kClosingTextSize - 1)); }

TEST(HeadlessCli, OneFramePrintsExactlyTheClosingText) {
  const Result r = run("--headless --frames 1");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, closing_text_utf8());
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], "To hear this intro's music you must use an OPL2 (AdLib, SoundBlaster) or ");
  EXPECT_EQ(lines[1], "General Midi (MPU, MegaEm) device. Every sound card supports one of them.");
  std::string single, dbl;
  // U+2500 and U+2550 are the single and the double horizontal line. The rules are 72 characters
  // wide, which is 216 bytes in UTF-8.
  for (int i = 0; i < 72; ++i) single += "\u2500", dbl += "\u2550";
  EXPECT_EQ(lines[5], single);
  EXPECT_EQ(lines[7], dbl);
  EXPECT_EQ(lines[22], dbl);
}

TEST(HeadlessCli, BadCommandLinesGetOneLineAndExitTwo) {
  for (const char* arguments : {"--bogus", "--headless", "--headless --frames 0", "--headless --frames x",
                                "--headless --seconds", "--scale 99", "--video out.avi", "--opl bogus",
                                "--midi ''", "--midi 128:", "--midi :0", "--midi 1:2:3",
                                "--headless --frames 5 --screenshot shot.jpg", "--headless --frames 5 --screenshot png"}) {
    const Result r = run(arguments);
    EXPECT_EQ(r.exit_code, 2) << arguments;
    EXPECT_EQ(r.out, "") << arguments;
    // Exactly one line break: the message alone, without the help text behind it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << arguments << ": " << r.err;
  }
}

// The error names every choice there is, from the same tables as --help.
TEST(HeadlessCli, AnUnknownCoreOrTargetIsRefusedWithTheValidNames) {
  // `error` is everything expected on standard error, compared whole, so a changed word in the
  // message or a new core's name must be entered here too.
  struct Case {
    const char* arguments;
    const char* error;
  };
  for (const Case& c : {Case{"--headless --frames 1 --opl bogus", "stormharbour: --opl takes nuked, dosbox or mame, not 'bogus'\n"},
                        Case{"--opl ''", "stormharbour: --opl takes nuked, dosbox or mame, not ''\n"},
                        Case{"--midi 128:",
                             "stormharbour: --midi takes synth, none or CLIENT:PORT (an ALSA sequencer port, such as "
                             "128:0, or a word of its name), not '128:'\n"}}) {
    const Result r = run(c.arguments);
    EXPECT_EQ(r.exit_code, 2) << c.arguments;
    EXPECT_EQ(r.err, c.error);
  }
}

// A short run's figures in milliseconds, with no share of a core that the
// clock's steps would swamp; a longer one's with it.
TEST(HeadlessCli, StatsOfShortAndLongerRunsAreSensible) {
  const Result brief = run("--headless --frames 2 --stats");
  EXPECT_NE(brief.err.find(" ms; processor time "), std::string::npos) << brief.err;
  EXPECT_EQ(brief.err.find("% of a core"), std::string::npos) << brief.err;
  EXPECT_EQ(brief.err.find("0.00 s"), std::string::npos) << brief.err;
  // 20000 frames are 400 seconds of the intro's time at 50 frames a second, enough work for a
  // share of a core to be reported.
  const Result longer = run("--headless --frames 20000 --stats");
  EXPECT_NE(longer.err.find("% of a core)"), std::string::npos) << longer.err;
}

TEST(HeadlessCli, HelpListsTheCoresAndTargetsAndTheirDefaults) {
  const Result r = run("--help");
  // The line break right after each description also proves that only the default choice is marked
  // as such: "(default)" after the DOSBox or MAME line would break the match.
  EXPECT_NE(r.out.find("  nuked   Nuked OPL3 (default)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  dosbox  DOSBox's OPL2 emulator\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  mame    MAME's YM3812 emulator\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  synth        FluidSynth with a General MIDI sound font (default)\n"), std::string::npos);
  EXPECT_NE(r.out.find("  none         no MPU-401 at all\n"), std::string::npos);
  EXPECT_NE(r.out.find("  CLIENT:PORT  an ALSA sequencer port"), std::string::npos);
}

TEST(HeadlessCli, HelpDescribesEveryOption) {
  const Result r = run("--help");
  EXPECT_EQ(r.exit_code, 0);
  for (const char* option : {"--headless", "--frames", "--seconds", "--screenshot", "--wav", "--midi-capture",
                             "--opl-capture", "--video", "--opl", "--midi", "--soundfont", "--scale",
                             "--fullscreen", "--no-sound", "--stats"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(HeadlessCli, ScreenshotIsAnIndexedSixteenColourPng) {
  const auto path = std::filesystem::temp_directory_path() / ("stormharbour_cli_shot_" + std::to_string(getpid()) + ".png");
  // A file left by an earlier process with the same pid could otherwise pass for this run's
  // screenshot.
  std::filesystem::remove(path);
  const Result r = run("--headless --frames 3 --screenshot " + path.string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, name 4, data 13,
  // checksum 4. The fixed offsets below lie within them.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // The width is stored high byte first in bytes 16 to 19; the last two, 0x02 and 0x80, make
  // 0x0280 = 640.
  EXPECT_EQ(static_cast<uint8_t>(bytes[18]), 0x02);  // width 640
  EXPECT_EQ(static_cast<uint8_t>(bytes[19]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(bytes[24]), 4);  // bit depth
  EXPECT_EQ(static_cast<uint8_t>(bytes[25]), 3);  // palette colour
  const size_t plte = bytes.find("PLTE");
  ASSERT_NE(plte, std::string::npos);
  // The palette starts after the 4 letters of the chunk's name, with 3 bytes a colour, so colour 8
  // is 4 + 24 = 28 bytes on.
  EXPECT_EQ(bytes.substr(plte + 4 + 8 * 3, 3), "\xFF\xFF\xFF");  // colour 8, the sand's white
  std::filesystem::remove(path);
}

TEST(HeadlessCli, UnwritableScreenshotIsAClearErrorAndLeavesNoFile) {
  // A directory of the test's own, so that finding it empty afterwards proves the program left
  // nothing behind.
  const auto dir = std::filesystem::temp_directory_path() / ("stormharbour_cli_dir_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // "missing" is never created, so opening the file fails, and the program must not create the
  // directory itself.
  const auto path = dir / "missing" / "shot.png";
  const Result r = run("--headless --frames 2 --screenshot " + path.string());
  // Refused before the run starts: no closing text.
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("cannot write " + path.string() + ": No such file or directory"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  std::filesystem::remove_all(dir);
}

// Whether the program has started: it holds the stop signals or handles
// them. (Before its first instruction the kernel takes a signal's default
// action, as for any program.)
bool started(pid_t pid) {
  // The status file gives the blocked (SigBlk) and handled (SigCgt) signals as hexadecimal masks,
  // with signal n at bit n - 1: SIGTERM, 15, is 0x4000. If the file can't be opened the loop
  // doesn't run and the answer is false.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const uint64_t term = uint64_t{1} << (SIGTERM - 1);
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigCgt:", 0) == 0)
      if (std::stoull(line.substr(7), nullptr, 16) & term) return true;
  return false;
}

// A stop signal at any moment after the program has started ends the run
// the intro's own way: the closing text and exit code 0.
TEST(HeadlessCli, StopSignalsCountAsAKeyFromTheStart) {
  // The signal to send, how long to wait once the program has started, and how many times to
  // repeat it, as the moment it arrives varies from run to run.
  struct Case {
    int signal;
    int after_ms;
    int times;
  };
  const auto out = std::filesystem::temp_directory_path() / ("stormharbour_cli_signal_" + std::to_string(getpid()));
  for (const Case c : {Case{SIGTERM, 0, 10}, Case{SIGTERM, 1, 10}, Case{SIGTERM, 5, 10}, Case{SIGTERM, 20, 10},
                       Case{SIGINT, 0, 3}, Case{SIGHUP, 0, 3}}) {
    for (int i = 0; i < c.times; ++i) {
      posix_spawn_file_actions_t files;
      posix_spawn_file_actions_init(&files);
      // O_TRUNC empties the file for each child, so the text compared below can't come from the
      // run before.
      posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Far more frames than can pass before the signal, so that the signal, not the frame limit,
      // ends the run.
      const char* argv[] = {STORMHARBOUR_BINARY, "--headless", "--frames", "100000000", nullptr};
      pid_t child = -1;
      ASSERT_EQ(posix_spawn(&child, STORMHARBOUR_BINARY, &files, nullptr, const_cast<char**>(argv), environ), 0);
      posix_spawn_file_actions_destroy(&files);
      while (!started(child)) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(c.after_ms));
      kill(child, c.signal);
      int status = 0;
      waitpid(child, &status, 0);
      // A signal that takes its default action kills the program, and WIFEXITED is then false.
      // This must be checked first, because the exit code means nothing in that case.
      ASSERT_TRUE(WIFEXITED(status)) << strsignal(c.signal) << " after " << c.after_ms << " ms, run " << i
                                     << ": killed by " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), 0);
      std::ifstream file(out, std::ios::binary);
      std::string printed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      EXPECT_EQ(printed, closing_text_utf8()) << strsignal(c.signal) << " after " << c.after_ms << " ms";
    }
  }
  std::filesystem::remove(out);
}

}  // namespace
