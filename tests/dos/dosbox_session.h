// Running the DOS build's programs in DOSBox from a test, through
// tools/dos/dosbox_run.sh. The programs live in <build>/dos; a build
// without the real-mode compiler has none, and a machine without dosbox
// cannot run them: the tests skip then, saying which is missing.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dos_testing {

inline std::filesystem::path build_dir() { return std::filesystem::path(STORMHARBOUR_BINARY).parent_path(); }

inline std::string dos_program(const std::string& name) { return (build_dir() / "dos" / (name + ".COM")).string(); }

// Empty when the programs can run here, else why not.
inline std::string missing_for(const std::vector<std::string>& programs) {
  if (std::system("command -v dosbox >/dev/null 2>&1") != 0) return "dosbox is not installed";
  for (const auto& name : programs)
    if (!std::filesystem::exists(dos_program(name)))
      return dos_program(name) + " was not built (no g++ -m16 here?)";
  return {};
}

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Removes its folder unless the test has failed, when the folder is worth
// a look.
struct DosboxRun {
  DosboxRun() = default;
  DosboxRun(const DosboxRun&) = delete;
  DosboxRun& operator=(const DosboxRun&) = delete;
  ~DosboxRun() {
    if (!folder.empty() && !::testing::Test::HasFailure()) std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;  // C: as the programs left it
  int status = -1;               // the runner's exit status: 0 when every program ran
  std::string log;               // what the runner reported

  // What the k-th program (from 1) printed, and its exit code.
  std::string output(int k) const { return slurp(folder / ("OUT" + std::to_string(k) + ".TXT")); }
  int exit_code(int k) const {
    const std::string text = slurp(folder / ("RC" + std::to_string(k) + ".TXT"));
    return text.empty() ? -1 : std::atoi(text.c_str());
  }
  std::string file(const std::string& name) const { return slurp(folder / name); }
};

// Runs the programs one after another in one DOSBox session: names of the
// build's programs, or paths (with a '/') of programs made elsewhere, which
// keep their file's name in DOS. `options` go
// to the runner as they are ("--machine ega", "--cycles 'fixed 20000'").
// Every run gets a folder of its own: ctest runs the cases side by side.
inline void run_in_dosbox(DosboxRun& run, const std::vector<std::string>& programs, const std::string& options = "") {
  static int runs = 0;
  run.folder = std::filesystem::temp_directory_path() /
               ("stormharbour_dosbox_" + std::to_string(getpid()) + "_" + std::to_string(++runs));
  std::filesystem::remove_all(run.folder);
  std::string command = std::string(SOURCE_DIR) + "/tools/dos/dosbox_run.sh " + options + " " + run.folder.string();
  for (const auto& name : programs) command += " " + (name.find('/') != std::string::npos ? name : dos_program(name));
  const std::string log = (run.folder.string() + ".log");
  run.status = std::system((command + " >" + log + " 2>&1").c_str());
  run.log = slurp(log);
  std::filesystem::remove(log);
}

}  // namespace dos_testing
