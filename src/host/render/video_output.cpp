/*
 * Feeds each ended frame to a video writer and completes the video, with its sound, when the run
 * finishes. A temporary sound file is deleted both when the writer cannot be opened and after the
 * video is finished.
 */
#include "host/render/video_output.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "host/capture/video_writer.h"

namespace host {

std::string video_sound_path(const Options& options) {
  // a.mp4 without --wav gives a.mp4.sound.part.
  if (!std::string_view(options.video).ends_with(".mp4") || !options.wav.empty()) return "";
  return options.video + ".sound.part";
}

bool attach_video(HeadlessRun& run, const std::string& path) {
  const std::string own_sound = video_sound_path(run.options);
  std::string error;
  std::shared_ptr<capture::VideoWriter> writer = capture::VideoWriter::open(path, error);
  if (!writer) {
    std::fprintf(stderr, "stormharbour: %s\n", error.c_str());
    // The sound outputs are attached before the video, so their temporary file may already exist.
    if (!own_sound.empty()) unlink(own_sound.c_str());
    return false;
  }
  run.frame_ended.push_back([writer](const emulated::Picture& picture) { writer->add_frame(picture); });
  const std::string sound = own_sound.empty() ? run.options.wav : own_sound;
  run.finish.push_back([writer, sound, own_sound] {
    // A GIF has no sound; an MP4 takes the WAV that the sound outputs have
    // finished before this.
    const std::string result = writer->finish(writer->is_gif() ? "" : sound);
    // Deleted only now, because finish is given this path to take the sound from.
    if (!own_sound.empty()) unlink(own_sound.c_str());
    return result;
  });
  return true;
}

}  // namespace host
