// STORMHBR.CONF, the DOSBox settings that come with STORMHBR.COM (beside it
// in <build>/dos and in the package): what it sets, and that DOSBox started
// with it the way a user starts the intro,
//
//     dosbox -conf STORMHBR.CONF STORMHBR.COM
//
// (DOSBox mounts the program's folder as C: and runs it), keeps one frame
// per 50 Hz tick through the sand's heaviest stretch. RATE.COM stands in for
// STORMHBR.COM there: the same intro, counting the ticks that each of its
// 500-frame windows takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "dos/dosbox_session.h"

namespace {

namespace fs = std::filesystem;
using dos_testing::build_dir;
using dos_testing::missing_for;
using dos_testing::slurp;

const fs::path kConfiguration = build_dir() / "dos" / "STORMHBR.CONF";

// DOSBox's lowest cycles=fixed for one frame per tick in every window of
// RATE.COM (tools/dos/measure_cycles.sh), and the margin the file keeps.
constexpr int kLowestCycles = 5591;
constexpr double kMargin = 1.15;

// "section.key" -> value, as DOSBox reads the file; the [autoexec] section's
// lines under "autoexec".
std::map<std::string, std::string> read_settings(const std::string& text) {
  std::map<std::string, std::string> settings;
  std::istringstream lines(text);
  std::string line, section;
  const std::regex heading(R"(\s*\[(\w+)\]\s*)"), setting(R"(\s*(\w+)\s*=\s*(.*?)\s*)");
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, match, heading)) {
      section = match[1];
    } else if (section == "autoexec") {
      if (line.find_first_not_of(" \t\r") != std::string::npos) settings["autoexec"] += line + "\n";
    } else if (!line.empty() && line[0] != '#' && std::regex_match(line, match, setting)) {
      settings[section + "." + match[1].str()] = match[2];
    }
  }
  return settings;
}

TEST(DosProgram, ItsDosboxConfigurationSetsTheMachineAndSoundAndMountsNothing) {
  if (!fs::exists(kConfiguration)) GTEST_SKIP() << kConfiguration << " was not built (no g++ -m16 here?)";
  auto settings = read_settings(slurp(kConfiguration));
  for (const auto& [key, value] : std::map<std::string, std::string>{{"dosbox.machine", "svga_s3"},
                                                                      {"sblaster.sbtype", "sb16"},
                                                                      {"sblaster.oplmode", "opl2"},
                                                                      {"midi.mpu401", "intelligent"}})
    EXPECT_EQ(settings[key], value) << key;
  std::smatch cycles;
  const std::string value = settings["cpu.cycles"];
  ASSERT_TRUE(std::regex_match(value, cycles, std::regex(R"(fixed (\d+))"))) << "cycles=" << value;
  EXPECT_GE(std::stoi(cycles[1]), kLowestCycles * kMargin) << "cycles=" << value;
  // The user's command line says what runs; the file mounts and starts nothing.
  EXPECT_EQ(settings["autoexec"], "");
}

TEST(DosProgram, KeepsFiftyFramesASecondInDosboxWithItsConfiguration) {
  if (const auto why = missing_for({"RATE"}); !why.empty()) GTEST_SKIP() << why;
  if (!fs::exists(kConfiguration)) GTEST_SKIP() << kConfiguration << " was not built";
  const fs::path folder = fs::temp_directory_path() / ("stormharbour_dosbox_pace_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "home");
  fs::copy_file(dos_testing::dos_program("RATE"), folder / "RATE.COM");
  const fs::path log = folder / "dosbox.log";
  // No display, no sound device, no ~/.dosbox; -exit ends DOSBox with the
  // program, which ends itself after its last window.
  const std::string command = "env HOME=" + (folder / "home").string() +
                              " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 dosbox -conf " +
                              kConfiguration.string() + " " + (folder / "RATE.COM").string() + " -exit >" +
                              log.string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << slurp(log);
  EXPECT_NE(slurp(log).find("config file " + kConfiguration.string()), std::string::npos) << slurp(log);

  // Every window, frames 2000-4500 without a gap and 6000-6500, took one
  // tick a frame.
  std::string rates = slurp(folder / "RATE.TXT");
  std::erase(rates, '\r');
  EXPECT_EQ(rates,
            "2000 2500 500\n2500 3000 500\n3000 3500 500\n3500 4000 500\n4000 4500 500\n6000 6500 500\n")
      << slurp(log);
  if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

}  // namespace
