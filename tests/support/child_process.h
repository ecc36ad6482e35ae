// Starting and watching other programs from a test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ChildProcess {
  pid_t pid = -1;
  // Starts `argv` with `environment` added to this process's, standard
  // output and error to the given files ("" keeps them), in folder `cwd`
  // ("" keeps this process's).
  static ChildProcess start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                            const std::string& out = "", const std::string& err = "", const std::string& cwd = "");
  // The exit code once the process has ended within `limit`, else nothing.
  std::optional<int> wait_for(std::chrono::milliseconds limit);
  bool running();
  void kill_now();
};

// Runs a command line through the shell; its standard output.
std::string shell_output(const std::string& command);

std::string read_text_file(const std::string& path);
void write_text_file(const std::string& path, const std::string& text);

}  // namespace testing_support
