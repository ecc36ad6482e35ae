#include "song_recording.h"

#include "host/native/record_device_streams.h"

namespace song_measure {

SongRecording record_song(long frames) {
  host::DeviceStreams streams = host::record_device_streams(frames);
  SongRecording recording;
  recording.opl = std::move(streams.opl);
  recording.midi = std::move(streams.midi);
  recording.end = streams.end;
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
