// --video: the picture of every frame of the run, and its sound.
#pragma once

#include <string>

#include "host/render/headless.h"

namespace host {

// Where the sound outputs write the run's sound for the video when --wav
// does not already: a temporary file beside the video. Empty when the video
// takes --wav's file, or has no sound (a GIF).
std::string video_sound_path(const Options& options);

// Returns false, after a one-line message on stderr, when the video cannot
// be made (no ffmpeg, a file that cannot be written): the run should not
// start. Attach it after the sound outputs, whose WAV it takes at the end.
bool attach_video(HeadlessRun& run, const std::string& path);

}  // namespace host
