// The program as a careless, unlucky or hostile user runs it: odd files where
// the outputs go, signals, closed descriptors, a full disk, an encoder that
// hangs, a display that leads nowhere. Every case runs the real program in a
// private folder of its own and looks at what it left there.
//
// STORMHARBOUR_UNDER_TEST names another build of the program to run the
// table against (an older one, to see which cases it gets wrong).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/console_text.h"
#include "pc/emulated/cp437.h"
#include "support/sound_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An empty value counts as unset, so `STORMHARBOUR_UNDER_TEST=` still runs the built-in path. The
// path is used after the child has changed into its private folder, and without a PATH search when
// there is no prefix, so a relative path would be looked up in that folder.
std::string program() {
  const char* other = std::getenv("STORMHARBOUR_UNDER_TEST");
  return other && *other ? other : STORMHARBOUR_BINARY;
}

// The array's last byte is left out of the conversion. Cases compare the result with the whole of
// standard output, so one stray byte there fails them.
std::string closing_text() { return emulated::cp437_to_utf8(std::string(ClosingText, kClosingTextSize - 1)); }

// A file that cannot be opened gives an empty string instead of an error. Content checks such as
// == "keep me" therefore fail on a vanished file too, while encoders_gone() relies on the empty
// result.
std::string slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Creates the file or replaces all it held. The folder must exist already, which is why bin_with()
// makes its folder first.
void put(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts newline characters, so "a\nb" is 1, not 2. A check for exactly one line thus also asks
// that the message ends its line.
long lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// A private folder: `run` is where the program runs and writes, the rest
// (its captured output, helper scripts) lies beside it.
struct Folder {
  // names() lists `work` alone, so the captured streams, the bin folder and encoder.pids in `root`
  // do not disturb the exact sets of names that cases expect.
  fs::path root, work;
  // Set by a case right after it has mounted a file system over `work`; the destructor must then
  // unmount it before the folder can be removed.
  bool mounted = false;
  Folder() {
    // mkdtemp writes the unique name over the X's, so it needs a buffer it may change. The folder
    // it makes is open to its owner alone.
    std::string pattern = (fs::temp_directory_path() / "stormharbour_rough_XXXXXX").string();
    root = mkdtemp(pattern.data());
    work = root / "run";
    fs::create_directory(work);
  }
  // Runs too when a case leaves early through ASSERT or GTEST_SKIP, because the test body owns the
  // folder. The detached unmount does not wait for users of the mount, and the error code keeps
  // remove_all from throwing out of a destructor.
  ~Folder() {
    if (mounted) umount2(work.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  // Each object removes its folder when it ends, so a copy would delete the files under the other
  // one.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  fs::path operator/(const std::string& name) const { return work / name; }
  // What the program left in its folder.
  std::set<std::string> names() const {
    // A set makes the comparison independent of directory order. Links are listed by their own
    // names whether or not they lead anywhere, and the contents of subfolders are not listed.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(work)) found.insert(entry.path().filename().string());
    return found;
  }
  // A program named `name` first on PATH, running `script` (sh).
  std::string bin_with(const std::string& name, const std::string& script) const {
    // An existing folder is no error and put() overwrites the script, so a case may call this
    // again for each round of a loop.
    fs::create_directories(root / "bin");
    put(root / "bin" / name, "#!/bin/sh\n" + script + "\n");
    // exec refuses a script without the execute bit, which put() does not set.
    fs::permissions(root / "bin" / name, fs::perms::owner_all);
    // The result is a setting for Launch::env. The old PATH stays behind the new folder so that
    // the script itself still finds commands such as sleep and cat.
    const char* path = std::getenv("PATH");
    return "PATH=" + (root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin");
  }
};

// File captures the stream in the folder's root. Closed leaves the descriptor number free, so that
// a file opened later can receive it. BrokenPipe is a pipe that nobody reads.
enum class Stream { File, Closed, BrokenPipe };

// Cases fill this by position as well as by field name, so the order of the fields is part of its
// use: inserting one in the middle shifts the values of every positional list.
struct Launch {
  std::vector<std::string> args;
  std::vector<std::string> env = {};  // NAME=value sets, NAME alone unsets
  Stream out = Stream::File;
  Stream err = Stream::File;
  // Called with the running program's pid, before the wait for its end.
  std::function<void(pid_t)> meanwhile = {};
  // Counted from the moment `meanwhile` returns, so a signal delay of 1.5 s comes on top of it.
  std::chrono::seconds limit = 120s;
  // A command that runs the program (its arguments last), as prlimit or
  // setpriv does.
  std::vector<std::string> prefix = {};
};

struct Outcome {
  // An empty value equals no int, so EXPECT_EQ(exit_code, 0) also fails for a run that had to be
  // killed at the limit. Dereference it only after checking that it is set.
  std::optional<int> exit_code;  // nothing: still running at the limit, then killed
  std::string out, err;
};

// Forks, lets the child arrange its folder, environment and streams before exec, and polls in the
// parent until the end or the limit. `out` and `err` hold this run's text for streams wired as
// File; the capture files are reused by the folder's next run.
Outcome run(const Folder& folder, const Launch& launch) {
  const fs::path out = folder.root / "stdout", err = folder.root / "stderr";
  // Made before the fork, since the child needs the write end if a stream is to be a broken pipe.
  int pipe_fds[2] = {-1, -1};
  if (pipe(pipe_fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // The child leaves through _exit, which skips the exit handlers and the unflushed output it
    // inherited from the test process. 126 tells a failed chdir apart from 127, a failed exec.
    if (chdir(folder.work.c_str()) != 0) _exit(126);
    for (const auto& setting : launch.env) {
      // Splits at the first '=', so a value may hold more of them: ASAN_OPTIONS=detect_leaks=0
      // sets ASAN_OPTIONS to detect_leaks=0. WAYLAND_DISPLAY without '=' is removed from the
      // environment.
      const auto eq = setting.find('=');
      if (eq == std::string::npos)
        unsetenv(setting.c_str());
      else
        setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    auto wire = [&](Stream stream, int fd, const fs::path& file) {
      if (stream == Stream::Closed) {
        close(fd);
      } else if (stream == Stream::BrokenPipe) {
        dup2(pipe_fds[1], fd);
      } else {
        // Truncation drops the text of an earlier run in the same folder, so a case that runs the
        // program several times reads just the latest output.
        const int opened = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(opened, fd);
        // The duplicate on `fd` stays open. If standard output was closed just before, this open
        // took number 1, and closing it leaves 1 free again as asked.
        close(opened);
      }
    };
    // Standard input is at its end at once, so a run neither waits for the terminal of whoever
    // runs the tests nor takes keys from it.
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    close(devnull);
    wire(launch.out, 1, out);
    wire(launch.err, 2, err);
    // The program must not inherit the read end: it would then be a reader of its own pipe, and
    // its writes would not fail. A stream wired to the pipe keeps its duplicate of the write end.
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> argv;
    // argv holds bare pointers into this string and into `launch`, so the string has to live until
    // exec.
    const std::string binary = program();
    for (const auto& word : launch.prefix) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& arg : launch.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The signals' dispositions a shell would give it.
    signal(SIGPIPE, SIG_DFL);
    // A prefix command such as prlimit is searched for on PATH; the program itself is run by its
    // path as given. SIGPIPE is reset before this because an ignored signal stays ignored through
    // exec.
    if (launch.prefix.empty())
      execv(argv[0], argv.data());
    else
      execvp(argv[0], argv.data());
    // Reached only when exec failed, for example because there is no such program.
    _exit(127);
  }
  // No reader is left on the pipe: a write to it fails.
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  Outcome outcome;
  // A failed fork gives -1, and kill() with -1 would signal every process this user may reach, so
  // `meanwhile` must not see it. The outcome stays without an exit code.
  if (pid < 0) return outcome;
  if (launch.meanwhile) launch.meanwhile(pid);
  // A monotonic clock, so that setting the system's time neither cuts the limit short nor
  // stretches it.
  const auto end = std::chrono::steady_clock::now() + launch.limit;
  int status = 0;
  for (;;) {
    // With WNOHANG the call returns 0 while the program still runs, which lets the loop watch the
    // limit as well.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // Death by a signal is given as a shell gives it: SIGKILL, number 9, becomes 137. No exit
      // code is stored when the limit below was passed.
      outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      // Waits for the killed program so that no zombie is left and its files are no longer being
      // written when they are read below.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  outcome.out = slurp(out);
  outcome.err = slurp(err);
  return outcome;
}

// Sends `signal` once `after` has passed.
std::function<void(pid_t)> signal_after(int signal, std::chrono::milliseconds after) {
  // Captures by value, because run() calls the function after signal_after() has returned.
  return [signal, after](pid_t pid) {
    std::this_thread::sleep_for(after);
    // A program that ended during the sleep has not been waited for yet, so its pid still belongs
    // to it and the signal cannot reach an unrelated process.
    kill(pid, signal);
  };
}

// A 16-bit stereo WAV (plain, or RF64 for a run as long as --frames
// 100000000) whose header counts no more than the file holds; `complete`:
// exactly what it holds. `seconds`: at least that much sound counted.
::testing::AssertionResult valid_wav(const std::string& bytes, bool complete, double seconds = 0) {
  testing_support::Wav wav;
  try {
    // parse_wav throws on a malformed file; the catch turns this into a test failure that names
    // the size and the cause.
    wav = testing_support::parse_wav(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  } catch (const std::exception& error) {
    return ::testing::AssertionFailure() << "not a valid WAV file (" << bytes.size() << " bytes): " << error.what();
  }
  // A plain file has 44 bytes before its samples: 12 for the RIFF header, 24 for the fmt chunk and
  // 8 for the data chunk's header. Otherwise a further chunk of 36 bytes is expected before fmt,
  // the size of a ds64 chunk without a table: 12 + 36 + 24 + 8 = 80.
  const size_t header = bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(12, 4, "fmt ") == 0 ? 44 : 80;
  // Two bytes for each 16-bit sample. With `complete`, anything after the counted samples is a
  // failure too, not just a count that is too high.
  const size_t counted = wav.samples.size() * 2;
  if (complete && counted != bytes.size() - header)
    return ::testing::AssertionFailure() << "the header counts " << counted << " of " << bytes.size() - header << " bytes";
  // One second is 44100 frames of 4 bytes, 176400 bytes. With the default of 0 seconds this check
  // passes for every file.
  if (static_cast<double>(counted) < seconds * 44100 * 4) return ::testing::AssertionFailure() << "only " << counted << " bytes counted";
  return ::testing::AssertionSuccess();
}

// The outputs that --headless can write, each with a name for the folder.
struct OutputOption {
  const char* option;
  const char* file;
};
// Cases loop over this table with one run for each entry, so a new entry is at once tried against
// device nodes, links and folders that do not exist.
constexpr OutputOption kOutputs[] = {{"--screenshot", "shot.png"},   {"--dump-memory", "memory.bin"},
                                     {"--wav", "sound.wav"},         {"--midi-capture", "song.mid"},
                                     {"--opl-capture", "song.dro"},  {"--video", "clip.gif"}};

// A file the captures of one run should all be there and whole in.
void expect_whole_captures(const Folder& folder) {
  // The first byte of a PNG file is not a letter, so the comparison starts at the second. On an
  // empty or absent file substr(1) throws, which fails the test as well.
  EXPECT_EQ(slurp(folder / "s.png").substr(1, 3), "PNG");
  // The exact size is asked for, 4 * 38400 + 38880 = 192480 bytes, so a dump that was cut short
  // fails.
  EXPECT_EQ(fs::file_size(folder / "m.bin"), 4u * 38400 + 38880);
  EXPECT_EQ(slurp(folder / "c.mid").substr(0, 4), "MThd");
  EXPECT_EQ(slurp(folder / "c.dro").substr(0, 8), "DBRAWOPL");
  EXPECT_TRUE(valid_wav(slurp(folder / "w.wav"), true));
}
// These file names appear again in kAllCaptureNames and in expect_whole_captures(); change all
// three together.
const std::vector<std::string> kAllCaptures = {"--screenshot", "s.png",       "--dump-memory", "m.bin",
                                               "--midi-capture", "c.mid",   "--opl-capture", "c.dro",
                                               "--wav",          "w.wav"};
const std::set<std::string> kAllCaptureNames = {"s.png", "m.bin", "c.mid", "c.dro", "w.wav"};

// The first list is taken by value, so appending leaves the caller's list as it was. Callers spell
// out the vector type on the left because a bare braced list cannot be an operand.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An X display number that nothing serves.
std::string empty_display() {
  // Starting from the process id makes tests running side by side likely to try different numbers:
  // pid 12345 starts at 4000 + 345 = 4345. A number counts as free when it has neither a socket
  // nor a lock file.
  for (int n = 4000 + getpid() % 4000;; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return ":" + std::to_string(n);
}

// A stand-in for ffmpeg that notes its pid and then does `rest`.
std::string encoder_script(const Folder& folder, const std::string& rest) {
  // `$$` is the shell's own pid. When `rest` ends in exec, the command that takes over keeps that
  // pid, so the noted number is that of the process that hangs. Pids are appended, so all runs in
  // one folder are covered.
  return "echo $$ >> '" + (folder.root / "encoder.pids").string() + "'\n" + rest;
}

// True once every stand-in encoder the run started has gone.
bool encoders_gone(const Folder& folder) {
  // With no list, or an empty one, the answer is true: it says that no noted process is alive, not
  // that one was started.
  std::istringstream pids(slurp(folder.root / "encoder.pids"));
  for (pid_t pid; pids >> pid;) {
    // The line reads like "123 (sleep) S ...". The command name may itself hold brackets or
    // spaces, so the state letter is found two places after the last ')'. A process that is gone
    // has no such file, and Z is one that has ended but was not yet waited for.
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    if (paren != std::string::npos && stat.size() > paren + 2 && stat[paren + 2] != 'Z') return false;
  }
  return true;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct Case {
  const char* name;
  bool root_only;
  std::function<void(Folder&)> body;
};

// Each body gets a new folder, so the cases do not depend on their order. ASSERT and GTEST_SKIP
// return from the lambda, which is why the bodies return nothing.
const Case kCases[] = {
    {"DeviceNodeAtAnOutputIsRefusedAndKept", true,
     [](Folder& folder) {
       for (const auto& output : kOutputs) {
         SCOPED_TRACE(output.option);
         const fs::path node = folder / output.file;
         // On Linux this is the null device: writing to it would succeed and lose the output, and
         // renaming a file onto it would replace the node. Making a node needs root.
         ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         const Outcome r = run(folder, {{"--headless", "--frames", "3", output.option, output.file}});
         EXPECT_NE(r.exit_code, 0);
         // A run that reaches its end prints the closing text, so an empty standard output shows
         // that the program stopped before that.
         EXPECT_TRUE(r.out.empty()) << "the run started";
         EXPECT_TRUE(contains(r.err, output.file) && contains(r.err, "not a regular file")) << r.err;
         // symlink_status looks at the name itself and does not follow a link.
         EXPECT_TRUE(fs::is_character_file(fs::symlink_status(node)));
         EXPECT_EQ(folder.names(), std::set<std::string>{output.file});
         // Each round expects exact names in the folder, so what this one made has to go first.
         fs::remove(node);
       }
     }},
    {"LinkAtAnOutputOrItsOldTemporaryNameIsNotFollowed", false,
     [](Folder& folder) {
       // The links below hold the relative target "victim", which is resolved in the folder where
       // the link lies, that is, to this file.
       put(folder / "victim", "precious");
       for (const auto& output : kOutputs) {
         SCOPED_TRACE(output.option);
         // A link where the file goes: refused, the link and its target kept.
         fs::create_symlink("victim", folder / output.file);
         Outcome r = run(folder, {{"--headless", "--frames", "3", output.option, output.file}});
         EXPECT_NE(r.exit_code, 0);
         EXPECT_TRUE(contains(r.err, output.file) && contains(r.err, "not a regular file")) << r.err;
         EXPECT_TRUE(fs::is_symlink(folder / output.file));
         fs::remove(folder / output.file);
         // A link planted at a guessable temporary name: never used.
         const std::string planted = std::string(output.file) + ".part";
         fs::create_symlink("victim", folder / planted);
         r = run(folder, {{"--headless", "--frames", "3", output.option, output.file}});
         EXPECT_EQ(r.exit_code, 0) << r.err;
         // Plain status would follow a link to `victim` and call it a regular file, hiding just
         // the result this case looks for.
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / output.file)));
         EXPECT_TRUE(fs::is_symlink(folder / planted));
         EXPECT_TRUE(slurp(folder / "victim") == "precious") << "victim changed";
         // The exact set also shows that no temporary of the program's own was left beside the
         // planted link.
         EXPECT_EQ(folder.names(), (std::set<std::string>{"victim", planted, output.file}));
         fs::remove(folder / planted);
         fs::remove(folder / output.file);
       }
     }},
    {"HungEncoderIsEndedSoonAfterASignal", false,
     [](Folder& folder) {
       const std::string path = folder.bin_with("ffmpeg", encoder_script(folder, "exec sleep 600"));
       // The frame count is so high that the signal ends the run, and 1.5 s leaves time for the
       // encoder to start. The 30 s limit lies far below the encoder's 600 s sleep, so a program
       // that waits for the encoder to finish by itself is caught.
       const Outcome r = run(folder, {{"--headless", "--frames", "100000000", "--video", "v.mp4"},
                                      {path},
                                      Stream::File,
                                      Stream::File,
                                      signal_after(SIGINT, 1500ms),
                                      30s});
       // Must come before the dereference below, and ASSERT leaves the case if there is no exit
       // code.
       ASSERT_TRUE(r.exit_code) << "still running 30 s after Ctrl+C";
       EXPECT_EQ(*r.exit_code, 1);
       EXPECT_TRUE(r.out == closing_text()) << r.out.size() << " bytes on standard output";
       EXPECT_TRUE(contains(r.err, "v.mp4") && contains(r.err, "ffmpeg")) << r.err;
       // The message is built only when the check fails, and then the set has a first name.
       EXPECT_TRUE(folder.names().empty()) << *folder.names().begin();
       EXPECT_TRUE(encoders_gone(folder));
     }},
    {"EncoderThatNeverExitsIsEndedAfterTheRun", false,
     [](Folder& folder) {
       for (const char* file : {"v.mp4", "v.gif"}) {
         SCOPED_TRACE(file);
         // It takes every frame, then waits for ever instead of ending.
         const std::string path =
             folder.bin_with("ffmpeg", encoder_script(folder, "cat <&3 >/dev/null\nexec sleep 600"));
         // The script reads its frames from descriptor 3, and cat ends when the program closes its
         // side. The hang therefore comes after the last frame, where the program waits for the
         // encoder to finish.
         const Outcome r =
             run(folder, {{"--headless", "--frames", "20", "--video", file}, {path}, Stream::File, Stream::File, {}, 30s});
         ASSERT_TRUE(r.exit_code) << "still running 30 s after the run's end";
         EXPECT_EQ(*r.exit_code, 1);
         EXPECT_TRUE(contains(r.err, file) && contains(r.err, "ffmpeg")) << r.err;
         EXPECT_TRUE(folder.names().empty()) << *folder.names().begin();
         EXPECT_TRUE(encoders_gone(folder));
       }
     }},
    {"ClosedPipeOnStandardOutputStillFinishesTheCaptures", false,
     [](Folder& folder) {
       const Outcome r = run(folder, {std::vector<std::string>{"--headless", "--frames", "60"} + kAllCaptures, {},
                                      Stream::BrokenPipe});
       // Death by SIGPIPE, number 13, would show as 141.
       EXPECT_EQ(r.exit_code, 1) << "not killed by SIGPIPE, but the lost text is a failure";
       EXPECT_TRUE(contains(r.err, "standard output") && contains(r.err, "Broken pipe")) << r.err;
       EXPECT_EQ(lines(r.err), 1) << r.err;
       EXPECT_EQ(folder.names(), kAllCaptureNames);
       expect_whole_captures(folder);
       // The help text lost the same way is a failure too.
       const Outcome help = run(folder, {{"--help"}, {}, Stream::BrokenPipe});
       EXPECT_EQ(help.exit_code, 1);
       EXPECT_TRUE(contains(help.err, "standard output") && contains(help.err, "Broken pipe")) << help.err;
     }},
    {"ClosedStandardStreamsReachNoFile", false,
     [](Folder& folder) {
       // The first round closes both streams, the second standard error alone. A newly opened file
       // gets the lowest free number, so a capture could land on 1 or 2 and receive the text meant
       // for that stream.
       for (const Stream out : {Stream::Closed, Stream::File}) {
         // With standard error closed too, the warning that --midi none gets
         // the capture no notes goes nowhere.
         const Outcome r = run(folder, {{"--headless", "--frames", "60", "--midi", "none", "--midi-capture", "m.mid", "--wav", "w.wav"},
                                        {},
                                        out,
                                        Stream::Closed});
         EXPECT_EQ(r.exit_code, 0);
         // The second round writes over the first round's files, so the check also covers
         // replacing an existing capture.
         const std::string wav = slurp(folder / "w.wav");
         EXPECT_TRUE(valid_wav(wav, true));
         EXPECT_FALSE(contains(wav, "stormharbour")) << "a message in the WAV";
         EXPECT_FALSE(contains(wav, "General Midi")) << "the closing text in the WAV";
       }
     }},
    {"OnePathForTwoFilesIsRefused", false,
     [](Folder& folder) {
       put(folder / "my.sf2", "a sound font");
       // Each pair names one file, three of them in two spellings, so comparing the strings is not
       // enough: "./same" is "same", and "../run/my.sf2" leads back here because the working
       // folder is called run. The last two pairs would overwrite an input.
       const std::vector<std::vector<std::string>> clashes = {
           {"--midi-capture", "same", "--opl-capture", "./same"},
           {"--screenshot", "x.png", "--wav", "./x.png"},
           {"--soundfont", "my.sf2", "--wav", "my.sf2"},
           {"--soundfont", "my.sf2", "--dump-memory", "../run/my.sf2"},
       };
       for (const auto& clash : clashes) {
         SCOPED_TRACE(clash[0] + " " + clash[2]);
         const Outcome r = run(folder, {std::vector<std::string>{"--headless", "--frames", "3"} + clash});
         // 2 is the code for a run refused before it starts; a run that starts and then loses an
         // output ends with 1.
         EXPECT_EQ(r.exit_code, 2);
         EXPECT_TRUE(r.out.empty()) << "the run started";
         EXPECT_EQ(lines(r.err), 1) << r.err;
         EXPECT_TRUE(contains(r.err, clash[0]) && contains(r.err, clash[2])) << r.err;
         EXPECT_EQ(folder.names(), std::set<std::string>{"my.sf2"});
         EXPECT_TRUE(slurp(folder / "my.sf2") == "a sound font") << "my.sf2 changed";
       }
     }},
    {"RefusedRunLeavesExistingFilesAlone", false,
     [](Folder& folder) {
       put(folder / "good.wav", "keep me");
       put(folder / "good.mid", "keep me");
       // The output that cannot be written comes last, after two that can, so opening the files in
       // order and truncating them would already have emptied the good ones.
       const Outcome r = run(folder, {{"--headless", "--frames", "3", "--wav", "good.wav", "--midi-capture", "good.mid",
                                       "--video", "nodir/v.mp4"}});
       EXPECT_EQ(r.exit_code, 2);
       EXPECT_TRUE(contains(r.err, "nodir/v.mp4") && contains(r.err, "No such file or directory")) << r.err;
       EXPECT_TRUE(slurp(folder / "good.wav") == "keep me") << "good.wav changed";
       EXPECT_TRUE(slurp(folder / "good.mid") == "keep me") << "good.mid changed";
       EXPECT_EQ(folder.names(), (std::set<std::string>{"good.wav", "good.mid"}));
     }},
    {"OutputsAreCheckedBeforeTheRunStarts", false,
     [](Folder& folder) {
       for (const auto& output : kOutputs) {
         SCOPED_TRACE(output.option);
         const std::string missing = std::string("nodir/") + output.file;
         // Beside one output that could be written.
         const bool wav = std::string(output.option) == "--wav";
         const Outcome r = run(folder, {{"--headless", "--seconds", "600", wav ? "--opl-capture" : "--wav",
                                         wav ? "ok.dro" : "ok.wav", output.option, missing}});
         EXPECT_EQ(r.exit_code, 2);
         EXPECT_TRUE(r.out.empty()) << "the run started";
         EXPECT_TRUE(contains(r.err, missing) && contains(r.err, "No such file or directory")) << r.err;
         // The output that could have been written must not be created either.
         EXPECT_TRUE(folder.names().empty());
       }
       fs::create_directory(folder / "ro");
       // The folder can be read and entered but not written. It stays empty, so it can still be
       // removed at the end, which needs write access to its parent only.
       fs::permissions(folder / "ro", fs::perms::owner_read | fs::perms::owner_exec);
       if (geteuid() != 0) {  // root writes anywhere
         const Outcome r = run(folder, {{"--headless", "--seconds", "600", "--screenshot", "ro/x.png"}});
         EXPECT_EQ(r.exit_code, 2);
         EXPECT_TRUE(contains(r.err, "ro/x.png") && contains(r.err, "Permission denied")) << r.err;
       }
     }},
    {"DisplayThatLeadsNowhereIsOneLine", false,
     [](Folder& folder) {
       // The display's own libraries (D-Bus, the GL driver) keep allocations
       // to the end; under AddressSanitizer their leak report is not ours.
       const std::string no_leak_check = "ASAN_OPTIONS=detect_leaks=0";
       // The names without '=' are unset, so that a Wayland session or a driver chosen by whoever
       // runs the tests cannot give the program a display after all.
       const Outcome r = run(folder, {{"--no-sound"},
                                      {"DISPLAY=" + empty_display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", no_leak_check},
                                      Stream::File,
                                      Stream::File,
                                      {},
                                      20s});
       ASSERT_TRUE(r.exit_code) << "ran invisibly for 20 s";
       EXPECT_EQ(*r.exit_code, 1);
       EXPECT_TRUE(r.out.empty()) << "the run started";
       EXPECT_EQ(lines(r.err), 1) << r.err;
       EXPECT_TRUE(contains(r.err, "no display") && contains(r.err, "--headless")) << r.err;
       // Asked for by name, the offscreen driver is taken.
       const Outcome asked = run(folder, {{"--no-sound"},
                                          {"DISPLAY=" + empty_display(), "SDL_VIDEODRIVER=offscreen", no_leak_check},
                                          Stream::File,
                                          Stream::File,
                                          signal_after(SIGTERM, 1500ms),
                                          20s});
       // Exit code 0 shows an orderly end: a program killed by the SIGTERM would give 128 + 15 =
       // 143.
       EXPECT_EQ(asked.exit_code, 0) << asked.err;
       EXPECT_TRUE(asked.out == closing_text()) << asked.out.size() << " bytes on standard output";
     }},
    {"HangUpCountsAsAKey", false,
     [](Folder& folder) {
       const Outcome r = run(folder, {std::vector<std::string>{"--headless", "--frames", "100000000"} + kAllCaptures,
                                      {},
                                      Stream::File,
                                      Stream::File,
                                      signal_after(SIGHUP, 1500ms)});
       // SIGHUP ends a process that does not handle it, which would show as 129 and leave the
       // captures unfinished.
       EXPECT_EQ(r.exit_code, 0) << r.err;
       EXPECT_TRUE(r.out == closing_text()) << r.out.size() << " bytes on standard output";
       EXPECT_EQ(folder.names(), kAllCaptureNames);
       expect_whole_captures(folder);
     }},
    {"FullDiskNamesTheFileAndTheReasonAndKeepsWhatWasThere", true,
     [](Folder& folder) {
       // The mount hides whatever `work` held before, so it has to come before the first file is
       // put there.
       if (mount("tmpfs", folder.work.c_str(), "tmpfs", 0, "size=256k") != 0)
         GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
       folder.mounted = true;
       put(folder / "w.wav", "keep me");
       put(folder / "m.bin", "keep me");
       // A 10 s WAV (1.7 MB) and a 192 KB memory dump cannot both fit.
       for (const char* option : {"--wav", "--dump-memory"}) {
         SCOPED_TRACE(option);
         const std::string file = std::string(option) == "--wav" ? "w.wav" : "m.bin";
         std::vector<std::string> args = {"--headless", "--seconds", "10", option, file};
         // The dump of 192480 bytes would fit in the 262144 bytes of the disk by itself. The
         // filler takes 204800 of them and leaves too little. The 10 s WAV of 1764000 bytes needs
         // no such help.
         if (file == "m.bin") put(folder / "filler", std::string(200 * 1024, 'x'));
         const Outcome r = run(folder, {args});
         EXPECT_EQ(r.exit_code, 1);
         EXPECT_TRUE(r.out == closing_text()) << r.out.size() << " bytes on standard output";
         EXPECT_TRUE(contains(r.err, file) && contains(r.err, "No space left on device")) << r.err;
         // The old content can survive only if the new one is written elsewhere and put in place
         // once it is whole.
         EXPECT_TRUE(slurp(folder / file) == "keep me") << file << " changed";
         std::set<std::string> expected = {"w.wav", "m.bin"};
         if (file == "m.bin") expected.insert("filler");
         EXPECT_EQ(folder.names(), expected);
       }
     }},
    {"KilledRunLeavesAtWorstATemporaryWithAValidHeader", false,
     [](Folder& folder) {
       put(folder / "w.wav", "keep me");
       const Outcome r = run(folder, {{"--headless", "--frames", "100000000", "--wav", "w.wav"},
                                      {},
                                      Stream::File,
                                      Stream::File,
                                      [&folder](pid_t pid) {
                                        // Two seconds of sound written somewhere in the folder.
                                        for (int i = 0; i < 6000; ++i) {
                                          // Looks at every file, since the temporary's name is not
                                          // known here. The "keep me" file is far too small to
                                          // count.
                                          uintmax_t most = 0;
                                          // A file may vanish between being listed and being
                                          // measured; the error code makes that a skipped entry
                                          // instead of an exception.
                                          std::error_code gone;
                                          for (const auto& entry : fs::directory_iterator(folder.work)) {
                                            const uintmax_t size = entry.file_size(gone);
                                            if (!gone) most = std::max(most, size);
                                          }
                                          // Two seconds of samples and a plain header: 352844
                                          // bytes. If this is not reached, the loop gives up after
                                          // 6000 rounds of 10 ms, about a minute, and the program
                                          // is killed all the same.
                                          if (most > 2 * 176400 + 44) break;
                                          std::this_thread::sleep_for(10ms);
                                        }
                                        // SIGKILL cannot be handled, so the program gets no chance
                                        // to finish or tidy up; what is found below is what it had
                                        // written until then.
                                        kill(pid, SIGKILL);
                                      }});
       EXPECT_EQ(r.exit_code, 128 + SIGKILL);
       EXPECT_TRUE(slurp(folder / "w.wav") == "keep me") << "w.wav changed";
       const auto names = folder.names();
       // The old w.wav and at most one temporary.
       EXPECT_LE(names.size(), 2u);
       for (const auto& name : names)
         if (name != "w.wav") {
           SCOPED_TRACE(name);
           const std::string bytes = slurp(folder / name);
           // The header may count less than the file holds, but at least 176400 of the more than
           // 352800 bytes waited for. A header filled in only at the end of the run would fail
           // this.
           EXPECT_TRUE(valid_wav(bytes, false, 1.0)) << "a second of sound is counted";
         }
     }},
    {"StatsInAHeadlessRun", false,
     [](Folder& folder) {
       const Outcome r = run(folder, {{"--headless", "--frames", "75", "--stats"}});
       EXPECT_EQ(r.exit_code, 0);
       // The statistics are the one line on standard error, so a warning beside them would fail
       // the case.
       EXPECT_EQ(lines(r.err), 1) << r.err;
       EXPECT_TRUE(contains(r.err, "75 frames") && contains(r.err, "processor time")) << r.err;
     }},
    {"NamesThatLookLikeOptionsOrProtocolsAreFiles", false,
     [](Folder& folder) {
       for (const char* file : {"-weird.mp4", "x:y.mp4", "-y.gif", "pipe:1.gif"}) {
         SCOPED_TRACE(file);
         const Outcome r = run(folder, {{"--headless", "--frames", "10", "--video", file}});
         EXPECT_EQ(r.exit_code, 0) << r.err;
         EXPECT_EQ(r.out, closing_text()) << "the video went to standard output";
         // The video must hold real content; a file that was merely created does not pass.
         EXPECT_GT(fs::file_size(folder / file), 1000u);
         EXPECT_EQ(folder.names(), std::set<std::string>{file});
         fs::remove(folder / file);
       }
     }},
    {"LongestLegalNameIsWritten", false,
     [](Folder& folder) {
       for (const char* extension : {".png", ".wav", ".mid", ".gif"}) {
         SCOPED_TRACE(extension);
         // 251 letters and a 4-character extension make 255 bytes, the usual limit for one name on
         // Linux. A temporary named by adding .part to it would have 260 and be refused.
         const std::string name = std::string(255 - 4, 'n') + extension;
         const std::string option = std::string(extension) == ".png"   ? "--screenshot"
                                    : std::string(extension) == ".wav" ? "--wav"
                                    : std::string(extension) == ".mid" ? "--midi-capture"
                                                                       : "--video";
         const Outcome r = run(folder, {{"--headless", "--frames", "5", option, name}});
         EXPECT_EQ(r.exit_code, 0) << r.err;
         EXPECT_EQ(folder.names(), std::set<std::string>{name});
         fs::remove(folder / name);
       }
     }},
    {"AmbiguousCommandLinesAreRefused", false,
     [](Folder& folder) {
       // Each line gives an option twice or sets the length of the run both in frames and in
       // seconds. Even a harmless repeat, --headless twice, is refused.
       const std::vector<std::vector<std::string>> command_lines = {
           {"--headless", "--frames", "5", "--frames", "6"},
           {"--headless", "--frames", "5", "--seconds", "1"},
           {"--headless", "--frames", "5", "--wav", "a.wav", "--wav", "b.wav"},
           {"--headless", "--headless", "--frames", "5"},
           {"--headless", "--frames", "5", "--opl", "nuked", "--opl", "mame"},
       };
       for (const auto& args : command_lines) {
         const Outcome r = run(folder, {args});
         EXPECT_EQ(r.exit_code, 2) << r.err;
         EXPECT_TRUE(r.out.empty()) << "the run started";
         EXPECT_EQ(lines(r.err), 1) << r.err;
         EXPECT_TRUE(folder.names().empty());
       }
     }},
    {"EmptyNamesAreRefused", false,
     [](Folder& folder) {
       // Takes in options that read a file as well as those that write one. The empty name is
       // passed as an argument of its own, so the option does have a value.
       for (const char* option : {"--screenshot", "--dump-memory", "--wav", "--midi-capture", "--opl-capture",
                                  "--vgm-capture", "--video", "--soundfont", "--board", "--write-board", "--make-com",
                                  "--make-site"}) {
         SCOPED_TRACE(option);
         const Outcome r = run(folder, {{"--headless", "--frames", "5", option, ""}});
         EXPECT_EQ(r.exit_code, 2);
         EXPECT_EQ(lines(r.err), 1) << r.err;
         EXPECT_TRUE(contains(r.err, option)) << r.err;
         EXPECT_TRUE(r.out.empty()) << "the run started";
         EXPECT_TRUE(folder.names().empty());
       }
     }},
    // What the final rename would refuse is found before the run: a file of
    // another user in a sticky folder (as the system's temporary folder
    // is), an immutable file, an append-only folder.
    {"TargetsThatCannotBeReplacedAreFoundBeforeTheRun", true,
     [](Folder& folder) {
       if (std::system("command -v setpriv > /dev/null && command -v chattr > /dev/null") != 0)
         GTEST_SKIP() << "no setpriv or chattr";
       // The folder starts out closed to everyone but its owner, so the user `nobody` could not
       // even pass through it to reach the working folder.
       fs::permissions(folder.root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
       // Everyone may create files here, but the sticky bit lets only a file's owner, the folder's
       // owner or a privileged user rename over it or remove it.
       fs::permissions(folder.work, fs::perms::all | fs::perms::sticky_bit);
       put(folder / "theirs.wav", "root's");
       // setpriv gives up root for this run, since root is not held back by the sticky bit.
       // mine.png could be created, so theirs.wav alone is the reason for the refusal.
       const Outcome sticky =
           run(folder, {.args = {"--headless", "--seconds", "30", "--wav", "theirs.wav", "--screenshot", "mine.png"},
                        .prefix = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"}});
       EXPECT_EQ(sticky.exit_code, 2) << sticky.err;
       EXPECT_TRUE(sticky.out.empty()) << "the run started";
       EXPECT_TRUE(contains(sticky.err, "theirs.wav")) << sticky.err;
       EXPECT_EQ(folder.names(), std::set<std::string>{"theirs.wav"});
       fs::permissions(folder.work, fs::perms::owner_all);

       put(folder / "fixed.png", "kept");
       // With the immutable flag set, even root can neither change nor replace the file.
       if (std::system(("chattr +i '" + (folder / "fixed.png").string() + "' 2>/dev/null").c_str()) != 0)
         GTEST_SKIP() << "this file system has no immutable files";
       const Outcome immutable = run(folder, {{"--headless", "--seconds", "30", "--screenshot", "fixed.png"}});
       // Cleared straight after the run, before anything can leave the case: the folder could not
       // be removed while the flag is set.
       std::system(("chattr -i '" + (folder / "fixed.png").string() + "'").c_str());
       EXPECT_EQ(immutable.exit_code, 2) << immutable.err;
       EXPECT_TRUE(contains(immutable.err, "fixed.png")) << immutable.err;
       EXPECT_EQ(slurp(folder / "fixed.png"), "kept");

       // Both files have to go first, as nothing can be removed from an append-only folder.
       fs::remove(folder / "theirs.wav");
       fs::remove(folder / "fixed.png");
       // Files can be created in such a folder but not renamed or removed. A check that just tries
       // to create a temporary would succeed and then be unable to take it away, which the last
       // check of this case would show.
       ASSERT_EQ(std::system(("chattr +a '" + folder.work.string() + "'").c_str()), 0);
       const Outcome append_only = run(folder, {std::vector<std::string>{"--headless", "--seconds", "30"} + kAllCaptures});
       std::system(("chattr -a '" + folder.work.string() + "'").c_str());
       EXPECT_EQ(append_only.exit_code, 2) << append_only.err;
       EXPECT_EQ(lines(append_only.err), 1) << append_only.err;
       EXPECT_TRUE(folder.names().empty()) << "a temporary was left";
     }},
    // A stop signal in the first tens of milliseconds: every output whole, no
    // temporary left.
    {"EarlyStopSignalsLeaveEveryOutputWhole", false,
     [](Folder& folder) {
       // The three delays aim at different moments of the start. The case expects the same result
       // wherever the signal falls.
       for (const int ms : {20, 50, 80}) {
         SCOPED_TRACE(ms);
         const Outcome r = run(folder, {{"--headless", "--frames", "100000000", "--video", "t.mp4", "--wav", "t.wav"},
                                        {},
                                        Stream::File,
                                        Stream::File,
                                        signal_after(SIGTERM, std::chrono::milliseconds(ms))});
         EXPECT_EQ(r.exit_code, 0) << r.err;
         EXPECT_EQ(folder.names(), (std::set<std::string>{"t.mp4", "t.wav"})) << r.err;
         EXPECT_TRUE(valid_wav(slurp(folder / "t.wav"), true));
         // An MP4 file begins with a 4-byte box size, followed by the box type.
         EXPECT_EQ(slurp(folder / "t.mp4").substr(4, 4), "ftyp");
         fs::remove(folder / "t.mp4");
         fs::remove(folder / "t.wav");
       }
     }},
    // Messages state the limit, name the file given and its real cause, and
    // take names of cores and targets alike.
    {"MessagesNameTheLimitTheFileAndTheCause", false,
     [](Folder& folder) {
       // One more than the highest count allowed; 100000000 itself is used by other cases.
       const Outcome over = run(folder, {{"--headless", "--frames", "100000001"}});
       EXPECT_EQ(over.exit_code, 2);
       EXPECT_TRUE(contains(over.err, "100000000")) << over.err;
       // Upper case must be taken too, and without a warning, so standard error has to stay empty.
       const Outcome names = run(folder, {{"--headless", "--frames", "5", "--midi", "NONE", "--opl", "DOSBOX"}});
       EXPECT_EQ(names.exit_code, 0) << names.err;
       EXPECT_TRUE(names.err.empty()) << names.err;
       // Eight descriptors are 0 to 7, and three of them are the standard streams. The pipes to
       // the encoder no longer fit, and the message must give that cause under the video's name.
       const Outcome pipes =
           run(folder, {.args = {"--headless", "--frames", "5", "--video", "n.gif"}, .prefix = {"prlimit", "--nofile=8", "--"}});
       EXPECT_EQ(pipes.exit_code, 1);
       EXPECT_TRUE(contains(pipes.err, "n.gif") && contains(pipes.err, "Too many open files")) << pipes.err;
       EXPECT_TRUE(folder.names().empty());
       fs::create_directory(folder / "font.sf2");
       const Outcome font = run(folder, {{"--headless", "--frames", "5", "--soundfont", "font.sf2", "--wav", "w.wav"}});
       // A sound font that cannot be used costs a message but does not fail the run, unlike an
       // output that cannot be written.
       EXPECT_EQ(font.exit_code, 0);
       EXPECT_TRUE(contains(font.err, "font.sf2") && contains(font.err, "is a folder")) << font.err;
     }},
    {"FullDiskUnderAVideoNamesTheVideo", true,
     [](Folder& folder) {
       if (mount("tmpfs", folder.work.c_str(), "tmpfs", 0, "size=128k") != 0)
         GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
       folder.mounted = true;
       const Outcome r = run(folder, {{"--headless", "--seconds", "20", "--video", "full.mkv"}});
       EXPECT_EQ(r.exit_code, 1);
       // The message must give the name the user typed, not that of the temporary which filled the
       // disk.
       EXPECT_TRUE(contains(r.err, "full.mkv") && !contains(r.err, ".part")) << r.err;
       EXPECT_TRUE(folder.names().empty()) << "a temporary was left";
     }},
    // The captures stream to their files: an 11-hour run keeps within 100 MB
    // of address space (it needs about 35), which captures held in memory
    // (some 120 MB by then) would pass.
    {"LongCapturesKeepWithinAMemoryLimit", false,
     [](Folder& folder) {
#if defined(__SANITIZE_ADDRESS__)
       GTEST_SKIP() << "the address sanitizer's shadow memory needs more address space than any limit";
#endif
       // 40000 s are about 11.1 hours and 104857600 bytes are 100 MB. The default limit of 120 s
       // still applies, so the program has to run far faster than real time.
       const Outcome r = run(folder, {.args = {"--headless", "--seconds", "40000", "--midi-capture", "m.mid",
                                               "--opl-capture", "o.dro", "--vgm-capture", "v.vgm"},
                                      .prefix = {"prlimit", "--as=104857600", "--"}});
       EXPECT_EQ(r.exit_code, 0) << r.err;
       EXPECT_EQ(folder.names(), (std::set<std::string>{"m.mid", "o.dro", "v.vgm"}));
       EXPECT_EQ(slurp(folder / "m.mid").substr(0, 4), "MThd");
       EXPECT_EQ(slurp(folder / "o.dro").substr(0, 8), "DBRAWOPL");
       // Over a million bytes shows that the capture grew with the run and did not stop early.
       EXPECT_GT(fs::file_size(folder / "m.mid"), 1000000u);
     }},
    {"KilledVideoRunLeavesAtWorstItsOneTemporary", false,
     [](Folder& folder) {
       const Outcome r = run(folder, {{"--headless", "--frames", "100000000", "--video", "v.mp4"},
                                      {},
                                      Stream::File,
                                      Stream::File,
                                      signal_after(SIGKILL, 1500ms)});
       EXPECT_EQ(r.exit_code, 128 + SIGKILL);
       const auto names = folder.names();
       // There was no v.mp4 before, so nothing but a temporary may be here; v.mp4 itself would be
       // an unfinished video under its final name.
       EXPECT_LE(names.size(), 1u);
       for (const auto& name : names) EXPECT_TRUE(name.ends_with(".part")) << name;
     }},
    {"TruncatedSoundFontIsOneLine", false,
     [](Folder& folder) {
       const fs::path system_font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
       if (!fs::exists(system_font)) GTEST_SKIP() << "no " << system_font;
       // The first 3000 bytes keep the start of a real sound font, so the file looks right until
       // its content breaks off.
       put(folder / "cut.sf2", slurp(system_font).substr(0, 3000));
       const Outcome r = run(folder, {{"--headless", "--frames", "5", "--wav", "w.wav", "--soundfont", "cut.sf2"}});
       EXPECT_EQ(r.exit_code, 0);
       EXPECT_EQ(lines(r.err), 1) << r.err;
       // rfind from position 0 can match only at the very start, so this asks that the line begins
       // with the program's own prefix.
       EXPECT_EQ(r.err.rfind("stormharbour: ", 0), 0u) << r.err;
       EXPECT_TRUE(contains(r.err, "cut.sf2")) << r.err;
     }},
};

// A case shows as its name, not as bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RoughUse : public ::testing::TestWithParam<Case> {};

TEST_P(RoughUse, Holds) {
  const Case& c = GetParam();
  // Comes before the folder is made, so a skipped case leaves nothing to remove.
  if (c.root_only && geteuid() != 0) GTEST_SKIP() << "needs root";
  // Outlives the body, so its destructor cleans up after every way out of the case.
  Folder folder;
  c.body(folder);
}

// The case's name takes the place of a number, so a single case can be picked with a filter such
// as *HangUpCountsAsAKey.
INSTANTIATE_TEST_SUITE_P(Cases, RoughUse, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& each) { return std::string(each.param.name); });

}  // namespace
