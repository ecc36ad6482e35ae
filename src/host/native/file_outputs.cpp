/*
 * Holds the table that ties each output option to its help, its field in Options and the function
 * that makes the output. The parser, the help and the file checks work from this table, so a new
 * file output needs a row here, a field and a maker.
 */
#include "host/capture/video_writer.h"
#include "host/native/file_outputs.h"
#include "host/native/outputs.h"

namespace host {

namespace {

bool never(const Options&) { return false; }
bool always(const Options&) { return true; }
// The one answer that depends on the run: the video's file name decides whether it has sound.
bool video_sound(const Options& options) { return capture::video_has_sound(options.video); }

// The rows' order is the order in --help and in the search for files named twice.
constexpr OutputKind kFileOutputs[] = {
    {"--screenshot", "F.png", "write the last frame's picture as a 16-colour PNG", &Options::screenshot, never,
     make_screenshot_output},
    {"--dump-memory", "FILE",
     "write the four planes and the collision map as the\nlast frame left them (the DOS test build's layout)",
     &Options::memory_dump, never, make_memory_dump_output},
    {"--wav", "F.wav", "write the mixed sound (16-bit stereo PCM)", &Options::wav, always, make_wav_output},
    {"--midi-capture", "F.mid", "write what the MPU-401 received as a Standard MIDI File", &Options::midi_capture,
     never, make_midi_capture_output},
    {"--opl-capture", "F.dro", "write every OPL2 register write as a DOSBox raw OPL file", &Options::opl_capture,
     never, make_opl_capture_output},
    {"--vgm-capture", "F.vgm", "write every OPL2 register write at its sample as a VGM\nfile that loops as the song does",
     &Options::vgm_capture, never, make_vgm_capture_output},
    {"--video", "F.mp4|.mkv|.gif",
     "record picture and sound through ffmpeg: .mp4 plays\neverywhere (H.264 High, 4:2:0, AAC), .mkv is lossless\n(H.264 in RGB, FLAC), .gif the picture alone in its\n16 colours",
     &Options::video, video_sound, make_video_output, true},
};

}  // namespace

// The span points into a constant array that lasts as long as the program, so callers may keep it.
std::span<const OutputKind> file_outputs() { return kFileOutputs; }

}  // namespace host
