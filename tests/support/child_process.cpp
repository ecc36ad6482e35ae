/*
 * Starts a program as a child process with its own environment, working directory and output
 * files, then waits for it with a time limit or kills it. The pid ties these steps together: it is
 * set at the start and becomes -1 once the child has been waited for or killed. The other
 * functions run a shell command for its output and read or write whole files.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

ChildProcess ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                                 const std::string& out, const std::string& err, const std::string& cwd) {
  ChildProcess child;
  child.pid = fork();
  if (child.pid == 0) {
    // The child leaves by _exit, so it does not run the parent's exit handlers or flush its copied
    // stdio buffers a second time.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    // Applied after the fork, so the parent's environment stays as it was. A setting without '='
    // removes the variable; "A=b=c" splits at the first '=' and gives A the value "b=c".
    for (const auto& setting : environment) {
      const auto eq = setting.find('=');
      if (eq == std::string::npos)
        unsetenv(setting.c_str());
      else
        setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    if (!out.empty()) {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
    }
    if (!err.empty()) {
      const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 2);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only if execvp failed, as on success it does not return.
    _exit(127);
  }
  return child;
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // Polls before looking at the clock, so even a limit of zero checks once.
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      // A death by signal is reported as 128 plus its number, as shells do: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
  // Out of time: the child is left running and keeps its pid, so the caller can wait again or kill
  // it.
  return std::nullopt;
}

bool ChildProcess::running() { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

void ChildProcess::kill_now() {
  // For kill, 0 or -1 would mean a whole group of processes rather than one child.
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  // Collects the killed child, which would otherwise stay behind as a zombie.
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// Returns standard output only and drops the exit status; if the pipe cannot be opened the result
// is empty.
std::string shell_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_text_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void write_text_file(const std::string& path, const std::string& text) {
  // The temporary stream replaces old contents and is closed at the end of the statement, so the
  // text can be read back on return.
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace testing_support
