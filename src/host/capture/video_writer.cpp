#include "host/capture/video_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "host/core/stop_signals.h"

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
// ffmpeg's time to end once its input has ended...
constexpr auto kEndLimit = std::chrono::seconds(5);
// ...and to take a frame or end once a stop signal has come.
constexpr auto kStopLimit = std::chrono::seconds(2);
constexpr auto kPollStep = std::chrono::milliseconds(20);

using Clock = std::chrono::steady_clock;

// A name ffmpeg takes for a local file and nothing else: no option, no
// protocol, whatever the name looks like.
std::string file_url(const std::string& path) { return "file:" + path; }

// Watches for a stop signal that comes after it was made, and tells when
// kStopLimit has passed since.
class StopWatch {
 public:
  StopWatch() : seen_(stop_signals_seen()) {}
  bool over() {
    if (!since_ && stop_signals_seen() != seen_) since_ = Clock::now();
    return since_ && Clock::now() - *since_ > kStopLimit;
  }
  void restart() {
    seen_ = stop_signals_seen();
    since_.reset();
  }

 private:
  int seen_;
  std::optional<Clock::time_point> since_;
};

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
  sigaddset(&defaults, SIGHUP);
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

// Ends a child and everything it started: it has its own process group.
void stop_child(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The exit status of `pid` as a message: empty when it succeeded. A child
// still there after `limit` (if any) or kStopLimit after a stop signal is
// ended, and that is the message.
std::string wait_status(pid_t pid, std::optional<Clock::duration> limit) {
  const auto start = Clock::now();
  StopWatch stop;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) return std::string("lost ffmpeg: ") + std::strerror(errno);
    if (limit && Clock::now() - start > *limit) {
      stop_child(pid);
      return "ffmpeg did not end within " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(*limit).count()) +
             " s of the end of the run, and was stopped";
    }
    if (stop.over()) {
      stop_child(pid);
      return "ffmpeg did not end after the stop signal, and was stopped";
    }
    std::this_thread::sleep_for(kPollStep);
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

// Writes all of `size` bytes to a non-blocking pipe. A reader that has gone
// away gives EPIPE here rather than a SIGPIPE that would end the program; one
// that takes nothing for kStopLimit after a stop signal gives ETIMEDOUT.
bool write_all(int fd, const uint8_t* data, size_t size) {
  sigset_t pipe_signal, old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  StopWatch stop;
  bool ok = true;
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<size_t>(written);
      stop.restart();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      if (stop.over()) {
        errno = ETIMEDOUT;
        ok = false;
        break;
      }
      pollfd wait{fd, POLLOUT, 0};
      poll(&wait, 1, static_cast<int>(kPollStep.count()));
      continue;
    }
    ok = false;
    break;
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
  // The file it becomes is made now, not after a long run; an MP4's picture
  // waits in a second one for its sound.
  auto part = OutputFile::create(path, error);
  if (!part) return nullptr;
  std::unique_ptr<OutputFile> picture;
  if (!gif) {
    picture = OutputFile::create(path, error);
    if (!picture) return nullptr;
  }
  return std::unique_ptr<VideoWriter>(new VideoWriter(path, ffmpeg, gif, std::move(part), std::move(picture)));
}

VideoWriter::VideoWriter(std::string path, std::string ffmpeg, bool gif, std::unique_ptr<OutputFile> part,
                         std::unique_ptr<OutputFile> picture)
    : path_(std::move(path)), ffmpeg_(std::move(ffmpeg)), gif_(gif), part_(std::move(part)), picture_(std::move(picture)) {}

VideoWriter::~VideoWriter() {
  if (pipe_ >= 0) close(pipe_);
  if (encoder_ > 0) stop_child(encoder_);
  if (encoder_messages_) std::fclose(encoder_messages_);
  remove_temporaries();
}

void VideoWriter::remove_temporaries() {
  if (part_) part_->abandon();
  if (picture_) picture_->abandon();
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
                                    "-filter_complex", "[0:v][1:v]paletteuse=dither=none", "-f", "gif",
                                    file_url(part_->temporary())};
  } else {
    // Lossless H.264 in RGB: the colours need no conversion to YUV and come
    // back exactly; a picture of flat colours compresses well even so.
    args = kQuiet + raw_frames_input() +
           std::vector<std::string>{"-c:v", "libx264rgb", "-qp", "0", "-preset", "veryfast", "-f", "matroska",
                                    file_url(picture_->temporary())};
  }
  encoder_ = spawn(ffmpeg_, args, encoder_messages_, frames.read, gif_ ? palette.read : -1);
  frames.close_read();
  palette.close_read();
  if (encoder_ < 0) {
    frames.close_write();
    return fail("cannot start " + ffmpeg_ + ": " + std::strerror(errno));
  }
  pipe_ = frames.write;
  // Writes that wait on ffmpeg keep an eye on the clock (see write_all).
  fcntl(pipe_, F_SETFL, fcntl(pipe_, F_GETFL) | O_NONBLOCK);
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
  if (!write_all(pipe_, rgb_.data(), rgb_.size())) {
    if (errno == ETIMEDOUT) {
      stop_child(encoder_);
      encoder_ = -1;
      return fail("ffmpeg took no frames after the stop signal, and was stopped");
    }
    fail("ffmpeg stopped taking frames");
  }
}

std::string VideoWriter::wait_for_encoder() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  if (encoder_ < 0) return "";
  const std::string status = wait_status(encoder_, kEndLimit);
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
      std::vector<std::string>{"-map", "0:v:0", "-map", "1:a:0", "-c:v", "copy", "-af", "apad", "-t", length, "-c:a",
                               "aac", "-b:a", "192k", "-movflags", "+faststart", "-f", "mp4",
                               file_url(part_->temporary())};
  std::rewind(encoder_messages_);
  if (ftruncate(fileno(encoder_messages_), 0) != 0)
    return std::string("cannot reuse a temporary file: ") + std::strerror(errno);
  const pid_t muxer = spawn(ffmpeg_, args, encoder_messages_, -1, -1);
  if (muxer < 0) return "cannot start " + ffmpeg_ + ": " + std::strerror(errno);
  // Adding the sound takes as long as it takes, unless a stop signal comes.
  const std::string status = wait_status(muxer, std::nullopt);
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
  if (picture_) picture_->abandon();
  if (!error.empty()) {
    remove_temporaries();
    return "cannot write " + path_ + ": " + error;
  }
  return part_->commit();
}

}  // namespace host::capture
