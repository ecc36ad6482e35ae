// --video: the picture of every frame of the run, and its sound.
#pragma once

#include <string>

#include "host/headless.h"

namespace host {

// Returns false, after a one-line message on stderr, when the video cannot
// be made (no ffmpeg, a file that cannot be written): the run should not
// start.
bool attach_video(HeadlessRun& run, const std::string& path);

}  // namespace host
