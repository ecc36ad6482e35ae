// The progress line of a long headless run: drawn on a terminal, absent
// when standard error is a file or a pipe.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

constexpr char kLength[] = "600";  // seconds: long enough for several redraws
constexpr long kFrames = 30000;

struct TerminalRun {
  int exit_code = -1;
  std::string screen;  // everything the terminal received
};

// Runs stormharbour on a pseudo-terminal: standard input, output and error.
TerminalRun run_on_terminal(const std::vector<std::string>& arguments) {
  TerminalRun result;
  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(STORMHARBOUR_BINARY));
    for (const auto& arg : arguments) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n > 0) {
      result.screen.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the program has gone and the terminal is closed
    }
  }
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

struct Redraw {
  long frame, total;
  double seconds, speed;
};

TEST(ProgressLine, ATerminalSeesFramesSecondsAndSpeedThenTheLineCleared) {
  const TerminalRun run = run_on_terminal({"--headless", "--seconds", kLength});
  ASSERT_EQ(run.exit_code, 0) << run.screen;

  const std::string clear = "\r\033[K";
  const size_t closing = run.screen.find("To hear this intro's music");
  ASSERT_NE(closing, std::string::npos) << run.screen;
  // The last thing before the closing text takes the line off again.
  ASSERT_GE(closing, clear.size());
  EXPECT_EQ(run.screen.substr(closing - clear.size(), clear.size()), clear);
  const std::string progress = run.screen.substr(0, closing - clear.size());

  std::vector<Redraw> redraws;
  for (size_t at = progress.find('\r'); at != std::string::npos; at = progress.find('\r', at + 1)) {
    Redraw r{};
    ASSERT_EQ(std::sscanf(progress.c_str() + at, "\rstormharbour: frame %ld/%ld, %lf s of intro, %lfx real time",
                          &r.frame, &r.total, &r.seconds, &r.speed),
              4)
        << progress.substr(at, 80);
    redraws.push_back(r);
  }
  ASSERT_GE(redraws.size(), 1u) << run.screen;
  long previous = 0;
  for (const Redraw& r : redraws) {
    EXPECT_EQ(r.total, kFrames);
    EXPECT_GE(r.frame, previous);
    EXPECT_LE(r.frame, kFrames);
    // A frame is one tick of 23,863 timer clocks.
    EXPECT_NEAR(r.seconds, static_cast<double>(r.frame) * 23863 / 1193182, 0.051);
    EXPECT_GT(r.speed, 0.0);
    previous = r.frame;
  }
  // Each redraw wipes what a longer one before it left.
  EXPECT_EQ(std::count(progress.begin(), progress.end(), '\033'), static_cast<long>(redraws.size()));
  // Nothing else on standard error.
  EXPECT_EQ(progress.find('\n'), std::string::npos) << progress;
}

// Rendering sound keeps the foreground on the machine nearly all the time;
// the line is redrawn at its pace all the same (four times a second; three
// quarters of that is allowed for a busy machine).
TEST(ProgressLine, KeepsItsPaceWhileTheRunRendersSound) {
  const std::string wav = testing::TempDir() + "stormharbour_progress_" + std::to_string(getpid()) + ".wav";
  const auto start = std::chrono::steady_clock::now();
  const TerminalRun run = run_on_terminal({"--headless", "--seconds", "63", "--wav", wav});
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::remove(wav.c_str());
  ASSERT_EQ(run.exit_code, 0) << run.screen;
  const std::string progress = run.screen.substr(0, run.screen.find("To hear this intro's music"));
  long redraws = 0;
  for (size_t at = progress.find("\rstormharbour: frame "); at != std::string::npos;
       at = progress.find("\rstormharbour: frame ", at + 1))
    ++redraws;
  EXPECT_GE(redraws, static_cast<long>(wall * 3) - 1) << wall << " s";
}

TEST(ProgressLine, NothingWhenStandardErrorIsNotATerminal) {
  const std::string dir = testing::TempDir();
  const std::string err = dir + "stormharbour_progress_err_" + std::to_string(getpid());
  auto child = testing_support::ChildProcess::start({STORMHARBOUR_BINARY, "--headless", "--seconds", kLength}, {},
                                                    "/dev/null", err);
  EXPECT_EQ(child.wait_for(std::chrono::seconds(120)), 0);
  EXPECT_EQ(testing_support::read_text_file(err), "");
  std::remove(err.c_str());
}

}  // namespace
