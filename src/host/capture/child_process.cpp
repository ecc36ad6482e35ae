/*
 * Runs a helper program from the search on PATH to its exit status. Pipe supplies descriptors that
 * spawn maps to the child's numbers, write_all feeds a pipe, and wait_status reaps the child,
 * through stop_child when it overstays; last_message finds the closing words in the file that took
 * its standard error. Both write_all and wait_status poll in steps of 20 ms with a StopWatch of
 * their own. A pid is good for one wait_status or stop_child call, since both reap it.
 */
#include "host/capture/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "host/core/stop_signals.h"

extern char** environ;

namespace host::capture {

namespace {

// A child's time to take data or end once a stop signal has come.
constexpr auto kStopLimit = std::chrono::seconds(2);
constexpr auto kPollStep = std::chrono::milliseconds(20);

using Clock = std::chrono::steady_clock;

// Watches for a stop signal that comes after it was made, and tells when
// kStopLimit has passed since.
class StopWatch {
 public:
  StopWatch() : seen_(stop_signals_seen()) {}
  // The two seconds run from the first call that notices the signal, not from the signal itself,
  // so it has to be called regularly.
  bool over() {
    if (!since_ && stop_signals_seen() != seen_) since_ = Clock::now();
    return since_ && Clock::now() - *since_ > kStopLimit;
  }
  void restart() {
    seen_ = stop_signals_seen();
    since_.reset();
  }

 private:
  int seen_;
  std::optional<Clock::time_point> since_;
};

// A close-on-exec descriptor numbered above the ones the child gets, so the
// child's dup2 onto its own numbers never meets its own source.
int high_descriptor(int fd) {
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  // A limit of descriptors below 10 refuses the number itself: as many
  // descriptors as are allowed are in use.
  const int why = moved < 0 && errno == EINVAL ? EMFILE : errno;
  close(fd);
  errno = why;
  return moved;
}

}  // namespace

std::string find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The <= lets an empty last entry count: /a::/b gives /a, the current folder and /b, and /a:
  // gives /a and the current folder.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return "";
}

bool Pipe::make() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  // A failed end becomes -1 while the other may stay open, so after false the caller still needs
  // close_read and close_write. The first failure's errno outlives the second call.
  read = high_descriptor(fds[0]);
  const int why = errno;
  write = high_descriptor(fds[1]);
  if (read < 0) errno = why;
  return read >= 0 && write >= 0;
}

void Pipe::close_read() {
  if (read >= 0) close(read);
  read = -1;
}

void Pipe::close_write() {
  if (write >= 0) close(write);
  write = -1;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& args, std::FILE* messages,
            const std::vector<ChildDescriptor>& descriptors, const std::vector<std::string>& settings) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The actions run in this order in the child, so a descriptor whose target is 0, 1 or 2 replaces
  // what is set here.
  posix_spawn_file_actions_adddup2(&actions, fileno(messages), 2);
  int highest = 2;
  for (const ChildDescriptor& d : descriptors) {
    if (d.source < 0) continue;
    posix_spawn_file_actions_adddup2(&actions, d.source, d.target);
    highest = std::max(highest, d.target);
  }
  // Nothing else of this program's (its own captures' files) reaches the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, highest + 1);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  // A blocked or ignored signal stays so across exec; the child therefore starts with an empty
  // mask and the default action for these four.
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGHUP);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Group 0 means a new group numbered as the child's pid, which is what kill(-pid) in stop_child
  // aims at.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view name(*entry, std::strcspn(*entry, "="));
    // The = must follow the whole name: a setting LANG=C drops LANG=de from the copy but keeps
    // LANGUAGE=de.
    const bool replaced = std::any_of(settings.begin(), settings.end(), [&](const std::string& setting) {
      return setting.size() > name.size() && setting.compare(0, name.size(), name) == 0 && setting[name.size()] == '=';
    });
    if (!replaced) environment.push_back(*entry);
  }
  for (const auto& setting : settings) environment.push_back(const_cast<char*>(setting.c_str()));
  environment.push_back(nullptr);
  pid_t pid = -1;
  const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return result == 0 ? pid : -1;
}

void stop_child(pid_t pid) {
  // Call it before the child is reaped, because afterwards the pid may belong to another process.
  // The wait at the end leaves no zombie.
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

std::string wait_status(pid_t pid, const std::string& name, std::optional<Clock::duration> limit) {
  const auto start = Clock::now();
  StopWatch stop;
  int status = 0;
  for (;;) {
    // Asked before the limits, so a child that has just ended is judged by its status and not
    // called late.
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) return std::string("lost " + name + ": ") + std::strerror(errno);
    if (limit && Clock::now() - start > *limit) {
      stop_child(pid);
      return name + " did not end within " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(*limit).count()) +
             " s of the end of the run, and was stopped";
    }
    if (stop.over()) {
      stop_child(pid);
      return name + " did not end after the stop signal, and was stopped";
    }
    std::this_thread::sleep_for(kPollStep);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) return name + " failed with exit code " + std::to_string(WEXITSTATUS(status));
  return name + " was stopped by signal " + std::to_string(WTERMSIG(status));
}

std::string last_message(std::FILE* messages) {
  std::string text;
  std::fflush(messages);
  std::rewind(messages);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, messages)) > 0) text.append(buffer, n);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // A carriage return also ends a line, so of progress lines rewritten in place only the newest is
  // returned.
  const size_t line = text.find_last_of("\r\n");
  return line == std::string::npos ? text : text.substr(line + 1);
}

bool write_all(int fd, const uint8_t* data, size_t size) {
  sigset_t pipe_signal, old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  // Blocked in this thread, a SIGPIPE raised by write stays pending instead of ending the program,
  // and write returns EPIPE.
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  StopWatch stop;
  bool ok = true;
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<size_t>(written);
      stop.restart();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    // The pipe is full. Waiting 20 ms at most brings the loop back to the stop check; this relies
    // on fd being non-blocking, as a blocking write would not return.
    if (written < 0 && errno == EAGAIN) {
      if (stop.over()) {
        errno = ETIMEDOUT;
        ok = false;
        break;
      }
      pollfd wait{fd, POLLOUT, 0};
      poll(&wait, 1, static_cast<int>(kPollStep.count()));
      continue;
    }
    ok = false;
    break;
  }
  // Takes away the pending SIGPIPE, which would otherwise be delivered once the old mask is back.
  if (!ok && errno == EPIPE) {
    const timespec no_wait{};
    sigtimedwait(&pipe_signal, nullptr, &no_wait);
  }
  const int saved = errno;
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = saved;
  return ok;
}


}  // namespace host::capture
