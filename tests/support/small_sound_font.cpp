/*
 * Builds a complete SoundFont in memory and offers ways to read and patch it. The samples and zone
 * tables are made first, the zones are flattened into pdta records, and all of it is then wrapped
 * in nested RIFF chunks, whose positions are noted on the way. A test finds a field through those
 * positions or record() and changes it with put16 or put32. The positions are not recomputed after
 * a patch, so they hold only while the layout stays the same.
 */
#include "support/small_sound_font.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF stores numbers: 0x1234 is written as 34 12.
void add16(Bytes& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void add32(Bytes& out, uint32_t value) {
  add16(out, static_cast<uint16_t>(value));
  add16(out, static_cast<uint16_t>(value >> 16));
}
// Pads the name with zeros to the 20 bytes its record reserves. A name of 20 or more characters
// would be cut and have no closing zero.
void add_name(Bytes& out, const char* name) {
  char field[20] = {};
  std::strncpy(field, name, sizeof field);
  out.insert(out.end(), field, field + sizeof field);
}

struct Sample {
  const char* name;
  uint32_t start, end, loop_start, loop_end;
  uint8_t pitch;
  uint16_t link, type;
};

// Generator and modulator records: id and amount; source, destination,
// amount, amount source, transform.
struct G {
  uint16_t id, amount;
};
struct M {
  uint16_t source, destination;
  int16_t amount;
};
// Packs the low end into the low byte and the high end above it: range(36, 40) is 0x2824.
uint16_t range(int low, int high) { return static_cast<uint16_t>(low | high << 8); }

}  // namespace

SmallSoundFont small_sound_font() {
  // Positions in sample frames, each after the previous sample and its gap: the saw starts at
  // 2046, the noise at 3092, and the total is 3938.
  constexpr uint32_t sine = 0, saw = sine + SmallSoundFont::kSineFrames + SmallSoundFont::kGap;
  constexpr uint32_t noise = saw + SmallSoundFont::kSawFrames + SmallSoundFont::kGap;
  constexpr uint32_t frames = noise + SmallSoundFont::kNoiseFrames + SmallSoundFont::kGap;

  // A sine of 441 Hz (100 frames a period at 44,100 Hz), a saw an octave
  // up, and a noise burst; each followed by the 46 zero frames a sound
  // font keeps after a sample.
  std::vector<int16_t> pcm(frames, 0);
  const double pi = std::acos(-1.0);
  for (uint32_t i = 0; i < SmallSoundFont::kSineFrames; ++i)
    pcm[sine + i] = static_cast<int16_t>(12000 * std::sin(2 * pi * i / 100.0));
  // Climbs in steps of 400 from -10000 to 9600 and starts again every 50 frames.
  for (uint32_t i = 0; i < SmallSoundFont::kSawFrames; ++i) pcm[saw + i] = static_cast<int16_t>((i % 50) * 400 - 10000);
  uint32_t seed = 12345;
  for (uint32_t i = 0; i < SmallSoundFont::kNoiseFrames; ++i) {
    // The fixed seed gives the same noise on each run; the multiplication is meant to wrap at 32
    // bits.
    seed = seed * 1103515245 + 12345;
    const double decay = 1.0 - static_cast<double>(i) / SmallSoundFont::kNoiseFrames;
    // The subtraction is unsigned and wraps below zero; the cast to int brings back the range
    // -8000 to 7999 before the decay scales it.
    pcm[noise + i] = static_cast<int16_t>(static_cast<int>((seed >> 16) % 16000 - 8000) * decay);
  }
  // Loop points count from the start of all sample data, not of the sample. The sine loop is 900
  // frames, nine whole periods, and the saw loop 700 frames, fourteen, so both join smoothly. The
  // saw (type 4, left) and the noise (type 2, right) link to each other by index.
  const Sample samples[] = {
      {"Sine A4", sine, sine + SmallSoundFont::kSineFrames, sine + 1000, sine + 1900, 69, 0, 1},
      {"Saw A5", saw, saw + SmallSoundFont::kSawFrames, saw + 200, saw + 900, 81, 2, 4},
      {"Noise hit", noise, noise + SmallSoundFont::kNoiseFrames, noise + 100, noise + 700, 60, 1, 2},
  };

  // One instrument: a global zone (envelope, a mod wheel vibrato), the
  // sine below middle C, the saw above it, the noise on keys 36-40.
  const std::vector<std::vector<G>> instrument_zones = {
      {{34, static_cast<uint16_t>(-7972)}, {38, static_cast<uint16_t>(-2000)}},
      {{43, range(0, 59)}, {54, 1}, {53, 0}},
      {{43, range(60, 127)}, {44, range(1, 127)}, {58, 81}, {54, 1}, {52, 5}, {53, 1}},
      {{43, range(36, 40)}, {57, 1}, {54, 0}, {53, 2}},
  };
  // One list for each instrument zone, in the same order. Zones without modulators still need an
  // empty list, because hydra indexes both tables with the same z.
  const std::vector<std::vector<M>> instrument_mods = {{{0x0081, 6, 50}}, {}, {{0x0002, 8, 2400}}, {}};
  // One preset: a global zone (reverb, chorus, expression) and the
  // instrument over every key.
  const std::vector<std::vector<G>> preset_zones = {{{16, 200}, {15, 100}}, {{43, range(0, 127)}, {41, 0}}};
  const std::vector<std::vector<M>> preset_mods = {{{0x058B, 48, 960}}, {}};

  // Flattens zones into bag, modulator and generator records. A bag holds the indexes of its
  // zone's first generator and first modulator, so a zone ends where the next bag begins. The
  // instrument's generator indexes come out as 0, 2, 5 and 11. Returns the number of zones,
  // without the closing bag.
  auto hydra = [](const std::vector<std::vector<G>>& zones, const std::vector<std::vector<M>>& zone_mods, Bytes& bag,
                  Bytes& mod, Bytes& gen) {
    uint16_t gens = 0, mods = 0;
    for (size_t z = 0; z < zones.size(); ++z) {
      add16(bag, gens);
      add16(bag, mods);
      // Written in the order given, which matters to the format: a key range (43) comes first, a
      // velocity range (44) after it, and the sample (53) or instrument (41) last.
      for (const G& g : zones[z]) {
        add16(gen, g.id);
        add16(gen, g.amount);
        ++gens;
      }
      for (const M& m : zone_mods[z]) {
        add16(mod, m.source);
        add16(mod, m.destination);
        add16(mod, static_cast<uint16_t>(m.amount));
        // The amount source and the transform are zero in all modulators here.
        add16(mod, 0);
        add16(mod, 0);
        ++mods;
      }
    }
    // The closing bag gives the last zone its end: 15 generators and 2 modulators for the
    // instrument. Blank closing records of 4 and 10 bytes follow in the other two lists.
    add16(bag, gens);
    add16(bag, mods);
    add32(gen, 0);
    mod.insert(mod.end(), 10, 0);
    return static_cast<uint16_t>(zones.size());
  };
  Bytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
  const uint16_t preset_bags = hydra(preset_zones, preset_mods, pbag, pmod, pgen);
  const uint16_t instrument_bags = hydra(instrument_zones, instrument_mods, ibag, imod, igen);
  // A preset record is 38 bytes: the name's 20, three 16-bit values, of which the third is its
  // first bag, and 12 more.
  add_name(phdr, "Test preset");
  add16(phdr, 0);  // program
  add16(phdr, 0);  // bank
  add16(phdr, 0);
  phdr.insert(phdr.end(), 12, 0);
  add_name(phdr, "EOP");
  add16(phdr, 0);
  add16(phdr, 0);
  // The closing record points just past the last bag in use, which tells a reader that the preset
  // has two zones.
  add16(phdr, preset_bags);
  phdr.insert(phdr.end(), 12, 0);
  add_name(inst, "Test organ");
  add16(inst, 0);
  add_name(inst, "EOI");
  add16(inst, instrument_bags);
  for (const Sample& s : samples) {
    add_name(shdr, s.name);
    // With the name, these five values and the six bytes after them, a sample header comes to 46
    // bytes.
    for (uint32_t v : {s.start, s.end, s.loop_start, s.loop_end, 44100u}) add32(shdr, v);
    shdr.push_back(s.pitch);
    shdr.push_back(0);
    add16(shdr, s.link);
    add16(shdr, s.type);
  }
  add_name(shdr, "EOS");
  shdr.insert(shdr.end(), 26, 0);

  SmallSoundFont font;
  Bytes& out = font.bytes;
  // Chunks are written with their sizes left open and closed when done.
  std::vector<std::pair<std::string, size_t>> open;
  // Writes a zero size for end() to fill in. The key is separate from the id because three chunks
  // are all called LIST. The recorded contents start after the form type.
  auto begin = [&](const std::string& id, const char* form, const std::string& key) {
    out.insert(out.end(), id.begin(), id.end());
    font.size_fields[key] = out.size();
    add32(out, 0);
    if (form) out.insert(out.end(), form, form + 4);
    open.emplace_back(key, out.size());
  };
  // Closes the innermost open chunk. The size field counts everything after itself, form type
  // included, while the recorded place leaves the form type out: INFO has 52 bytes of contents and
  // a size field of 56.
  auto end = [&] {
    const auto [key, start] = open.back();
    open.pop_back();
    const size_t field = font.size_fields[key];
    font.chunks[key] = {start, out.size() - start};
    font.put32(field, static_cast<uint32_t>(out.size() - field - 4));
  };
  // No pad byte is added, so a body must have an even length to keep the next chunk on an even
  // offset.
  auto chunk = [&](const std::string& id, const Bytes& body) {
    begin(id, nullptr, id);
    out.insert(out.end(), body.begin(), body.end());
    end();
  };
  begin("RIFF", "sfbk", "RIFF");
  begin("LIST", "INFO", "INFO");
  chunk("ifil", {2, 0, 1, 0});
  chunk("isng", Bytes{'E', 'M', 'U', '8', '0', '0', '0', 0});
  const char title[] = "Small test font";
  // sizeof counts the closing zero, which makes the title 16 bytes.
  chunk("INAM", Bytes(title, title + sizeof title));
  end();
  begin("LIST", "sdta", "sdta");
  Bytes data;
  for (int16_t v : pcm) add16(data, static_cast<uint16_t>(v));
  chunk("smpl", data);
  end();
  begin("LIST", "pdta", "pdta");
  chunk("phdr", phdr);
  chunk("pbag", pbag);
  chunk("pmod", pmod);
  chunk("pgen", pgen);
  chunk("inst", inst);
  chunk("ibag", ibag);
  chunk("imod", imod);
  chunk("igen", igen);
  chunk("shdr", shdr);
  end();
  end();
  return font;
}

void SmallSoundFont::put16(size_t at, uint16_t value) {
  // Throws std::out_of_range if the second byte is past the end, before either byte is written.
  bytes.at(at + 1);
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
void SmallSoundFont::put32(size_t at, uint32_t value) {
  put16(at, static_cast<uint16_t>(value));
  put16(at + 2, static_cast<uint16_t>(value >> 16));
}
uint16_t SmallSoundFont::get16(size_t at) const { return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8); }
uint32_t SmallSoundFont::get32(size_t at) const { return get16(at) | static_cast<uint32_t>(get16(at + 2)) << 16; }

// Closing records count too: "phdr" has index 0 for the preset and 1 for its end, 38 bytes further
// on. An index past the chunk or an unknown chunk name throws std::out_of_range.
size_t SmallSoundFont::record(const std::string& chunk, size_t index) const {
  static const std::map<std::string, size_t> sizes = {{"phdr", 38}, {"pbag", 4}, {"pmod", 10},
                                                      {"pgen", 4},  {"inst", 22}, {"ibag", 4},
                                                      {"imod", 10}, {"igen", 4},  {"shdr", 46}};
  const Place place = chunks.at(chunk);
  const size_t at = place.offset + index * sizes.at(chunk);
  if (at >= place.offset + place.size) throw std::out_of_range(chunk + " has no record " + std::to_string(index));
  return at;
}

// For use after bytes are added or cut. Offset 4 is the outer size field; inner sizes and the two
// maps are left alone.
void SmallSoundFont::fix_riff_size() { put32(4, static_cast<uint32_t>(bytes.size() - 8)); }

}  // namespace testing_support
