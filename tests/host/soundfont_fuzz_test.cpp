// Mutations of the small font made by the tests (flipped bytes,
// truncations, changed chunk sizes, bag indices, generators, modulators and
// sample headers): each mutant is either refused by the check or loaded by
// FluidSynth, the way the program loads a font, and played without an error
// from FluidSynth and without a sample that is not a number. Under the
// sanitizer build a read out of bounds by the check fails the test there;
// FluidSynth is not built with the sanitizers, so what it does wrong shows
// as a crash, as an error, or under Valgrind.
//
// 70,000 mutants: about a minute in the sanitizer build, a third of that in
// the normal one. They come from a fixed seed, so every run tries the same
// ones; STORMHARBOUR_FONT_FUZZ_SEED and STORMHARBOUR_FONT_FUZZ_MUTANTS
// choose others, and STORMHARBOUR_FONT_FUZZ_BASE mutates another font file
// (TimGM6mb, say): 27 bytes of its preset data each time.
//
// FontFuzz.DISABLED_UncheckedCrashesAreAllRefused plays every mutant in a
// child process straight through FluidSynth, without the check, and
// asserts that each one that breaks the library (a signal, or an exit
// that is not 0, as Valgrind's --error-exitcode gives) is refused by the
// check.
#include <fluidsynth.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/sound/native/midi_synth.h"
#include "host/sound/mix_levels.h"
#include "host/sound/native/soundfont_check.h"
#include "support/small_sound_font.h"
#include "support/sound_files.h"

namespace {

using testing_support::SmallSoundFont;

constexpr uint32_t kRate = 44100;

uint64_t setting(const char* name, uint64_t otherwise) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 0) : otherwise;
}

// The font the mutants come from, with the places a mutation aims at.
struct Base {
  std::vector<uint8_t> bytes;
  std::vector<size_t> size_fields;
  struct Records {
    size_t offset, count, size;
  };
  std::map<std::string, Records> records;  // the pdta sub-chunks
  size_t pdta_offset = 0;
  bool whole_font_mutable = true;
};

Base small_base() {
  const SmallSoundFont font = testing_support::small_sound_font();
  Base base;
  base.bytes = font.bytes;
  for (const auto& [id, field] : font.size_fields) base.size_fields.push_back(field);
  const std::map<std::string, size_t> sizes = {{"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                                               {"ibag", 4},  {"imod", 10}, {"igen", 4}, {"shdr", 46}};
  for (const auto& [id, size] : sizes) {
    const auto place = font.chunks.at(id);
    base.records[id] = {place.offset, place.size / size, size};
  }
  base.pdta_offset = font.chunks.at("pdta").offset;
  return base;
}

// Another font's records, found by walking its preset data.
Base file_base(const std::string& path) {
  Base base;
  base.bytes = testing_support::read_file(path);
  base.whole_font_mutable = false;
  auto u32 = [&](size_t at) {
    return static_cast<size_t>(base.bytes[at] | base.bytes[at + 1] << 8 | base.bytes[at + 2] << 16 |
                               static_cast<uint32_t>(base.bytes[at + 3]) << 24);
  };
  size_t at = 12;
  while (at + 12 <= base.bytes.size() && std::string(base.bytes.begin() + at + 8, base.bytes.begin() + at + 12) != "pdta")
    at += 8 + u32(at + 4);
  base.pdta_offset = at + 12;
  const std::map<std::string, size_t> sizes = {{"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                                               {"ibag", 4},  {"imod", 10}, {"igen", 4}, {"shdr", 46}};
  for (size_t p = base.pdta_offset; p + 8 <= base.bytes.size(); p += 8 + u32(p + 4)) {
    const std::string id(base.bytes.begin() + p, base.bytes.begin() + p + 4);
    base.size_fields.push_back(p + 4);
    if (sizes.count(id)) base.records[id] = {p + 8, u32(p + 4) / sizes.at(id), sizes.at(id)};
  }
  return base;
}

class Mutator {
 public:
  Mutator(const Base& base, uint64_t seed) : base_(base), random_(seed) {}

  // A mutant, and what was done to it.
  std::vector<uint8_t> next(std::string& what) {
    std::vector<uint8_t> bytes = base_.bytes;
    std::ostringstream log;
    const size_t count = base_.whole_font_mutable ? 1 + pick(4) : 27;
    for (size_t i = 0; i < count; ++i) mutate(bytes, log);
    if (base_.whole_font_mutable && pick(2) == 0 && bytes.size() >= 8) put32(bytes, 4, bytes.size() - 8);
    what = log.str();
    return bytes;
  }

 private:
  size_t pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  static void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (at + 2 > b.size()) return;
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  static void put32(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    put16(b, at, static_cast<uint32_t>(v & 0xFFFF));
    put16(b, at + 2, static_cast<uint32_t>((v >> 16) & 0xFFFF));
  }

  uint32_t interesting16() {
    static const uint32_t values[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0xFFFE, 46, 47, 58, 59, 63};
    return pick(3) == 0 ? static_cast<uint32_t>(pick(0x10000)) : values[pick(std::size(values))];
  }

  // A record field of a pdta sub-chunk: where it lies.
  size_t field(const std::string& chunk, size_t offset_in_record) {
    const auto& r = base_.records.at(chunk);
    return r.offset + pick(r.count) * r.size + offset_in_record;
  }

  void mutate(std::vector<uint8_t>& b, std::ostringstream& log) {
    if (b.empty()) return;
    const size_t kind = base_.whole_font_mutable ? pick(10) : 0;
    switch (kind) {
      case 0: {  // a byte anywhere, or in the preset data
        const size_t low = base_.whole_font_mutable && pick(3) == 0 ? 0 : base_.pdta_offset;
        if (low >= b.size()) return;
        const size_t at = low + pick(b.size() - low);
        b[at] = pick(2) ? static_cast<uint8_t>(b[at] ^ (1u << pick(8))) : static_cast<uint8_t>(pick(256));
        log << "byte " << at << " ";
        return;
      }
      case 1: {  // a generator's id or amount
        const char* chunk = pick(2) ? "igen" : "pgen";
        const size_t at = field(chunk, 2 * pick(2));
        const uint32_t v = at % 4 == base_.records.at(chunk).offset % 4 && pick(2) ? static_cast<uint32_t>(pick(64))
                                                                                   : interesting16();
        put16(b, at, v);
        log << chunk << "@" << at << "=" << v << " ";
        return;
      }
      case 2: {  // a modulator's source, destination, amount or transform
        const char* chunk = pick(2) ? "imod" : "pmod";
        const size_t at = field(chunk, 2 * pick(5));
        const uint32_t v = interesting16();
        put16(b, at, v);
        log << chunk << "@" << at << "=" << v << " ";
        return;
      }
      case 3: {  // a bag's generator or modulator index, or a header's bag
        static const char* const chunks[] = {"pbag", "ibag", "phdr", "inst"};
        const std::string chunk = chunks[pick(4)];
        const size_t offset = chunk == "phdr" ? 24 : chunk == "inst" ? 20 : 2 * pick(2);
        const size_t at = field(chunk, offset);
        if (at + 2 > b.size()) return;
        const uint32_t old = static_cast<uint32_t>(b[at] | b[at + 1] << 8);
        const uint32_t v = pick(2) ? (old + (pick(2) ? 1u : 0xFFFFu)) & 0xFFFF : interesting16();
        put16(b, at, v);
        log << chunk << "@" << at << "=" << v << " ";
        return;
      }
      case 4: {  // a sample header field
        static const size_t offsets[] = {20, 24, 28, 32, 36, 40, 41, 42, 44};
        const size_t offset = offsets[pick(std::size(offsets))];
        const size_t at = field("shdr", offset);
        if (at + 4 > b.size()) return;
        if (offset >= 40 && offset < 42) {
          b[at] = static_cast<uint8_t>(pick(256));
        } else if (offset >= 42) {
          put16(b, at, interesting16());
        } else {
          const uint32_t old = static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
                               static_cast<uint32_t>(b[at + 3]) << 24;
          static const int64_t deltas[] = {-1, 1, -46, 46, -1000, 1000};
          const uint64_t v = pick(2) ? static_cast<uint64_t>(static_cast<int64_t>(old) + deltas[pick(6)])
                                     : (pick(2) ? pick(1u << 16) : pick(0xFFFFFFFFu));
          put32(b, at, v);
        }
        log << "shdr@" << at << " ";
        return;
      }
      case 5: {  // a chunk's size
        const size_t at = base_.size_fields[pick(base_.size_fields.size())];
        if (at + 4 > b.size()) return;
        const uint32_t old = static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
                             static_cast<uint32_t>(b[at + 3]) << 24;
        static const int64_t deltas[] = {-1, 1, -2, 2, -4, 4, -10, 10, -46, 46};
        put32(b, at, pick(4) ? static_cast<uint64_t>(static_cast<int64_t>(old) + deltas[pick(10)]) : pick(0xFFFFFFFFu));
        log << "size@" << at << " ";
        return;
      }
      case 6: {  // cut short
        const size_t keep = pick(b.size());
        b.resize(keep);
        log << "cut " << keep << " ";
        return;
      }
      case 7: {  // bytes in or out of the preset data
        if (base_.pdta_offset >= b.size()) return;
        const size_t at = base_.pdta_offset + pick(b.size() - base_.pdta_offset);
        const size_t count = 1 + pick(12);
        if (pick(2))
          b.insert(b.begin() + static_cast<ptrdiff_t>(at), count, static_cast<uint8_t>(pick(256)));
        else
          b.erase(b.begin() + static_cast<ptrdiff_t>(at),
                  b.begin() + static_cast<ptrdiff_t>(std::min(b.size(), at + count)));
        log << "splice " << at << " ";
        return;
      }
      case 8: {  // one record copied over another
        static const char* const chunks[] = {"pbag", "pgen", "pmod", "ibag", "igen", "imod", "shdr", "phdr", "inst"};
        const std::string chunk = chunks[pick(std::size(chunks))];
        const auto& r = base_.records.at(chunk);
        const size_t from = r.offset + pick(r.count) * r.size, to = r.offset + pick(r.count) * r.size;
        if (to + r.size > b.size()) return;
        std::copy_n(base_.bytes.begin() + static_cast<ptrdiff_t>(from), r.size, b.begin() + static_cast<ptrdiff_t>(to));
        log << chunk << " copy ";
        return;
      }
      default: {  // a 16-bit value anywhere in the preset data
        if (base_.pdta_offset + 2 > b.size()) return;
        const size_t at = base_.pdta_offset + 2 * pick((b.size() - base_.pdta_offset) / 2);
        put16(b, at, interesting16());
        log << "word " << at << " ";
        return;
      }
    }
  }

  const Base& base_;
  std::mt19937_64 random_;
};

// What FluidSynth reports while a mutant plays.
std::vector<std::string> g_errors;
void collect(int, const char* text, void*) { g_errors.emplace_back(text ? text : ""); }
void drop(int, const char*, void*) {}

// Programs, notes and controllers over the whole range, as the song uses
// them: the tom, piano, bass and marimba programs on channels 0-7, and the
// drum channel.
template <typename Send, typename Render>
void play(Send send, Render render) {
  static const uint8_t programs[] = {117, 117, 0, 33, 33, 0, 12, 12};
  static const uint8_t keys[] = {0, 36, 38, 48, 60, 72, 127};
  for (uint8_t channel = 0; channel < 8; ++channel) send({static_cast<uint8_t>(0xC0 | channel), programs[channel]});
  send({0xB0, 1, 64});
  send({0xB0, 11, 100});
  send({0xE0, 0, 0x50});
  for (size_t i = 0; i < std::size(keys); ++i) {
    for (uint8_t velocity : {uint8_t{1}, uint8_t{64}, uint8_t{127}})
      send({static_cast<uint8_t>(0x90 | (i + velocity) % 10), keys[i], velocity});
    render(256);
  }
  send({0xB0, 1, 0});
  render(1024);
  for (uint8_t channel = 0; channel < 10; ++channel)
    for (uint8_t key : keys) send({static_cast<uint8_t>(0x80 | channel), key, 0});
  render(2048);
}

// The file each mutant is written to: in memory, so that a mutant costs
// no disk, yet a file the program opens by its name like any other.
class MutantFile {
 public:
  MutantFile() : fd_(memfd_create("mutant.sf2", MFD_CLOEXEC)), path_("/proc/self/fd/" + std::to_string(fd_)) {}
  ~MutantFile() { close(fd_); }
  const std::string& path() const { return path_; }
  bool write(const std::vector<uint8_t>& bytes) const {
    return fd_ >= 0 && ftruncate(fd_, 0) == 0 &&
           pwrite(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  }

 private:
  int fd_;
  std::string path_;
};

Base chosen_base() {
  const char* other = std::getenv("STORMHARBOUR_FONT_FUZZ_BASE");
  return other && *other ? file_base(other) : small_base();
}

TEST(FontFuzz, EveryMutantIsRefusedOrPlaysWithoutAnError) {
  const Base base = chosen_base();
  const uint64_t seed = setting("STORMHARBOUR_FONT_FUZZ_SEED", 23);
  const uint64_t mutants = setting("STORMHARBOUR_FONT_FUZZ_MUTANTS", 70000);
  Mutator mutator(base, seed);
  const MutantFile file;
  const std::string& path = file.path();
  const std::string refused = "'" + path + "' is not a usable SoundFont 2 file: ";
  // The program's own log handlers are set with its first synth; the
  // test's replace them here.
  std::string message;
  host::sound::make_midi_synth(kRate, "/nonexistent.sf2", message);
  const auto old_error = fluid_set_log_function(FLUID_ERR, collect, nullptr);
  const auto old_panic = fluid_set_log_function(FLUID_PANIC, collect, nullptr);

  uint64_t played = 0, rejected = 0;
  int failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (uint64_t i = 0; i < mutants && failures < 5; ++i) {
    std::string what;
    const std::vector<uint8_t> bytes = mutator.next(what);
    ASSERT_TRUE(file.write(bytes));
    g_errors.clear();
    auto synth = host::sound::make_midi_synth(kRate, path, message);
    if (!synth) {
      if (message.rfind(refused, 0) == 0) {
        ++rejected;
        continue;
      }
      ADD_FAILURE() << "mutant " << i << " (" << what << ") passed the check but was not loaded: " << message;
      ++failures;
      continue;
    }
    bool finite = true;
    std::vector<float> left(2048), right(2048);
    play([&](std::vector<uint8_t> m) { synth->message(m); },
         [&](size_t frames) {
           synth->render(left.data(), right.data(), frames);
           for (size_t f = 0; f < frames; ++f) finite = finite && std::isfinite(left[f]) && std::isfinite(right[f]);
         });
    synth.reset();
    ++played;
    if (!g_errors.empty() || !finite) {
      ADD_FAILURE() << "mutant " << i << " (" << what << ") passed the check, then "
                    << (finite ? "FluidSynth said: " + g_errors.front() : std::string("played a sample that is no number"));
      ++failures;
    }
  }
  fluid_set_log_function(FLUID_ERR, old_error, nullptr);
  fluid_set_log_function(FLUID_PANIC, old_panic, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%llu mutants (seed %llu): %llu refused by the check, %llu played, in %.1f s\n",
              static_cast<unsigned long long>(played + rejected), static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(rejected), static_cast<unsigned long long>(played), seconds);
  // A fuzzer whose mutants are all refused, or all accepted, tries little.
  if (base.whole_font_mutable) {
    EXPECT_GT(played, mutants / 50);
    EXPECT_GT(rejected, mutants / 2);
  }
}

// FluidSynth as the program sets it up, straight from the file: a child
// process plays the mutant there and ends with 0 unless the library broke.
[[noreturn]] void play_unchecked(const std::string& path) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, drop, nullptr);
  // The library's other loader (libinstpatch) complains through GLib.
  g_log_set_default_handler([](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  g_log_set_writer_func([](GLogLevelFlags, const GLogField*, gsize, gpointer) { return G_LOG_WRITER_HANDLED; }, nullptr,
                        nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) {
    fluid_synth_activate_octave_tuning(synth, 0, 0, "FM chip", host::sound::kFmPitchCents.data(), 0);
    for (int channel = 0; channel < 16; ++channel) fluid_synth_activate_tuning(synth, channel, 0, 0, 0);
    std::vector<float> left(2048), right(2048);
    play(
        [&](std::vector<uint8_t> m) {
          const int channel = m[0] & 15;
          switch (m[0] & 0xF0) {
            case 0x80: fluid_synth_noteoff(synth, channel, m[1]); break;
            case 0x90: fluid_synth_noteon(synth, channel, m[1], m[2]); break;
            case 0xB0: fluid_synth_cc(synth, channel, m[1], m[2]); break;
            case 0xC0: fluid_synth_program_change(synth, channel, m[1]); break;
            case 0xE0: fluid_synth_pitch_bend(synth, channel, m[1] | m[2] << 7); break;
          }
        },
        [&](size_t frames) {
          fluid_synth_write_float(synth, static_cast<int>(frames), left.data(), 0, 1, right.data(), 0, 1);
        });
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  _exit(0);
}

TEST(FontFuzz, DISABLED_UncheckedCrashesAreAllRefused) {
  const Base base = chosen_base();
  const uint64_t seed = setting("STORMHARBOUR_FONT_FUZZ_SEED", 23);
  const uint64_t mutants = setting("STORMHARBOUR_FONT_FUZZ_MUTANTS", 6000);
  Mutator mutator(base, seed);
  const MutantFile file;
  uint64_t crashes = 0;
  for (uint64_t i = 0; i < mutants; ++i) {
    std::string what;
    const std::vector<uint8_t> bytes = mutator.next(what);
    ASSERT_TRUE(file.write(bytes));
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);
      play_unchecked(file.path());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
    ++crashes;
    const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                : "exit " + std::to_string(WEXITSTATUS(status));
    const std::string problem = host::sound::sound_font_problem(bytes);
    std::printf("mutant %llu (%s): FluidSynth ended with %s; the check: %s\n", static_cast<unsigned long long>(i),
                what.c_str(), how.c_str(), problem.empty() ? "ACCEPTED" : problem.c_str());
    EXPECT_NE(problem, "") << "mutant " << i << " (" << what << ") broke FluidSynth (" << how
                           << ") but passed the check";
  }
  std::printf("%llu mutants (seed %llu), %llu broke FluidSynth without the check\n",
              static_cast<unsigned long long>(mutants), static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(crashes));
}

}  // namespace
