// A recording of the picture (and the sound) through the ffmpeg command-line
// tool: one picture per frame, 50 frames a second, fed to ffmpeg as raw
// frames over a pipe (frame_pipe.h) while the intro runs.
//
// .mp4: a file every player takes: H.264 High profile in YUV 4:2:0, the
// picture enlarged (twice by default) by repeating pixels so that each
// colour sample covers one source pixel (video_frames.h), nearly lossless;
// the sound as AAC, added from a WAV file once the run is over.
// .mkv: H.264 in RGB, lossless, so every pixel has exactly the colour the
// DAC gives it (at its own size by default), the sound as FLAC.
// .gif: the first picture's 16 colours as the GIF's palette, no dithering.
//
// The file appears under its name only when it is complete (ffmpeg writes
// temporaries made by OutputFile); until then, and after a failure, nothing
// is left behind and what stood at the name is untouched. An ffmpeg that
// takes no frames or does not end is stopped a few seconds after a stop
// signal or the end of the run, and the run reports it.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/capture/frame_pipe.h"
#include "host/capture/output_file.h"
#include "host/capture/video_frames.h"
#include "pc/emulated/vga.h"

namespace host::capture {

class VideoWriter {
 public:
  // Finds ffmpeg on PATH and makes sure the file can be created; ffmpeg
  // starts with the first frame. On failure, returns nothing and sets
  // `error` to a one-line message: call it before the run starts.
  // `scale`: how many times the picture is enlarged; 0, the format's own.
  static std::unique_ptr<VideoWriter> open(const std::string& path, int scale, std::string& error);

  // Removes every temporary file and stops ffmpeg if finish() was not called.
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // The picture of the next frame: frame n is shown from n/50 s on. Call it
  // once for every tick of the run, with the same picture again for a tick
  // whose frame was not drawn. Blocks while ffmpeg is behind. A failure is
  // kept and reported by finish().
  void add_frame(const emulated::Picture& picture);

  // Ends the recording. `wav_path` is the run's sound for an MP4, a finished
  // WAV whose first sample is the time of the first frame (an empty string
  // gives a silent track of the video's length); a GIF has no sound. The
  // WAV is only read. Returns an empty string, or what went wrong.
  std::string finish(const std::string& wav_path);

  long frames() const { return frames_; }
  bool is_gif() const { return format_ == Format::kGif; }
  int width() const { return pictures_[0].width(); }
  int height() const { return pictures_[0].height(); }

 private:
  enum class Format { kEverywhere, kLossless, kGif };
  VideoWriter(std::string path, std::string ffmpeg, Format format, int scale, std::unique_ptr<OutputFile> part,
              std::unique_ptr<OutputFile> picture);
  void start(const emulated::Picture& first);
  void write_frame(const emulated::Picture& picture);
  void pipe_failed(int why);
  std::string wait_for_encoder();
  std::string add_sound(const std::string& wav_path);
  void fail(std::string error);
  void remove_temporaries();

  std::string path_;
  std::string ffmpeg_;
  Format format_;
  // Two, taken in turn: one frame goes to ffmpeg while the next is made.
  std::array<VideoFrames, 2> pictures_;
  size_t next_ = 0;
  std::unique_ptr<OutputFile> part_;     // what becomes the file
  std::unique_ptr<OutputFile> picture_;  // with sound: the picture before the sound is added
  pid_t encoder_ = -1;
  std::unique_ptr<FramePipe> pipe_;
  std::FILE* encoder_messages_ = nullptr;
  std::array<std::array<uint8_t, 3>, 16> first_palette_{};
  long frames_ = 0;
  std::string error_;
  bool finished_ = false;
};

// The video formats by their extensions, and whether each has sound.
bool is_video_name(const std::string& path);
bool video_has_sound(const std::string& path);

}  // namespace host::capture
