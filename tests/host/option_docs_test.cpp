// --help, the manual page and the README come from the same option tables
// or are held to them here: no option is missing from the manual page, and
// neither names an option the program does not have.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "host/native/command_line.h"
#include "host/native/file_outputs.h"
#include "host/sound/native/native_sound_tables.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::set<std::string> options_in(std::string text) {
  // The manual page writes a hyphen as \-.
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  std::set<std::string> found;
  const std::regex option(R"(--[a-z][a-z0-9-]*[a-z0-9])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

const std::vector<std::string>& program_options() {
  static const std::vector<std::string> names = host::option_names(host::file_outputs());
  return names;
}

bool known(const std::string& option) {
  const auto& names = program_options();
  return std::find(names.begin(), names.end(), option) != names.end();
}

TEST(OptionDocs, HelpShowsEveryOptionOfTheTables) {
  const std::string help = host::usage_text(host::sound::native_sound_tables(), host::file_outputs());
  for (const std::string& name : program_options()) EXPECT_NE(help.find("  " + name + " "), std::string::npos) << name;
  for (const std::string& option : options_in(help)) EXPECT_TRUE(known(option)) << option << " in --help";
}

TEST(OptionDocs, TheManualPageDescribesEveryOptionAndNoOther) {
  const auto in_page = options_in(slurp(std::string(SOURCE_DIR) + "/docs/stormharbour.1"));
  for (const std::string& name : program_options()) EXPECT_TRUE(in_page.count(name)) << name << " is not in the manual page";
  for (const std::string& option : in_page) EXPECT_TRUE(known(option)) << option << " in the manual page is no option";
}

// The README's lines that run the program (stormharbour, or ./run.sh with
// the options it passes on), and its option list.
TEST(OptionDocs, TheReadmeNamesNoOptionThatIsNotThere) {
  // run.sh's own: ./run.sh --web [--port N].
  const std::set<std::string> run_script = {"--web", "--port"};
  std::istringstream readme(slurp(std::string(SOURCE_DIR) + "/README.md"));
  for (std::string line; std::getline(readme, line);) {
    const bool runs = line.find("stormharbour ") != std::string::npos || line.find("run.sh") != std::string::npos ||
                      line.rfind("--", 0) == 0 || line.rfind("| `--", 0) == 0;
    if (!runs) continue;
    for (const std::string& option : options_in(line))
      EXPECT_TRUE(known(option) || run_script.count(option)) << option << " in the README is no option: " << line;
  }
}

}  // namespace
