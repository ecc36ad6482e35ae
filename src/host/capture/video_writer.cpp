#include "host/capture/video_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace host::capture {

namespace {

constexpr int kWidth = emulated::kScreenWidth;
constexpr int kHeight = emulated::kScreenHeight;
// The recording's rate. The intro's tick is 50.0013 Hz; a video at exactly 50
// frames a second plays everywhere (a GIF can only say 2/100 s a frame), and
// the picture falls behind the sound by one frame in about 12 minutes.
constexpr long kFramesPerSecond = 50;
// ffmpeg reads the frames from this descriptor, the GIF's palette from the next.
constexpr int kFramesFd = 3;
constexpr int kPaletteFd = 4;

std::string find_on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return "";
}

// A close-on-exec descriptor numbered above the ones the child gets, so the
// child's dup2 onto 3 and 4 never meets its own source.
int high_descriptor(int fd) {
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return moved;
}

struct Pipe {
  int read = -1;
  int write = -1;
  bool make() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read = high_descriptor(fds[0]);
    write = high_descriptor(fds[1]);
    return read >= 0 && write >= 0;
  }
  void close_read() {
    if (read >= 0) close(read);
    read = -1;
  }
  void close_write() {
    if (write >= 0) close(write);
    write = -1;
  }
};

// Starts ffmpeg with `args`, without a shell: standard input and output on
// /dev/null, messages into `messages`, and the given pipes' read ends as
// descriptors 3 and 4. It gets its own process group, so a Ctrl+C at the
// terminal reaches only this program, which ends the run and then the
// recording properly.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, std::FILE* messages, int frames_fd,
            int palette_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fileno(messages), 2);
  if (frames_fd >= 0) posix_spawn_file_actions_adddup2(&actions, frames_fd, kFramesFd);
  if (palette_fd >= 0) posix_spawn_file_actions_adddup2(&actions, palette_fd, kPaletteFd);
  // Nothing else of this program's (its own captures' files) reaches ffmpeg.
  posix_spawn_file_actions_addclosefrom_np(&actions, kPaletteFd + 1);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return result == 0 ? pid : -1;
}

// The exit status of `pid` as a message: empty when it succeeded.
std::string wait_status(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::string("lost ffmpeg: ") + std::strerror(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) return "ffmpeg failed with exit code " + std::to_string(WEXITSTATUS(status));
  return "ffmpeg was stopped by signal " + std::to_string(WTERMSIG(status));
}

// The last line ffmpeg wrote, which names the trouble.
std::string last_message(std::FILE* messages) {
  std::string text;
  std::fflush(messages);
  std::rewind(messages);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, messages)) > 0) text.append(buffer, n);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const size_t line = text.find_last_of("\r\n");
  return line == std::string::npos ? text : text.substr(line + 1);
}

// Writes all of `size` bytes. A reader that has gone away gives EPIPE here
// rather than a SIGPIPE that would end the program.
bool write_all(int fd, const uint8_t* data, size_t size) {
  sigset_t pipe_signal, old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  bool ok = true;
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  if (!ok && errno == EPIPE) {
    const timespec no_wait{};
    sigtimedwait(&pipe_signal, nullptr, &no_wait);
  }
  const int saved = errno;
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = saved;
  return ok;
}

const std::vector<std::string> kQuiet = {"-nostdin", "-hide_banner", "-nostats", "-loglevel", "error", "-y"};

std::vector<std::string> raw_frames_input() {
  return {"-f",          "rawvideo",
          "-pix_fmt",    "rgb24",
          "-video_size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
          "-framerate",  std::to_string(kFramesPerSecond),
          "-i",          "pipe:" + std::to_string(kFramesFd)};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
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

std::unique_ptr<VideoWriter> VideoWriter::open(const std::string& path, std::string& error) {
  const bool gif = std::string_view(path).ends_with(".gif");
  if (!gif && !std::string_view(path).ends_with(".mp4")) {
    error = "a video is written as .mp4 or .gif, not '" + path + "'";
    return nullptr;
  }
  const std::string ffmpeg = find_on_path("ffmpeg");
  if (ffmpeg.empty()) {
    error = "--video needs the ffmpeg command-line tool, and there is no ffmpeg on PATH (Debian: apt-get install ffmpeg)";
    return nullptr;
  }
  std::unique_ptr<VideoWriter> writer(new VideoWriter(path, ffmpeg, gif));
  // Find out now, not after a long run, whether the file can be written.
  const int probe = ::open(writer->part_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (probe < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    writer->part_path_.clear();
    return nullptr;
  }
  close(probe);
  return writer;
}

VideoWriter::VideoWriter(std::string path, std::string ffmpeg, bool gif)
    : path_(std::move(path)), ffmpeg_(std::move(ffmpeg)), gif_(gif) {
  part_path_ = path_ + ".part";
  if (!gif_) video_path_ = path_ + ".picture.part";
}

VideoWriter::~VideoWriter() {
  if (pipe_ >= 0) close(pipe_);
  if (encoder_ > 0) {
    kill(encoder_, SIGKILL);
    waitpid(encoder_, nullptr, 0);
  }
  if (encoder_messages_) std::fclose(encoder_messages_);
  if (!finished_) remove_temporaries();
}

void VideoWriter::remove_temporaries() {
  if (!part_path_.empty()) unlink(part_path_.c_str());
  if (!video_path_.empty()) unlink(video_path_.c_str());
}

void VideoWriter::fail(std::string error) {
  if (error_.empty()) error_ = std::move(error);
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
}

void VideoWriter::start(const emulated::Picture& first) {
  first_palette_ = first.palette;
  encoder_messages_ = std::tmpfile();
  if (!encoder_messages_) return fail(std::string("cannot make a temporary file: ") + std::strerror(errno));
  Pipe frames, palette;
  if (!frames.make() || (gif_ && !palette.make())) {
    frames.close_read();
    frames.close_write();
    palette.close_read();
    palette.close_write();
    return fail(std::string("cannot make a pipe for ffmpeg: ") + std::strerror(errno));
  }
  std::vector<std::string> args;
  if (gif_) {
    // The palette is only 795 bytes: it fits the pipe before ffmpeg starts.
    const std::string image = palette_image(first.palette);
    write_all(palette.write, reinterpret_cast<const uint8_t*>(image.data()), image.size());
    palette.close_write();
    args = kQuiet + raw_frames_input() +
           std::vector<std::string>{"-f", "ppm_pipe", "-i", "pipe:" + std::to_string(kPaletteFd),
                                    "-filter_complex", "[0:v][1:v]paletteuse=dither=none", "-f", "gif", part_path_};
  } else {
    // Lossless H.264 in RGB: the colours need no conversion to YUV and come
    // back exactly; a picture of flat colours compresses well even so.
    args = kQuiet + raw_frames_input() +
           std::vector<std::string>{"-c:v", "libx264rgb", "-qp", "0", "-preset", "veryfast", "-f", "matroska",
                                    video_path_};
  }
  encoder_ = spawn(ffmpeg_, args, encoder_messages_, frames.read, gif_ ? palette.read : -1);
  frames.close_read();
  palette.close_read();
  if (encoder_ < 0) {
    frames.close_write();
    return fail("cannot start " + ffmpeg_ + ": " + std::strerror(errno));
  }
  pipe_ = frames.write;
  // Room for one whole frame lets ffmpeg encode while the next is computed.
  fcntl(pipe_, F_SETPIPE_SZ, kWidth * kHeight * 3 + 4096);
}

void VideoWriter::add_frame(const emulated::Picture& picture) {
  if (!error_.empty() || finished_) return;
  if (frames_ == 0) start(picture);
  if (!error_.empty()) return;
  if (gif_ && picture.palette != first_palette_)
    return fail("the colours changed during the run, and a GIF keeps one palette: record it as .mp4");
  write_frame(picture);
  ++frames_;
}

void VideoWriter::write_frame(const emulated::Picture& picture) {
  rgb_.resize(static_cast<size_t>(kWidth) * kHeight * 3);
  uint8_t* out = rgb_.data();
  for (const uint8_t value : picture.pixels) {
    const auto& colour = picture.palette[value & 0x0F];
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
    out += 3;
  }
  if (!write_all(pipe_, rgb_.data(), rgb_.size())) fail("ffmpeg stopped taking frames");
}

std::string VideoWriter::wait_for_encoder() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  if (encoder_ < 0) return "";
  const std::string status = wait_status(encoder_);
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
                       : std::vector<std::string>{"-i", wav_path};
  // The sound is cut or padded with silence to the picture's length: a run's
  // sound ends with the start of its last frame, a very short one has none.
  const std::vector<std::string> args =
      kQuiet + std::vector<std::string>{"-i", video_path_} + sound +
      std::vector<std::string>{"-map", "0:v:0", "-map", "1:a:0", "-c:v", "copy", "-af", "apad", "-t", length, "-c:a",
                               "aac", "-b:a", "192k", "-movflags", "+faststart", "-f", "mp4", part_path_};
  std::rewind(encoder_messages_);
  if (ftruncate(fileno(encoder_messages_), 0) != 0)
    return std::string("cannot reuse a temporary file: ") + std::strerror(errno);
  const pid_t muxer = spawn(ffmpeg_, args, encoder_messages_, -1, -1);
  if (muxer < 0) return "cannot start " + ffmpeg_ + ": " + std::strerror(errno);
  const std::string status = wait_status(muxer);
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
  if (error.empty() && !gif_) error = add_sound(wav_path);
  if (error.empty() && std::rename(part_path_.c_str(), path_.c_str()) != 0)
    error = "cannot rename " + part_path_ + ": " + std::strerror(errno);
  if (!video_path_.empty()) unlink(video_path_.c_str());
  if (!error.empty()) {
    remove_temporaries();
    return "cannot write " + path_ + ": " + error;
  }
  return "";
}

}  // namespace host::capture
