#include "host/capture/video_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/capture/child_process.h"

namespace host::capture {

namespace {

// The recording's rate. The intro's tick is 50.0013 Hz; a video at exactly 50
// frames a second plays everywhere (a GIF can only say 2/100 s a frame), and
// the picture falls behind the sound by one frame in about 12 minutes.
constexpr long kFramesPerSecond = 50;
// ffmpeg reads the frames from this descriptor, the GIF's palette from the next.
constexpr int kFramesFd = 3;
constexpr int kPaletteFd = 4;
// ffmpeg's time to end once its input has ended.
constexpr auto kEndLimit = std::chrono::seconds(5);

// A name ffmpeg takes for a local file and nothing else: no option, no
// protocol, whatever the name looks like.
std::string file_url(const std::string& path) { return "file:" + path; }

// ffmpeg takes every frame (1.8 MB and more) into a new buffer. With
// glibc's own thresholds each was fresh memory from the kernel, cleared page
// by page and given back; kept, the MP4 took about a tenth less time.
const std::vector<std::string> kEncoderMemory = {"MALLOC_MMAP_THRESHOLD_=33554432",
                                                 "MALLOC_TRIM_THRESHOLD_=268435456"};

const std::vector<std::string> kQuiet = {"-nostdin", "-hide_banner", "-nostats", "-loglevel", "error", "-y"};

std::vector<std::string> raw_frames_input(const char* pixel_format, int width, int height) {
  return {"-f",          "rawvideo",
          "-pix_fmt",    pixel_format,
          "-video_size", std::to_string(width) + "x" + std::to_string(height),
          "-framerate",  std::to_string(kFramesPerSecond),
          "-i",          "pipe:" + std::to_string(kFramesFd)};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The largest pipe buffer this process may ask for without privilege.
int largest_pipe() {
  std::FILE* file = std::fopen("/proc/sys/fs/pipe-max-size", "r");
  int bytes = 0;
  if (file) {
    if (std::fscanf(file, "%d", &bytes) != 1) bytes = 0;
    std::fclose(file);
  }
  return bytes > 0 ? bytes : 1 << 20;
}

// The GIF's palette for ffmpeg: a 16 x 16 picture, one pixel a colour, the
// picture's 16 colours first and the rest repeating colour 0.
std::string palette_image(const std::array<std::array<uint8_t, 3>, 16>& palette) {
  std::string image = "P6\n16 16\n255\n";
  for (int i = 0; i < 256; ++i) {
    const auto& colour = palette[i < 16 ? i : 0];
    image.append(reinterpret_cast<const char*>(colour.data()), 3);
  }
  return image;
}

}  // namespace

bool is_video_name(const std::string& path) {
  const std::string_view name(path);
  return name.ends_with(".mp4") || name.ends_with(".mkv") || name.ends_with(".gif");
}

bool video_has_sound(const std::string& path) { return is_video_name(path) && !std::string_view(path).ends_with(".gif"); }

std::unique_ptr<VideoWriter> VideoWriter::open(const std::string& path, int scale, std::string& error) {
  if (!is_video_name(path)) {
    error = "a video is written as .mp4, .mkv or .gif, not '" + path + "'";
    return nullptr;
  }
  const Format format = std::string_view(path).ends_with(".mp4")   ? Format::kEverywhere
                        : std::string_view(path).ends_with(".mkv") ? Format::kLossless
                                                                    : Format::kGif;
  if (scale == 0) scale = format == Format::kEverywhere ? 2 : 1;
  if (format == Format::kGif && scale != 1) {
    error = "a GIF keeps the picture's own size: --video-scale goes with .mp4 and .mkv";
    return nullptr;
  }
  const std::string ffmpeg = find_on_path("ffmpeg");
  if (ffmpeg.empty()) {
    error = "--video needs the ffmpeg command-line tool, and there is no ffmpeg on PATH (Debian: apt-get install ffmpeg)";
    return nullptr;
  }
  // The file it becomes is made now, not after a long run; a video with
  // sound waits for it in an unnamed file, which leaves nothing behind.
  auto part = OutputFile::create(path, error);
  if (!part) return nullptr;
  std::unique_ptr<OutputFile> picture;
  if (format != Format::kGif) {
    picture = OutputFile::create_unnamed(path, error);
    if (!picture) return nullptr;
  }
  return std::unique_ptr<VideoWriter>(
      new VideoWriter(path, ffmpeg, format, scale, std::move(part), std::move(picture)));
}

VideoWriter::VideoWriter(std::string path, std::string ffmpeg, Format format, int scale,
                         std::unique_ptr<OutputFile> part, std::unique_ptr<OutputFile> picture)
    : path_(std::move(path)),
      ffmpeg_(std::move(ffmpeg)),
      format_(format),
      pictures_{VideoFrames(scale), VideoFrames(scale)},
      part_(std::move(part)),
      picture_(std::move(picture)) {}

VideoWriter::~VideoWriter() {
  // ffmpeg first: a frame still being written then fails at once instead
  // of waiting on a reader that may never come.
  if (encoder_ > 0) stop_child(encoder_);
  pipe_.reset();
  if (encoder_messages_) std::fclose(encoder_messages_);
  remove_temporaries();
}

void VideoWriter::remove_temporaries() {
  if (part_) part_->abandon();
  if (picture_) picture_->abandon();
}

void VideoWriter::fail(std::string error) {
  if (error_.empty()) error_ = std::move(error);
  if (pipe_) pipe_->close();
}

void VideoWriter::start(const emulated::Picture& first) {
  first_palette_ = first.palette;
  encoder_messages_ = std::tmpfile();
  if (!encoder_messages_) return fail(std::string("cannot make a temporary file: ") + std::strerror(errno));
  Pipe frames, palette;
  const bool gif = format_ == Format::kGif;
  if (!frames.make() || (gif && !palette.make())) {
    const int why = errno;
    frames.close_read();
    frames.close_write();
    palette.close_read();
    palette.close_write();
    return fail(std::string("cannot make a pipe for ffmpeg: ") + std::strerror(why));
  }
  std::vector<std::string> args;
  const int w = width(), h = height();
  if (gif) {
    // The palette is only 795 bytes: it fits the pipe before ffmpeg starts.
    const std::string image = palette_image(first.palette);
    write_all(palette.write, reinterpret_cast<const uint8_t*>(image.data()), image.size());
    palette.close_write();
    args = kQuiet + raw_frames_input("rgb24", w, h) +
           std::vector<std::string>{"-f", "ppm_pipe", "-i", "pipe:" + std::to_string(kPaletteFd),
                                    "-filter_complex", "[0:v][1:v]paletteuse=dither=none", "-f", "gif",
                                    file_url(part_->temporary())};
  } else if (format_ == Format::kLossless) {
    // Lossless H.264 in RGB: the colours need no conversion to YUV and come
    // back exactly; a picture of flat colours compresses well even so.
    args = kQuiet + raw_frames_input("rgb24", w, h) +
           std::vector<std::string>{"-c:v", "libx264rgb", "-qp", "0", "-preset", "veryfast", "-f", "matroska",
                                    file_url(picture_->temporary())};
  } else {
    // A file to send: about 2.3 Mbit/s of picture at the default size,
    // within a few DAC steps of the lossless frames (tools/video measures
    // it). The picture is flat colours on black and single moving grains:
    // x264's tune for animation, at a constant quality; no adaptive
    // quantization and no psychovisual tuning, which spend bits on texture
    // the picture does not have; the colour planes finer than the
    // brightness, since the palette's shades differ mostly in colour; six
    // reference frames (the most level 4.0 holds at 1280 x 960), where the
    // sand's background and resting grains are found again; a fixed run of
    // B-frames and the quickest motion search, which cost little here and
    // keep the encoder ahead of the run. The colour tags say how to turn
    // the samples back into the DAC's colours.
    //
    // ffmpeg 5.1 reads its inputs on threads of their own only when it has
    // more than one: a one-frame null picture, unused, makes it drain the
    // frames' pipe while x264 takes a frame (about a tenth off the time).
    args = kQuiet + raw_frames_input("yuv420p", w, h) +
           std::vector<std::string>{"-f", "lavfi", "-i", "nullsrc=size=16x16:duration=0.02", "-map", "0:v"} +
           std::vector<std::string>{"-c:v", "libx264", "-profile:v", "high", "-pix_fmt", "yuv420p", "-preset",
                                    "veryfast", "-tune", "animation", "-crf", "18", "-x264-params",
                                    "aq-mode=0:psy-rd=0:chroma-qp-offset=-3:ref=6:bframes=5:b-adapt=0:me=dia:subme=1",
                                    "-colorspace", "smpte170m", "-color_primaries", "smpte170m", "-color_trc",
                                    "smpte170m", "-color_range", "tv", "-f", "matroska",
                                    file_url(picture_->temporary())};
  }
  encoder_ = spawn(ffmpeg_, args, encoder_messages_, {{frames.read, kFramesFd}, {gif ? palette.read : -1, kPaletteFd}},
                   kEncoderMemory);
  frames.close_read();
  palette.close_read();
  if (encoder_ < 0) {
    frames.close_write();
    return fail("cannot start " + ffmpeg_ + ": " + std::strerror(errno));
  }
  // Writes that wait on ffmpeg keep an eye on the clock (see write_all).
  fcntl(frames.write, F_SETFL, fcntl(frames.write, F_GETFL) | O_NONBLOCK);
  // Room for one whole frame lets ffmpeg encode while the next is computed.
  // Without the privilege to exceed it a pipe gets at most pipe-max-size
  // (1 MB by default): still far better than the 64 KB it starts with, which
  // made moving the frames alone take longer than encoding them.
  if (fcntl(frames.write, F_SETPIPE_SZ, w * h * 3 + 4096) < 0) fcntl(frames.write, F_SETPIPE_SZ, largest_pipe());
  pipe_ = std::make_unique<FramePipe>(frames.write);
}

void VideoWriter::add_frame(const emulated::Picture& picture) {
  if (!error_.empty() || finished_) return;
  if (frames_ == 0) start(picture);
  if (!error_.empty()) return;
  if (format_ == Format::kGif && picture.palette != first_palette_)
    return fail("the colours changed during the run, and a GIF keeps one palette: record it as .mp4");
  write_frame(picture);
  ++frames_;
}

void VideoWriter::write_frame(const emulated::Picture& picture) {
  VideoFrames& frames = pictures_[next_];
  next_ = 1 - next_;
  const std::vector<uint8_t>& frame = format_ == Format::kEverywhere ? frames.yuv420(picture) : frames.rgb(picture);
  if (!pipe_->send(frame)) pipe_failed(pipe_->failure());
}

void VideoWriter::pipe_failed(int why) {
  if (why == ETIMEDOUT) {
    stop_child(encoder_);
    encoder_ = -1;
    return fail("ffmpeg took no frames after the stop signal, and was stopped");
  }
  fail("ffmpeg stopped taking frames");
}

std::string VideoWriter::wait_for_encoder() {
  if (pipe_ && !pipe_->close() && error_.empty()) pipe_failed(pipe_->failure());
  if (encoder_ < 0) return "";
  const std::string status = wait_status(encoder_, "ffmpeg", kEndLimit);
  encoder_ = -1;
  if (status.empty()) return "";
  const std::string message = last_message(encoder_messages_);
  return message.empty() ? status : status + ": " + message;
}

std::string VideoWriter::add_sound(const std::string& wav_path) {
  char length[32];
  std::snprintf(length, sizeof length, "%ld.%02ld", frames_ / kFramesPerSecond,
                (frames_ % kFramesPerSecond) * 100 / kFramesPerSecond);
  const std::vector<std::string> sound =
      wav_path.empty() ? std::vector<std::string>{"-f", "lavfi", "-i", "anullsrc=channel_layout=stereo:sample_rate=44100"}
                       : std::vector<std::string>{"-i", file_url(wav_path)};
  // The sound is cut or padded with silence to the picture's length: a run's
  // sound ends with the start of its last frame, a very short one has none.
  const std::vector<std::string> args =
      kQuiet + std::vector<std::string>{"-i", file_url(picture_->temporary())} + sound +
      std::vector<std::string>{"-map", "0:v:0", "-map", "1:a:0", "-c:v", "copy", "-af", "apad", "-t", length} +
      (format_ == Format::kLossless
           ? std::vector<std::string>{"-c:a", "flac", "-f", "matroska"}
           // ffmpeg's quicker AAC coder, which its manual calls the better
           // one above 64 kbit/s; it runs after the picture is done.
           : std::vector<std::string>{"-c:a", "aac", "-aac_coder", "fast", "-b:a", "128k", "-movflags", "+faststart",
                                      "-f", "mp4"}) +
      std::vector<std::string>{file_url(part_->temporary())};
  std::rewind(encoder_messages_);
  if (ftruncate(fileno(encoder_messages_), 0) != 0)
    return std::string("cannot reuse a temporary file: ") + std::strerror(errno);
  const pid_t muxer = spawn(ffmpeg_, args, encoder_messages_, {});
  if (muxer < 0) return "cannot start " + ffmpeg_ + ": " + std::strerror(errno);
  // Adding the sound takes as long as it takes, unless a stop signal comes.
  const std::string status = wait_status(muxer, "ffmpeg", std::nullopt);
  if (status.empty()) return "";
  const std::string message = last_message(encoder_messages_);
  return message.empty() ? status : status + ": " + message;
}

std::string VideoWriter::finish(const std::string& wav_path) {
  if (finished_) return "";
  finished_ = true;
  // When ffmpeg has failed, its own message says more than a broken pipe.
  const std::string encoder = wait_for_encoder();
  std::string error = encoder.empty() ? error_ : encoder;
  if (error.empty() && frames_ == 0) error = "no picture for " + path_ + ": the intro never showed one";
  if (error.empty() && format_ != Format::kGif) error = add_sound(wav_path);
  if (picture_) picture_->abandon();
  if (!error.empty()) {
    remove_temporaries();
    return "cannot write " + path_ + ": " + error;
  }
  return part_->commit();
}

}  // namespace host::capture
