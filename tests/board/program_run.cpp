/*
 * Runs the built program as a child process for the board tests and hands back what it wrote and
 * how it ended. Output and errors go to temporary files, which are read as text once the child is
 * done and then deleted. Folders and files carry the process id, so that test processes running
 * side by side keep apart.
 */
#include "program_run.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "support/child_process.h"

namespace board_testing {

std::filesystem::path scratch_folder(const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("stormharbour_board_" + name + "_" + std::to_string(getpid()));
  // Process ids come round again, so a folder of this name may be left from an earlier run; it
  // goes first, or the new one would not be empty.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

ProgramRun run_stormharbour(const std::vector<std::string>& arguments, const std::filesystem::path& cwd) {
  std::vector<std::string> argv = {STORMHARBOUR_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // Runs within one process share these two file names, so they must follow one another.
  const std::string id = std::to_string(getpid());
  const auto out = std::filesystem::temp_directory_path() / ("stormharbour_board_out_" + id);
  const auto err = std::filesystem::temp_directory_path() / ("stormharbour_board_err_" + id);
  auto child = testing_support::ChildProcess::start(argv, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                                                    out.string(), err.string(), cwd.string());
  ProgramRun run;
  const auto code = child.wait_for(std::chrono::minutes(2));
  // No exit code within two minutes: the child is killed and the run reports -1, so a hung program
  // cannot hold up the tests for good.
  if (!code) child.kill_now();
  run.exit_code = code.value_or(-1);
  run.out = file_text(out);
  run.err = file_text(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string dos_program_path(const std::string& name) {
  const auto path = std::filesystem::path(BUILD_DIR) / "dos" / (name + ".COM");
  return std::filesystem::exists(path) ? path.string() : "";
}

}  // namespace board_testing
