#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/board/board_options.h"
#include "host/core/stop_signals.h"
#include "host/native/command_line.h"
#include "host/native/file_outputs.h"
#include "host/native/midi_port_list.h"
#include "host/native/output_check.h"
#include "host/native/standard_streams.h"
#include "host/play/player.h"
#include "host/render/headless.h"
#include "host/sound/native/native_sound_tables.h"

namespace {

// What --help and --midi list printed, all the way out: with standard output
// a closed pipe that is one line and a failure, not a silent success.
int flushed(int exit_code) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return exit_code;
  std::fprintf(stderr, "stormharbour: cannot write to standard output: %s\n", std::strerror(errno ? errno : EIO));
  return 1;
}

// A stop signal counts as a key from the moment the program is loaded,
// before the libraries' own start-up code runs: the run that follows ends
// after its first frame, with the closing text.
void catch_stop_signals_first(int, char**, char**) { host::catch_stop_signals(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*const kFirstOfAll)(int, char**, char**) = catch_stop_signals_first;

}  // namespace

int main(int argc, char** argv) {
  host::open_missing_standard_streams();
  host::ignore_broken_pipes();
  const host::sound::SoundTables sound = host::sound::native_sound_tables();
  std::string error;
  const auto options = host::parse_options(argc, argv, sound, host::file_outputs(), error);
  if (!options) {
    std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(host::usage_text(sound, host::file_outputs()).c_str(), stdout);
    return flushed(0);
  }
  if (options->list_midi_ports) return flushed(host::print_midi_ports(stdout, stderr));
  // A run that would fail at its end, or overwrite what it should not, does
  // not start.
  error = host::check_files(*options, host::file_outputs());
  if (!error.empty()) {
    std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
    return 2;
  }
  if (const auto board_exit = host::apply_board_options(*options)) return *board_exit;
  int exit_code = options->headless ? host::run_headless(*options) : host::run_player(*options);
  error = host::console_failure();
  if (!error.empty()) {
    std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
    exit_code = 1;
  }
  return exit_code;
}
