// The makers of the native program's outputs (file_outputs.cpp lists them
// with their options).
#pragma once

#include <memory>
#include <string>

#include "host/core/output_kind.h"

namespace host {

// --screenshot: the last frame's picture as a PNG.
std::unique_ptr<Output> make_screenshot_output(const OutputRequest& request, std::string& error);
// --dump-memory: the planes and the collision map as the last frame left
// them (memory_dump.h).
std::unique_ptr<Output> make_memory_dump_output(const OutputRequest& request, std::string& error);
// --wav: the mix as a WAV file.
std::unique_ptr<Output> make_wav_output(const OutputRequest& request, std::string& error);
// --midi-capture: what the MPU-401 received, one file tick a timer tick.
std::unique_ptr<Output> make_midi_capture_output(const OutputRequest& request, std::string& error);
// --opl-capture: every OPL2 register write, as a DOSBox raw OPL file.
std::unique_ptr<Output> make_opl_capture_output(const OutputRequest& request, std::string& error);
// --vgm-capture: the OPL2's writes at their samples, looping as the song
// does (vgm_capture.h).
std::unique_ptr<Output> make_vgm_capture_output(const OutputRequest& request, std::string& error);
// --video: one video frame a timer period of machine time, through ffmpeg,
// with the run's sound for an MP4 or MKV: --wav's file (finished before the
// video), or a WAV of its own beside it that it removes at the end.
std::unique_ptr<Output> make_video_output(const OutputRequest& request, std::string& error);

}  // namespace host
