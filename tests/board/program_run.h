// Running stormharbour from the board tests: in a folder of the test's own
// (ctest runs the cases side by side), its output, errors and exit code.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace board_testing {

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// A fresh, empty folder named for the test and this process.
std::filesystem::path scratch_folder(const std::string& name);

// stormharbour with `arguments`, in folder `cwd`.
ProgramRun run_stormharbour(const std::vector<std::string>& arguments, const std::filesystem::path& cwd);

std::string file_text(const std::filesystem::path& path);

// The DOS build's program, or "" when this build has none.
std::string dos_program_path(const std::string& name);

}  // namespace board_testing
