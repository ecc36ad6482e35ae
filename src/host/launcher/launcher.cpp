// stormharbour, the command people run. The program itself needs dozens of
// shared libraries that take several milliseconds to load, and a stop signal
// in that time would end it outright, without its closing text. So this
// small static program holds SIGINT, SIGTERM and SIGHUP from its first
// instruction and hands over at once to the program (stormharbour-run,
// beside it in a build, in ../lib/stormharbour when installed): a held
// signal stays pending across the hand-over, and the program takes it over
// as soon as it is loaded (stop_signals.h).
#include <limits.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr const char* kPlaces[] = {"/stormharbour-run", "/../lib/stormharbour/stormharbour-run"};

// The folder this program was started from, or "" when it cannot be told.
bool own_folder(const char* argv0, char* folder, size_t size) {
  ssize_t length = readlink("/proc/self/exe", folder, size - 1);
  if (length <= 0) {
    if (!argv0 || !strchr(argv0, '/') || strlen(argv0) >= size) return false;
    length = static_cast<ssize_t>(strlen(argv0));
    memcpy(folder, argv0, static_cast<size_t>(length));
  }
  folder[length] = '\0';
  char* slash = strrchr(folder, '/');
  if (!slash) return false;
  *slash = '\0';
  return true;
}

}  // namespace

int main(int, char** argv) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGHUP);
  sigprocmask(SIG_BLOCK, &stop, nullptr);

  char folder[PATH_MAX];
  int failure = ENOENT;
  if (own_folder(argv[0], folder, sizeof folder)) {
    for (const char* place : kPlaces) {
      char program[PATH_MAX + 64];
      snprintf(program, sizeof program, "%s%s", folder, place);
      execv(program, argv);
      if (errno != ENOENT) failure = errno;
    }
  }
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::fprintf(stderr, "stormharbour: cannot start stormharbour-run beside %s: %s\n", folder, strerror(failure));
  return 1;
}
