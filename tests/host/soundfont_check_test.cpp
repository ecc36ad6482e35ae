// The check of a sound font before FluidSynth sees it: a small font made
// here passes and plays; each way of damaging it is refused with one line
// saying what is wrong; the system's fonts pass, and fail once damaged as
// FluidSynth could not bear; a font changed on disk after the check loads
// as it was checked; and the files that are no font at all get a line
// naming the file and the cause.
#include <fcntl.h>
#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/sound/native/checked_sound_font.h"
#include "host/sound/native/midi_synth.h"
#include "host/sound/native/soundfont_check.h"
#include "support/small_sound_font.h"
#include "support/sound_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SmallSoundFont;
using testing_support::small_sound_font;

// Used both as the synth's rate and to turn seconds into frames, so 0.1 s is 4410 frames.
constexpr uint32_t kRate = 44100;

// Owns a folder on disk from construction to destruction. Tests hold it as a local, so the folder
// is also removed when an ASSERT or a skip returns early.
struct TempFolder {
  fs::path path;
  TempFolder() {
    // mkdtemp writes the name it chose over the six X's, so the pattern has to be a string that
    // can be changed, not a literal.
    std::string pattern = (fs::temp_directory_path() / "stormharbour_font_XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    // Owner rights are put back first, because a test may have changed the folder's mode. Errors
    // go into `ignored`, since a destructor must not throw.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
  }
  // Gives back the full path, ready to be passed as a font's name. A file of the same name is
  // replaced.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const fs::path file = path / name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // bytes can be read through the path as soon as it is returned.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
};

// The root of the mean square, as a measure of loudness that does not depend on the length: {0.5,
// -0.5} gives 0.5. No samples give 0 instead of a division by zero.
double rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The synth's left channel over `seconds`.
std::vector<float> render(host::sound::MidiDevice& synth, double seconds) {
  // A fraction of a frame is dropped; 1.0 s gives 44100 frames.
  const auto frames = static_cast<size_t>(seconds * kRate);
  std::vector<float> left(frames), right(frames);
  // Rendering moves the synth on by this many frames, so a caller may also use it just to let time
  // pass and ignore the samples.
  synth.render(left.data(), right.data(), frames);
  return left;
}

// Takes the vector by value so that a test can write the message's bytes as a braced list.
void send(host::sound::MidiDevice& synth, std::vector<uint8_t> message) { synth.message(message); }

TEST(SoundFontCheck, TheSmallFontPassesAndPlaysEachOfItsZones) {
  const SmallSoundFont font = small_sound_font();
  // The undamaged font has to pass first: the table of damages below relies on its one change
  // being the cause of the refusal.
  ASSERT_EQ(host::sound::sound_font_problem(font.bytes), "");
  TempFolder folder;
  std::string message;
  auto synth = host::sound::make_midi_synth(kRate, folder.write("small.sf2", font.bytes), message);
  ASSERT_TRUE(synth) << message;
  EXPECT_EQ(message, "");
  // The sine below middle C, the saw above, the noise (with the sine) on 38.
  for (uint8_t key : {uint8_t{48}, uint8_t{72}, uint8_t{38}}) {
    // A note-on on channel 0 with velocity 100; the 0x80 message below is the matching note-off.
    send(*synth, {0x90, key, 100});
    const double sounding = rms(render(*synth, 0.3));
    send(*synth, {0x80, key, 0});
    // One second is played and thrown away, so that the release has died down before the level is
    // measured again.
    render(*synth, 1.0);
    const double after = rms(render(*synth, 0.1));
    EXPECT_GT(sounding, 0.001) << "key " << int(key);
    // Measured against the same key's own level, as the zones need not be equally loud. A
    // hundredth is 40 dB down.
    EXPECT_LT(after, sounding / 100) << "key " << int(key) << " went on after its release";
  }
}

// Each way of damaging the small font, and what the check says of it.
struct Damage {
  // Also the last part of the test's name, so it must be unique in the table and hold nothing but
  // letters, digits and underscores.
  const char* name;
  // Changes the font in place. The offsets it looks up are those of the font as it was made.
  std::function<void(SmallSoundFont&)> damage;
  const char* reason;  // the whole line the check gives
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Damage.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

// The byte offset of a sample's header, from which the cases below count: start at +20, end at
// +24, loop end at +32, rate at +36, root key at +40, pitch correction at +41, link at +42, type
// at +44. Samples 0, 1 and 2 are 'Sine A4', 'Saw A5' and 'Noise hit'.
size_t sample(const SmallSoundFont& f, size_t index) { return f.record("shdr", index); }
// Generator `index` of the instrument (igen): 0-1 global zone; 2-4 the
// sine zone; 5-10 the saw zone (key range, velocity range, root key,
// sample mode, fine tune, sample); 11-14 the noise zone.
size_t igen(const SmallSoundFont& f, size_t index) { return f.record("igen", index); }

// The whole line is compared, so a case must trip its own rule before any other, and its numbers
// follow from the small font's layout. The file is 8526 bytes long, and its INFO list's contents
// start at byte 20, so a size of 100000 runs 20 + 100000 - 8526 = 91494 bytes too far. Records are
// counted from 0 but zones in the messages from 1: generator 5 belongs to zone 3. A range holds
// its low end in the low byte, so 60 | 200 << 8 reads as 60-200. A change to the small font's
// layout means new numbers here.
const Damage kDamages[] = {
    {"Empty", [](SmallSoundFont& f) { f.bytes.clear(); }, "it is empty"},
    {"Truncated",
     [](SmallSoundFont& f) { f.bytes.resize(f.bytes.size() / 2); },
     "its RIFF header gives 8526 bytes, but the file has 4263"},
    {"NotRiff", [](SmallSoundFont& f) { f.bytes[3] = 'X'; }, "it is not a RIFF file (it begins with 'RIFX')"},
    {"AWaveFile",
     [](SmallSoundFont& f) { std::copy_n("WAVE", 4, f.bytes.begin() + 8); },
     "it is a RIFF 'WAVE' file, not a sound font ('sfbk')"},
    {"InformationListTooLong",
     [](SmallSoundFont& f) { f.put32(f.size_fields.at("INFO"), 100000); },
     "its 'INFO' list runs 91494 bytes past the end of the file"},
    {"UnknownInformationChunk",
     [](SmallSoundFont& f) { std::copy_n("XXXX", 4, f.bytes.begin() + f.size_fields.at("isng") - 4); },
     "its information list has a chunk 'XXXX', which a sound font has not"},
    {"NoVersion",
     [](SmallSoundFont& f) { std::copy_n("ISFT", 4, f.bytes.begin() + f.size_fields.at("ifil") - 4); },
     "it does not say its version (no 'ifil' chunk)"},
    {"SoundFont3",
     [](SmallSoundFont& f) { f.put16(f.chunks.at("ifil").offset, 3); },
     "it is a SoundFont 3 file (compressed samples), which is not taken"},
    {"Version1",
     [](SmallSoundFont& f) { f.put16(f.chunks.at("ifil").offset, 1); },
     "it is a version 1.1 sound font, not version 2"},
    {"OddSampleData",
     [](SmallSoundFont& f) { f.put32(f.size_fields.at("smpl"), f.get32(f.size_fields.at("smpl")) - 1); },
     "its sample data ('smpl') has an odd size of 7875 bytes"},
    {"ChunksOutOfOrder",
     [](SmallSoundFont& f) { std::copy_n("pgen", 4, f.bytes.begin() + f.size_fields.at("pmod") - 4); },
     "its preset data has 'pgen' where the 'pmod' chunk should be"},
    {"PresetBagsCut",
     [](SmallSoundFont& f) { f.put32(f.size_fields.at("pbag"), 10); },
     "its 'pbag' chunk is 10 bytes long, not a whole number of 4-byte records"},
    {"PresetBagsBackwards",
     [](SmallSoundFont& f) { f.put16(f.record("pbag", 1), 5); },
     "preset bag 2 starts at generator 4, before bag 1's 5"},
    {"PresetsEndEarly",
     [](SmallSoundFont& f) { f.put16(f.record("phdr", 1) + 24, 1); },
     "the presets end at bag 1, but there are 2 preset bags"},
    {"InstrumentOutOfRange",
     [](SmallSoundFont& f) { f.put16(f.record("pgen", 3) + 2, 5); },
     "preset 'Test preset' zone 2 plays instrument 5, but there are 1"},
    {"SecondZoneWithoutInstrument",
     [](SmallSoundFont& f) { f.put16(f.record("pgen", 3), 48); },
     "preset 'Test preset' zone 2 has no instrument, and only the first zone may be without one"},
    {"SecondZoneWithoutSample",
     [](SmallSoundFont& f) { f.put16(igen(f, 10), 52); },
     "instrument 'Test organ' zone 3 has no sample, and only the first zone may be without one"},
    {"SampleOutOfRange",
     [](SmallSoundFont& f) { f.put16(igen(f, 4) + 2, 3); },
     "instrument 'Test organ' zone 2 plays sample 3, but there are 3"},
    {"KeyRangePast127",
     [](SmallSoundFont& f) { f.put16(igen(f, 5) + 2, 60 | 200 << 8); },
     "instrument 'Test organ' zone 3 has a key range of 60-200, not within 0-127"},
    {"VelocityRangeBackwards",
     [](SmallSoundFont& f) { f.put16(igen(f, 6) + 2, 90 | 10 << 8); },
     "instrument 'Test organ' zone 3 has a velocity range of 90-10, not within 0-127"},
    {"RootKeyPast127",
     [](SmallSoundFont& f) { f.put16(igen(f, 7) + 2, 300); },
     "instrument 'Test organ' zone 3 sets its root key to 300, not within 0-127"},
    {"SampleRootKeyPast127",
     [](SmallSoundFont& f) { f.bytes[sample(f, 0) + 40] = 255; },
     "instrument 'Test organ' zone 2 plays sample 'Sine A4' at its root key of 255, not within 0-127"},
    {"SampleModeFive",
     [](SmallSoundFont& f) { f.put16(igen(f, 3) + 2, 5); },
     "instrument 'Test organ' zone 2 has a sample mode of 5, not 0-3"},
    {"ModulatorFeedingAModulator",
     [](SmallSoundFont& f) { f.put16(f.record("imod", 1) + 2, 0x8000); },
     "instrument 'Test organ' zone 3 has a modulator feeding another modulator, which FluidSynth cannot follow"},
    {"ModulatorForNoGenerator",
     [](SmallSoundFont& f) { f.put16(f.record("pmod", 0) + 2, 99); },
     "preset 'Test preset' zone 1 has a modulator for generator 99, which does not exist"},
    {"ModulatedKeyNumber",
     [](SmallSoundFont& f) { f.put16(f.record("imod", 0) + 2, 46); },
     "instrument 'Test organ' zone 1 has a modulator for its key number, which is not to be modulated"},
    {"SamplePastTheData",
     [](SmallSoundFont& f) { f.put32(sample(f, 2) + 24, 912345); },
     "sample 'Noise hit' ends at 912345, past the sample data's 3938 frames"},
    {"SampleOfOneFrame",
     [](SmallSoundFont& f) { f.put32(sample(f, 1) + 24, f.get32(sample(f, 1) + 20) + 1); },
     "sample 'Saw A5' starts at 2046 and ends at 2047: it needs two frames at least"},
    {"LoopPastTheData",
     [](SmallSoundFont& f) { f.put32(sample(f, 2) + 32, 5000); },
     "sample 'Noise hit' loops from 3192 to 5000, past the sample data's 3938 frames"},
    {"LoopOutsideALoopedSample",
     [](SmallSoundFont& f) { f.put32(sample(f, 0) + 32, 2010); },
     "instrument 'Test organ' zone 2 loops sample 'Sine A4' from 1000 to 2010, not within its frames 0-2000"},
    {"SampleRateZero",
     [](SmallSoundFont& f) { f.put32(sample(f, 1) + 36, 0); },
     "sample 'Saw A5' has a sample rate of 0"},
    {"PitchCorrection",
     [](SmallSoundFont& f) { f.bytes[sample(f, 2) + 41] = 0x80; },
     "sample 'Noise hit' has a pitch correction of -128 cents, not within -99 to 99"},
    {"CompressedSample",
     [](SmallSoundFont& f) { f.put16(sample(f, 0) + 44, 0x11); },
     "sample 'Sine A4' is compressed, which only a SoundFont 3 file may be"},
    {"RomSample",
     [](SmallSoundFont& f) { f.put16(sample(f, 0) + 44, 0x8001); },
     "sample 'Sine A4' lies in a synthesizer's ROM, which no file holds"},
    {"SampleTypeThree",
     [](SmallSoundFont& f) { f.put16(sample(f, 0) + 44, 3); },
     "sample 'Sine A4' has type 3, not mono (1), right (2), left (4) or linked (8)"},
    {"LinkPastTheSamples",
     [](SmallSoundFont& f) { f.put16(sample(f, 1) + 42, 7); },
     "sample 'Saw A5' is linked to sample 7, but there are 3"},
    {"BytesAfterThePresetData",
     [](SmallSoundFont& f) {
       // Six bytes more make the file 8532 bytes long, while its RIFF header still gives 8526.
       f.bytes.insert(f.bytes.end(), 6, 0);
       // With the header brought into line with the new length, the extra bytes themselves are
       // what is left to complain of, not a wrong RIFF size.
       f.fix_riff_size();
     },
     "it has 6 bytes after its preset data"},
};

class DamagedSmallFont : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSmallFont, IsRefusedWithItsReason) {
  // Made anew for each row, so no damage carries over to the next.
  SmallSoundFont font = small_sound_font();
  GetParam().damage(font);
  EXPECT_EQ(host::sound::sound_font_problem(font.bytes), GetParam().reason);
}

// Names the tests after the rows, as in Table/DamagedSmallFont.IsRefusedWithItsReason/Truncated,
// so that one can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Table, DamagedSmallFont, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST(SoundFontCheck, TheSystemsFontsPass) {
  int checked = 0;
  for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    // A font that is not installed is passed over; the test is skipped only when neither is there.
    if (!fs::exists(path)) continue;
    std::string message;
    EXPECT_TRUE(host::sound::OpenSoundFont::open(path, message)) << message;
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "neither FluidR3_GM nor TimGM6mb is installed";
}

// Single bytes changed in the preset data (the last 200 KB) of Debian's
// TimGM6mb, as they broke FluidSynth 2.3.1 unchecked: a root key raised to
// 32575 makes the note-on read the channel's tuning 254 KB past its end
// (fluid_voice_update_param <- fluid_synth_start_voice <- noteon, as
// Valgrind shows); a modulator's destination with its top bit set makes it
// add to a "generator" 1 MB past the voice.
TEST(SoundFontCheck, TimGM6mbWithBytesChangedInItsPresetDataIsRefused) {
  const std::string path = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  // The changes below lie at fixed offsets, so the file's size is used to recognise the one font
  // they fit. The test for existence comes first because file_size throws on a missing file.
  if (!fs::exists(path) || fs::file_size(path) != 5969788) GTEST_SKIP() << "not the TimGM6mb of timgm6mb-soundfont 1.3";
  const std::vector<uint8_t> original = testing_support::read_file(path);
  // Shows that a refusal below comes from the changed byte and not from the font as installed.
  ASSERT_EQ(host::sound::sound_font_problem(original), "");
  struct Change {
    // Counted in bytes from the start of the file.
    size_t at;
    uint8_t value;
    const char* reason;
  };
  // Both offsets are a record's start plus 3. The 16-bit value in question lies at +2 in either
  // kind of record, low byte first, so +3 is its high byte: 0x7F over the old 0x3F gives 0x7F3F,
  // which is 32575.
  const Change changes[] = {
      // The root key of Piano 1's first zone: 63 becomes 0x7F3F.
      {5935898 + 3, 0x7F, "instrument 'Piano 1' zone 1 sets its root key to 32575, not within 0-127"},
      // The destination of Flute TB's first modulator: 8 becomes 0x8008.
      {5784326 + 3, 0x80, "instrument 'Flute TB' zone 1 has a modulator feeding another modulator, which FluidSynth "
                          "cannot follow"},
  };
  for (const Change& change : changes) {
    // A fresh copy each time, so the second change is judged without the first.
    std::vector<uint8_t> bytes = original;
    bytes[change.at] = change.value;
    EXPECT_EQ(host::sound::sound_font_problem(bytes), change.reason);
  }
}

// A font changed in place after the check: FluidSynth, which opens the
// font once to read its presets and again for each program's samples,
// gets every header as it was checked.
TEST(SoundFontFiles, AFontChangedOnDiskAfterTheCheckLoadsAsChecked) {
  SmallSoundFont font = small_sound_font();
  TempFolder folder;
  const std::string path = folder.write("small.sf2", font.bytes);
  std::string message;
  // The check happens here, while the file is still whole; what follows uses `checked` and does
  // not check again.
  const auto checked = host::sound::OpenSoundFont::open(path, message);
  ASSERT_TRUE(checked) << message;
  // Every byte but the sample data turned to 0xFF.
  const auto smpl = font.chunks.at("smpl");
  // This takes in the RIFF header, the information list and the sample chunk's own header. The
  // file's length and the sample data stay as they were, so a note can still sound if the headers
  // come from the check.
  std::fill(font.bytes.begin(), font.bytes.begin() + static_cast<ptrdiff_t>(smpl.offset), 0xFF);
  std::fill(font.bytes.begin() + static_cast<ptrdiff_t>(smpl.offset + smpl.size), font.bytes.end(), 0xFF);
  {
    // Opening for both reading and writing overwrites the existing file without first cutting it
    // to nothing. The block closes the stream, so the new bytes are in the file before FluidSynth
    // loads the font.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.write(reinterpret_cast<const char*>(font.bytes.data()), static_cast<std::streamsize>(font.bytes.size()));
  }
  fluid_settings_t* settings = new_fluid_settings();
  // With this on, samples are read when a program is selected instead of at loading, which brings
  // about the second opening of the font.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  // The loader must be in place before the load, and the font is then asked for by the name
  // returned here, not by its path.
  const std::string name = checked->add_loader(synth, settings);
  // The last argument has the channels take their presets from the new font, so channel 0 can play
  // without a program change.
  EXPECT_NE(fluid_synth_sfload(synth, name.c_str(), 1), FLUID_FAILED);
  fluid_synth_noteon(synth, 0, 60, 100);
  std::vector<float> left(kRate / 4), right(kRate / 4);
  // A quarter of a second, 11025 frames. The pairs 0, 1 are offset and step: left and right go to
  // separate buffers without interleaving.
  fluid_synth_write_float(synth, static_cast<int>(left.size()), left.data(), 0, 1, right.data(), 0, 1);
  // A load that succeeds is not enough: sound shows that the sample headers and the sample data
  // still fit together.
  EXPECT_GT(rms(left), 0.001);
  // The synth goes before the settings it was made with.
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}

// The message for each file given as --soundfont that is no usable font.
struct FontFile {
  // Becomes part of the test's name, with the same limits as in the table above.
  const char* name;
  // Makes the file in `folder`; its name.
  std::function<std::string(const TempFolder& folder)> make;
  // The message, with @ for the name.
  const char* message;
  bool as_other_user = false;  // a user other than root, whom permissions bind
};

void PrintTo(const FontFile& f, std::ostream* out) { *out << f.name; }

// The message make_midi_synth gives for `path`; the synth itself is dropped. Root is not bound by
// file permissions, so when the tests run as root and the case depends on them, the call is made
// in a child process that has given up root, and the message comes back through a pipe.
std::string message_for(const std::string& path, bool as_other_user) {
  std::string message;
  // A user who is not root is already bound by permissions and needs no child.
  if (!as_other_user || geteuid() != 0) {
    host::sound::make_midi_synth(kRate, path, message);
    return message;
  }
  int pipe_ends[2];
  // This text matches no expected message, so the test fails and shows the cause.
  if (pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    // The group goes first: once the user is no longer root, the process may not change its group.
    // If either call fails, the child leaves without a message, and the comparison fails on the
    // empty string.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
    host::sound::make_midi_synth(kRate, path, message);
    const ssize_t written = write(pipe_ends[1], message.data(), message.size());
    // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
    // otherwise be run and flushed twice.
    _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
  }
  // The parent must give up its own writing end, or the read below would never see the end of the
  // pipe and would wait for ever.
  close(pipe_ends[1]);
  char buffer[1024];
  // A read may return part of the message, so pieces are appended until 0 (the child has closed
  // its end) or an error.
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) message.append(buffer, buffer + got);
  close(pipe_ends[0]);
  int status = 0;
  // Collects the child so that it does not stay behind as a zombie. Its status is not looked at: a
  // failure already shows in the message.
  waitpid(child, &status, 0);
  return message;
}

// The cases run from a path that leads nowhere, through things that are not regular files and
// files that may not be read, to a readable file with bad contents. The expected message is
// compared whole, with the path in place of @.
const FontFile kFontFiles[] = {
    {"Missing", [](const TempFolder& f) { return (f.path / "missing.sf2").string(); },
     "sound font '@' not found: no General MIDI synth"},
    {"Folder",
     [](const TempFolder& f) {
       fs::create_directory(f.path / "fonts");
       return (f.path / "fonts").string();
     },
     "sound font '@' is a folder: no General MIDI synth"},
    // Opened, it would wait for a writer that never comes.
    {"Fifo",
     [](const TempFolder& f) {
       const std::string path = (f.path / "pipe.sf2").string();
       mkfifo(path.c_str(), 0600);
       return path;
     },
     "sound font '@' is not a regular file: no General MIDI synth"},
    {"Device", [](const TempFolder&) { return std::string("/dev/null"); },
     "sound font '@' is not a regular file: no General MIDI synth"},
    {"Unreadable",
     [](const TempFolder& f) {
       const std::string path = f.write("locked.sf2", small_sound_font().bytes);
       // No one but root can open the file now.
       chmod(path.c_str(), 0);
       // mkdtemp makes the folder for its owner alone. It is opened to others here so that the
       // refusal comes from the file and not from the folder around it.
       chmod(f.path.c_str(), 0755);
       return path;
     },
     "cannot read sound font '@': Permission denied: no General MIDI synth", true},
    {"InAFolderThatCannotBeEntered",
     [](const TempFolder& f) {
       fs::create_directory(f.path / "closed");
       chmod(f.path.c_str(), 0755);
       // The font inside is never made. Without the right to enter the folder its absence cannot
       // be seen, so the answer is "Permission denied" and not "not found".
       chmod((f.path / "closed").c_str(), 0);
       return (f.path / "closed" / "font.sf2").string();
     },
     "cannot read sound font '@': Permission denied: no General MIDI synth", true},
    {"Damaged",
     [](const TempFolder& f) {
       SmallSoundFont font = small_sound_font();
       // The same damage as SamplePastTheData above; here the check's reason must appear inside
       // the program's full message.
       font.put32(font.record("shdr", 2) + 24, 912345);
       return f.write("damaged.sf2", font.bytes);
     },
     "'@' is not a usable SoundFont 2 file: sample 'Noise hit' ends at 912345, past the sample data's 3938 frames: "
     "no General MIDI synth"},
};

class FontFiles : public testing::TestWithParam<FontFile> {};

TEST_P(FontFiles, SayWhatTheFileIsAndWhy) {
  TempFolder folder;
  const std::string path = GetParam().make(folder);
  std::string expected = GetParam().message;
  // The path is known only now, as the folder's name differs from run to run.
  expected.replace(expected.find('@'), 1, path);
  // A call that waits is a failure too.
  alarm(20);
  EXPECT_EQ(message_for(path, GetParam().as_other_user), expected);
  // Without this the pending alarm would end the whole test program during some later test.
  alarm(0);
}

INSTANTIATE_TEST_SUITE_P(Table, FontFiles, testing::ValuesIn(kFontFiles),
                         [](const testing::TestParamInfo<FontFile>& param) { return std::string(param.param.name); });

// With no descriptor left to open the font with.
TEST(SoundFontFiles, NoFreeDescriptorIsSaid) {
  TempFolder folder;
  // Written before the limit is lowered, as this too needs a descriptor.
  const std::string path = folder.write("small.sf2", small_sound_font().bytes);
  // open gives the lowest free number, so opening and closing something tells which number the
  // next open would get.
  const int lowest_free = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lowest_free, 0);
  close(lowest_free);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  // The limit is one more than the highest number allowed. With 0, 1 and 2 in use, the lowest free
  // is 3, and a limit of 3 leaves no number for a new file. Descriptors already open go on
  // working. The hard limit is left alone, so the old value can be restored without special
  // rights.
  tight.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::string message;
  auto synth = host::sound::make_midi_synth(kRate, path, message);
  // Restored before the checks, so that reporting a failure and the tests that follow can open
  // files again. Nothing between the two setrlimit calls may return early.
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_FALSE(synth);
  EXPECT_EQ(message, "cannot read sound font '" + path + "': Too many open files: no General MIDI synth");
}

}  // namespace
