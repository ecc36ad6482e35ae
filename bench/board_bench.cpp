// What a sysop waits for: reading and checking a board file, and writing the
// DOS program for it (read, check, encode the block, put it into the built
// program). The goal is 50 ms for each; the boards are the built-in one, the
// fixture of another shape (full font, a theme, six pages), and that one
// with the intro's whole song as its own, which the song compiler compiles
// and checks as part of the reading.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "board/block_encoder.h"
#include "board/board_reader.h"
#include "board/com_writer.h"
#include "host/board/dos_program.h"

namespace {

std::string file_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

const std::string& board_text(int which) {
  static const std::string builtin = board::builtin_board_text();
  static const std::string other = file_text(std::string(SOURCE_DIR) + "/tests/data/boards/kaos_zone.board");
  static const std::string with_song =
      other + "\nsong\n" + file_text(std::string(SOURCE_DIR) + "/src/data/song/score.txt") + "end song\n";
  return which == 0 ? builtin : which == 1 ? other : with_song;
}

const char* const kNames[] = {"builtin", "kaos_zone", "kaos_zone_with_the_song"};

void BM_ReadBoard(benchmark::State& state) {
  const std::string& text = board_text(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) {
    board::BoardReading reading = board::read_board(text, "bench.board");
    if (!reading.ok()) state.SkipWithError(reading.fault_lines().front().c_str());
    benchmark::DoNotOptimize(reading);
  }
}
BENCHMARK(BM_ReadBoard)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_MakeCom(benchmark::State& state) {
  const std::string& text = board_text(static_cast<int>(state.range(0)));
  const std::vector<uint8_t> program = host::built_dos_program();
  state.SetLabel(kNames[state.range(0)]);
  if (program.empty()) {
    state.SkipWithError("this build has no DOS program");
    return;
  }
  for (auto _ : state) {
    const board::BoardReading reading = board::read_board(text, "bench.board");
    const board::BlockEncoding block = board::encode_block(reading.board);
    board::ComWriting com = board::make_com(program, block.bytes);
    if (!com.ok()) state.SkipWithError(com.fault.c_str());
    benchmark::DoNotOptimize(com);
  }
}
BENCHMARK(BM_MakeCom)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
