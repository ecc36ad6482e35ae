// The outputs the options can ask for, each made once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/core/output.h"
#include "pc/emulated/machine.h"

namespace host {

// --screenshot: the last frame's picture as a PNG.
std::unique_ptr<Output> make_screenshot_output(const std::string& path);

// --dump-memory: the planes and the collision map as the last frame left
// them (memory_dump.h).
std::unique_ptr<Output> make_memory_dump_output(const std::string& path, const emulated::Machine& machine);

// --wav, or the sound of an MP4 video: the mix as a WAV file. On failure,
// returns nothing and sets `error`.
std::unique_ptr<Output> make_wav_output(const std::string& path, uint32_t rate, std::string& error);

// --midi-capture: what the MPU-401 received, one file tick a timer tick.
std::unique_ptr<Output> make_midi_capture_output(const std::string& path, const emulated::Machine& machine);

// --opl-capture: every OPL2 register write, as a DOSBox raw OPL file.
std::unique_ptr<Output> make_opl_capture_output(const std::string& path);

// --vgm-capture: the OPL2's writes at their samples, looping as the song
// does (vgm_capture.h).
std::unique_ptr<Output> make_vgm_capture_output(const std::string& path, const emulated::Machine& machine);

// --video: one video frame a timer period of machine time, through ffmpeg.
// `sound` is the finished WAV an MP4 takes, or empty for silence; a
// temporary `sound` (owned) is removed at the end. On failure, returns
// nothing and sets `error`: call it before the run.
std::unique_ptr<Output> make_video_output(const std::string& path, int scale, const emulated::Machine& machine,
                                          const std::string& sound, bool owned, std::string& error);

}  // namespace host
