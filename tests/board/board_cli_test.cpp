// The board commands as a sysop uses them: the built-in board written out
// and made into a DOS program byte for byte the build's own, another board
// run and written in normal form, and outputs written the safe way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pc/emulated/timer.h"
#include "program_run.h"
#include "support/vgm_file.h"

namespace {

using board_testing::file_text;
using board_testing::run_stormharbour;
using board_testing::scratch_folder;

std::string fixture(const std::string& name) { return std::string(SOURCE_DIR) + "/tests/data/boards/" + name; }

TEST(BoardCli, BuiltinBoardWrittenOutMakesTheBuiltDosProgram) {
  const std::string built = board_testing::dos_program_path("STORMHBR");
  if (built.empty()) GTEST_SKIP() << "this build has no DOS program";
  const auto folder = scratch_folder("builtin");
  const auto written = run_stormharbour({"--write-board", "b.board"}, folder);
  ASSERT_EQ(written.exit_code, 0) << written.err;
  EXPECT_EQ(file_text(folder / "b.board"), file_text(std::string(SOURCE_DIR) + "/src/data/board/stormharbour.board"));
  const auto made = run_stormharbour({"--board", "b.board", "--make-com", "X.COM"}, folder);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  EXPECT_EQ(made.out, "") << "nothing runs";
  EXPECT_TRUE(file_text(folder / "X.COM") == file_text(built)) << "X.COM differs from the build's STORMHBR.COM";
  // And in normal form, and straight from the built-in board.
  ASSERT_EQ(run_stormharbour({"--board", "b.board", "--write-board", "n.board"}, folder).exit_code, 0);
  ASSERT_EQ(run_stormharbour({"--board", "n.board", "--make-com", "N.COM"}, folder).exit_code, 0);
  ASSERT_EQ(run_stormharbour({"--make-com", "B.COM"}, folder).exit_code, 0);
  EXPECT_TRUE(file_text(folder / "N.COM") == file_text(built));
  EXPECT_TRUE(file_text(folder / "B.COM") == file_text(built));
  std::filesystem::remove_all(folder);
}

TEST(BoardCli, AnotherBoardRunsAndWritesItsNormalForm) {
  const auto folder = scratch_folder("other");
  const auto run = run_stormharbour({"--board", fixture("kaos_zone.board"), "--headless", "--frames", "3",
                                     "--write-board", "n.board", "--screenshot", "k.png"},
                                    folder);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("KAOS ZONE BBS"), std::string::npos) << "its closing text:\n" << run.out;
  EXPECT_TRUE(std::filesystem::exists(folder / "k.png"));
  const std::string normal = file_text(folder / "n.board");
  EXPECT_EQ(normal.rfind("# A board for the StormHarbour BBS intro", 0), 0u) << normal;
  EXPECT_NE(normal.find("\nboard \"KAOS ZONE\"\n"), std::string::npos);
  // The normal form runs the same intro: its closing text as well.
  const auto again = run_stormharbour({"--board", "n.board", "--headless", "--frames", "3"}, folder);
  EXPECT_EQ(again.out, run.out);
  std::filesystem::remove_all(folder);
}

TEST(BoardCli, TheVgmCaptureLoopsOnTheBoardsOwnSong) {
  const auto folder = scratch_folder("vgm");
  const auto run = run_stormharbour(
      {"--board", fixture("tune.board"), "--headless", "--frames", "800", "--vgm-capture", "t.vgm"}, folder);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string bytes = file_text(folder / "t.vgm");
  const testing_support::Vgm vgm = testing_support::parse_vgm(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  // 355 ticks a period: the second is the loop, from tick 1 + 355.
  const auto sample_of_tick = [](uint64_t k) { return k * 23863 * 44100 / emulated::kPitHz; };
  ASSERT_TRUE(vgm.loops);
  EXPECT_EQ(vgm.loop_sample, sample_of_tick(355 + 1));
  EXPECT_EQ(vgm.loop_samples, sample_of_tick(2 * 355 + 1) - sample_of_tick(355 + 1));
  std::filesystem::remove_all(folder);
}

TEST(BoardCli, OutputsAreWrittenTheSafeWay) {
  const auto folder = scratch_folder("safe");
  std::ofstream(folder / "target.txt") << "keep me";
  std::filesystem::create_symlink(folder / "target.txt", folder / "link.COM");
  const auto through_link = run_stormharbour({"--make-com", "link.COM"}, folder);
  EXPECT_EQ(through_link.exit_code, 2);
  EXPECT_NE(through_link.err.find("it is a symbolic link"), std::string::npos) << through_link.err;
  EXPECT_EQ(file_text(folder / "target.txt"), "keep me");
  // A board file normalised over itself would be lost if anything failed.
  std::filesystem::copy_file(fixture("kaos_zone.board"), folder / "k.board");
  const auto over_input = run_stormharbour({"--board", "k.board", "--write-board", "k.board"}, folder);
  EXPECT_EQ(over_input.exit_code, 2);
  EXPECT_NE(over_input.err.find("--write-board k.board would overwrite --board k.board"), std::string::npos)
      << over_input.err;
  EXPECT_EQ(file_text(folder / "k.board"), file_text(fixture("kaos_zone.board")));
  // Nothing is left beside the outputs.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 3u);
  std::filesystem::remove_all(folder);
}

}  // namespace
