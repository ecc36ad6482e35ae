// Running a helper program (ffmpeg) beside this one: finding it, its
// pipes, starting it without a shell, waiting for it within limits, and
// writing to it without dying of SIGPIPE. A stop signal (Ctrl+C, SIGTERM,
// SIGHUP) bounds every wait.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace host::capture {

// The full name of `program` in a folder of PATH, or an empty string.
std::string find_on_path(const std::string& program);

// A pipe whose two ends are close-on-exec and numbered above the
// descriptors a child gets.
struct Pipe {
  int read = -1;
  int write = -1;
  bool make();
  void close_read();
  void close_write();
};

// Descriptor `source` of this program becomes `target` in the child; a
// negative source is left out.
struct ChildDescriptor {
  int source;
  int target;
};

// Starts `program` with `args`, without a shell: standard input and output
// on /dev/null, standard error into `messages`, and `descriptors` as given;
// nothing else of this program's. It gets its own process group, so a
// Ctrl+C at the terminal reaches only this program, which then ends the
// child properly. `settings` ("NAME=value") are added to its environment,
// in place of any of the same name. Returns the child's pid, or -1.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, std::FILE* messages,
            const std::vector<ChildDescriptor>& descriptors, const std::vector<std::string>& settings = {});

// Ends a child and everything it started.
void stop_child(pid_t pid);

// The exit status of child `pid`, called `name` in the message: empty when
// it succeeded. A child still there after `limit` (if any), or two seconds
// after a stop signal, is ended, and that is the message.
std::string wait_status(pid_t pid, const std::string& name, std::optional<std::chrono::steady_clock::duration> limit);

// The last line written to `messages`, which names the trouble.
std::string last_message(std::FILE* messages);

// Writes all of `size` bytes to a non-blocking pipe. A reader that has gone
// away gives EPIPE rather than a SIGPIPE that would end the program; one
// that takes nothing for two seconds after a stop signal gives ETIMEDOUT.
bool write_all(int fd, const uint8_t* data, size_t size);

}  // namespace host::capture
