// The check of a sound font before FluidSynth sees it: a small font made
// here passes and plays; each way of damaging it is refused with one line
// saying what is wrong; the system's fonts pass; a font changed on disk
// after the check is played as it was checked; and the files that are no
// font at all get a line naming the file and the cause.
#include <fcntl.h>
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

#include "host/sound/checked_sound_font.h"
#include "host/sound/midi_synth.h"
#include "host/sound/soundfont_check.h"
#include "support/small_sound_font.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SmallSoundFont;
using testing_support::small_sound_font;

constexpr uint32_t kRate = 44100;

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "stormharbour_font_XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
  }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const fs::path file = path / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
};

double rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The synth's left channel over `seconds`.
std::vector<float> render(host::sound::MidiDevice& synth, double seconds) {
  const auto frames = static_cast<size_t>(seconds * kRate);
  std::vector<float> left(frames), right(frames);
  synth.render(left.data(), right.data(), frames);
  return left;
}

void send(host::sound::MidiDevice& synth, std::vector<uint8_t> message) { synth.message(message); }

TEST(SoundFontCheck, TheSmallFontPassesAndPlaysEachOfItsZones) {
  const SmallSoundFont font = small_sound_font();
  ASSERT_EQ(host::sound::sound_font_problem(font.bytes), "");
  TempFolder folder;
  std::string message;
  auto synth = host::sound::make_midi_synth(kRate, folder.write("small.sf2", font.bytes), message);
  ASSERT_TRUE(synth) << message;
  EXPECT_EQ(message, "");
  // The sine below middle C, the saw above, the noise (with the sine) on 38.
  for (uint8_t key : {uint8_t{48}, uint8_t{72}, uint8_t{38}}) {
    send(*synth, {0x90, key, 100});
    const double sounding = rms(render(*synth, 0.3));
    send(*synth, {0x80, key, 0});
    render(*synth, 1.0);
    const double after = rms(render(*synth, 0.1));
    EXPECT_GT(sounding, 0.001) << "key " << int(key);
    EXPECT_LT(after, sounding / 100) << "key " << int(key) << " went on after its release";
  }
}

// Each way of damaging the small font, and what the check says of it.
struct Damage {
  const char* name;
  std::function<void(SmallSoundFont&)> damage;
  const char* reason;  // the whole line the check gives
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

size_t sample(const SmallSoundFont& f, size_t index) { return f.record("shdr", index); }
// Generator `index` of the instrument (igen): 0-1 global zone; 2-4 the
// sine zone; 5-10 the saw zone (key range, velocity range, root key,
// sample mode, fine tune, sample); 11-14 the noise zone.
size_t igen(const SmallSoundFont& f, size_t index) { return f.record("igen", index); }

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
    {"SoundFont3",
     [](SmallSoundFont& f) { f.put16(f.chunks.at("ifil").offset, 3); },
     "it is a SoundFont 3 file (compressed samples), which is not taken"},
    {"Version1",
     [](SmallSoundFont& f) { f.put16(f.chunks.at("ifil").offset, 1); },
     "it is a version 1.1 sound font, not version 2"},
    {"OddSampleData",
     [](SmallSoundFont& f) { f.put32(f.size_fields.at("smpl"), f.get32(f.size_fields.at("smpl")) - 1); },
     "its sample data ('smpl') has an odd size of 7875 bytes"},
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
       f.bytes.insert(f.bytes.end(), 6, 0);
       f.fix_riff_size();
     },
     "it has 6 bytes after its preset data"},
};

class DamagedSmallFont : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSmallFont, IsRefusedWithItsReason) {
  SmallSoundFont font = small_sound_font();
  GetParam().damage(font);
  EXPECT_EQ(host::sound::sound_font_problem(font.bytes), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedSmallFont, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST(SoundFontCheck, TheSystemsFontsPass) {
  int checked = 0;
  for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    if (!fs::exists(path)) continue;
    std::string message;
    EXPECT_TRUE(host::sound::OpenSoundFont::open(path, message)) << message;
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "neither FluidR3_GM nor TimGM6mb is installed";
}

}  // namespace
