#include "song_recording.h"

#include <memory>
#include <string>

#include "frame/entry.h"
#include "pc/emulated/machine.h"

namespace song_measure {

SongRecording record_song(long frames) {
  auto machine = std::make_unique<emulated::Machine>();
  machine->mpu.present = true;
  machine->opl.record = true;
  machine->mpu.record = true;
  machine->host.console = [](const std::string&) {};
  long polls = 0;
  machine->host.keyboard_poll = [&] {
    if (++polls == frames) machine->keyboard.press(emulated::kScanEscape, 0x1B);
  };
  machine->run(intro_main);

  SongRecording recording;
  recording.opl = std::move(machine->opl.writes);
  recording.midi = std::move(machine->mpu.received);
  recording.end = machine->now();
  // The first Note On comes with the song's first tick: tracks 1 to 3 start there.
  for (const auto& byte : recording.midi) {
    if ((byte.value & 0xF0) == 0x90) {
      recording.song_start = byte.time;
      break;
    }
  }
  return recording;
}

}  // namespace song_measure
