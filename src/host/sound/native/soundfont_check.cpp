/*
 * Walks a SoundFont 2 file once from front to back and either returns the bytes it read or stops
 * at the first thing it refuses. Checker::run() tests the RIFF header, then info_list(),
 * sample_list() and preset_list() take their turns, each given the offset where its list begins
 * and returning the offset just past it. Reads go through keep(), which also collects the bytes
 * for the result. Refusals and failed reads travel as exceptions that check_sound_font() catches.
 * Indices are checked before a later step follows them, so the steps must stay in order.
 */
#include "host/sound/native/soundfont_check.h"

#include <array>
#include <cstring>

namespace host::sound {

namespace {

// The parts the check keeps (everything but the sample data) stay small in
// any real font: FluidR3_GM's are 200 KB.
constexpr uint64_t kMaxKeptBytes = 64ull << 20;

// Generators (SoundFont 2.04, section 8.1.2) that the check looks at.
enum Generator : uint16_t {
  kInstrument = 41,
  kKeyRange = 43,
  kVelocityRange = 44,
  kKeyNumber = 46,
  kVelocity = 47,
  kSampleId = 53,
  kSampleModes = 54,
  kOverridingRootKey = 58,
  kLastGenerator = 58,
};

// This flag and the next are tested as bits before the type is compared with the plain values:
// type 0x8001, a mono sample in ROM, gets the ROM message rather than the general one about types.
constexpr uint16_t kRomSample = 0x8000;
constexpr uint16_t kCompressedSample = 0x10;
constexpr uint16_t kMonoSample = 1, kRightSample = 2, kLeftSample = 4, kLinkedSample = 8;
// With this bit set, a modulator's destination numbers another modulator instead of a generator.
constexpr uint16_t kLinkedModulator = 0x8000;

struct Refusal {
  std::string why;
};

// Never returns, so the code after a refuse() may rely on the refused condition being false.
[[noreturn]] void refuse(std::string why) { throw Refusal{std::move(why)}; }

// A failed read, as opposed to a file found wanting.
struct ReadFailure {};

std::string fourcc(const uint8_t* p) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(p[i]);
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return "'" + text + "'";
}

bool is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Built byte by byte from little-endian data, so the host's byte order and the alignment of `p` do
// not matter: 0x34 0x12 gives 0x1234.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int16_t s16(const uint8_t* p) { return static_cast<int16_t>(u16(p)); }
uint32_t u32(const uint8_t* p) { return static_cast<uint32_t>(u16(p)) | static_cast<uint32_t>(u16(p + 2)) << 16; }

// A name of 20 bytes as a message shows it.
std::string name_of(const uint8_t* p) {
  std::string text;
  for (int i = 0; i < 20 && p[i] != 0; ++i) {
    const char c = static_cast<char>(p[i]);
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return "'" + text + "'";
}

// For values that cannot be negative: -1 would print as 18446744073709551615, so messages with
// signed values call std::to_string directly.
std::string n(uint64_t value) { return std::to_string(value); }

// The indices of a zone's first generator and first modulator; the next bag's pair is where the
// zone ends.
struct Bag {
  uint16_t generator, modulator;
};
// `amount` holds raw bits: depending on the id, check_generators() reads them as an index, a
// signed number or two separate bytes.
struct Gen {
  uint16_t id, amount;
};
struct Mod {
  uint16_t source, destination;
  int16_t amount;
  uint16_t amount_source, transform;
};
struct Header {  // a preset's or an instrument's
  std::string name;
  // The owner's zones run from this bag up to the next header's bag, so even the last real owner
  // needs the terminal header after it.
  uint16_t bag;
};
// `start`, `end` and the loop points count frames from the beginning of the 'smpl' data, not
// bytes, and `end` is one past the last frame.
struct Sample {
  std::string name;
  uint32_t start, end, loop_start, loop_end, rate;
  uint8_t pitch;
  int8_t correction;
  uint16_t link, type;
};

// One zone's generators as FluidSynth takes them: in order up to the
// instrument (preset zones) or sample (instrument zones) that ends the
// zone; what follows that is dropped. A zone without one is global.
struct Zone {
  std::string label;  // "preset 'Piano' zone 2"
  // Half-open ranges: the entry at end_gen or end_mod belongs to a later zone or is the terminal
  // record.
  size_t first_gen, end_gen;
  size_t first_mod, end_mod;
  std::optional<size_t> link;  // the generator that names the instrument or sample
};

// One Checker serves one check: run() moves font_ out, and kept_ and samples_ only grow. It holds
// the reader by reference, so the reader must outlive it.
class Checker {
 public:
  Checker(uint64_t size, const SoundFontReader& read) : read_(read) { font_.size = size; }

  CheckedSoundFont run() {
    const uint64_t size = font_.size;
    if (size == 0) refuse("it is empty");
    if (size < 12) refuse("it is " + n(size) + " bytes long, too short for a RIFF header");
    const std::vector<uint8_t> riff = keep(0, 12);
    if (!is(riff.data(), "RIFF")) refuse("it is not a RIFF file (it begins with " + fourcc(riff.data()) + ")");
    if (!is(riff.data() + 8, "sfbk"))
      refuse("it is a RIFF " + fourcc(riff.data() + 8) + " file, not a sound font ('sfbk')");
    // The 64-bit 8 keeps the sum from wrapping at a length near 4 GB. The match also limits `size`
    // to about 4 GB, so the 64-bit offsets added up later cannot overflow.
    if (u32(riff.data() + 4) + uint64_t{8} != size)
      refuse("its RIFF header gives " + n(u32(riff.data() + 4) + uint64_t{8}) + " bytes, but the file has " +
             n(size));

    uint64_t at = 12;
    at = info_list(at);
    at = sample_list(at);
    at = preset_list(at);
    if (at != size) refuse("it has " + n(size - at) + " bytes after its preset data");
    return std::move(font_);
  }

 private:
  // Reads bytes the check interprets and keeps them for FluidSynth.
  std::vector<uint8_t> keep(uint64_t offset, uint64_t count) {
    // Counted and tested before the vector is allocated, so a list that claims gigabytes costs no
    // memory.
    kept_ += count;
    if (kept_ > kMaxKeptBytes) refuse("its lists other than the sample data pass " + n(kMaxKeptBytes >> 20) + " MB");
    std::vector<uint8_t> bytes(count);
    if (!read_(offset, bytes)) throw ReadFailure{};
    // A read that begins where the last part ended extends that part: the RIFF header, bytes 0 to
    // 11, and the first list header, bytes 12 to 23, become one part of 24 bytes. A new part
    // begins after sample data that was stepped over.
    auto& parts = font_.parts;
    if (!parts.empty() && parts.back().offset + parts.back().bytes.size() == offset)
      parts.back().bytes.insert(parts.back().bytes.end(), bytes.begin(), bytes.end());
    else
      parts.push_back({offset, bytes});
    return bytes;
  }

  // A LIST chunk of the given form at `at`: where its contents begin and
  // how long they are.
  std::pair<uint64_t, uint64_t> list(uint64_t at, const char* form, const char* what) {
    if (at + 12 > font_.size) refuse("it ends at byte " + n(font_.size) + ", where " + what + " should begin");
    const std::vector<uint8_t> header = keep(at, 12);
    if (!is(header.data(), "LIST") || !is(header.data() + 8, form))
      refuse(std::string("it has ") + fourcc(header.data()) + " " + fourcc(header.data() + 8) + " at byte " + n(at) +
             ", where " + what + " ('LIST' '" + form + "') should be");
    // The length counts the 4-byte form but not the 8 bytes of id and length: a list at byte 12
    // with length 104 ends at 124, and its contents are the 100 bytes from 24 on.
    const uint64_t size = u32(header.data() + 4);
    // Must come before the return, where size - 4 would wrap for a shorter list.
    if (size < 4) refuse(std::string("its '") + form + "' list is " + n(size) + " bytes long, too short for its form");
    if (at + 8 + size > font_.size)
      refuse(std::string("its '") + form + "' list runs " + n(at + 8 + size - font_.size) +
             " bytes past the end of the file");
    return {at + 12, size - 4};
  }

  // Walks the information chunks and takes major_ and minor_ from 'ifil'. The version is judged
  // only after the walk, so 'ifil' may stand anywhere in the list; if there are several, the last
  // counts.
  uint64_t info_list(uint64_t at) {
    const auto [begin, size] = list(at, "INFO", "the information list");
    const std::vector<uint8_t> info = keep(begin, size);
    static const char* const kKnown[] = {"ifil", "isng", "INAM", "irom", "iver", "ICRD",
                                         "IENG", "IPRD", "ICOP", "ICMT", "ISFT"};
    bool has_version = false;
    for (uint64_t p = 0; p < size;) {
      if (size - p < 8) refuse("its information list ends inside a chunk header");
      const uint8_t* chunk = info.data() + p;
      const uint32_t length = u32(chunk + 4);
      if (length > size - p - 8)
        refuse("its information chunk " + fourcc(chunk) + " runs past the end of its list");
      bool known = false;
      for (const char* id : kKnown) known = known || is(chunk, id);
      if (!known) refuse("its information list has a chunk " + fourcc(chunk) + ", which a sound font has not");
      // FluidSynth refuses odd sizes and long texts.
      if (length % 2) refuse("its information chunk " + fourcc(chunk) + " has an odd size of " + n(length) + " bytes");
      if (length > (is(chunk, "ICMT") ? 65536u : 256u))
        refuse("its information chunk " + fourcc(chunk) + " is " + n(length) + " bytes long, more than FluidSynth takes");
      if (is(chunk, "ifil") || is(chunk, "iver")) {
        if (length != 4) refuse("its version chunk " + fourcc(chunk) + " is " + n(length) + " bytes long, not 4");
      }
      if (is(chunk, "ifil")) {
        has_version = true;
        major_ = u16(chunk + 8);
        minor_ = u16(chunk + 10);
      }
      // There is no padding byte to skip, because odd lengths have been refused.
      p += 8 + length;
    }
    if (!has_version) refuse("it does not say its version (no 'ifil' chunk)");
    if (major_ == 3) refuse("it is a SoundFont 3 file (compressed samples), which is not taken");
    if (major_ != 2) refuse("it is a version " + n(major_) + "." + n(minor_) + " sound font, not version 2");
    return begin + size;
  }

  // Reads only the chunk headers in the sample data list and steps over the samples by their
  // stated length, so the reader is never asked for them. Sets frames_, which check_samples()
  // measures positions against.
  uint64_t sample_list(uint64_t at) {
    const auto [begin, size] = list(at, "sdta", "the sample data list");
    if (size < 8) refuse("its sample data list holds no sample data");
    const std::vector<uint8_t> smpl = keep(begin, 8);
    if (!is(smpl.data(), "smpl"))
      refuse("its sample data list begins with " + fourcc(smpl.data()) + " instead of 'smpl'");
    const uint64_t bytes = u32(smpl.data() + 4);
    if (bytes > size - 8) refuse("its sample data ('smpl') runs past the end of its list");
    if (bytes % 2) refuse("its sample data ('smpl') has an odd size of " + n(bytes) + " bytes");
    if (bytes == 0) refuse("its sample data ('smpl') is empty");
    frames_ = bytes / 2;
    uint64_t p = 8 + bytes;
    if (p < size) {
      if (size - p < 8) refuse("its sample data list ends inside a chunk header");
      const std::vector<uint8_t> sm24 = keep(begin + p, 8);
      if (!is(sm24.data(), "sm24"))
        refuse("its sample data list has a chunk " + fourcc(sm24.data()) + " after the samples, not 'sm24'");
      const uint64_t low_bytes = u32(sm24.data() + 4);
      // One byte a frame, padded to an even size.
      const uint64_t expected = frames_ + frames_ % 2;
      if (low_bytes != expected)
        refuse("its 24-bit sample data ('sm24') is " + n(low_bytes) + " bytes long, not " + n(expected));
      if (low_bytes > size - p - 8) refuse("its 24-bit sample data ('sm24') runs past the end of its list");
      p += 8 + low_bytes;
      if (p != size) refuse("its sample data list has " + n(size - p) + " bytes after the 24-bit sample data");
    }
    return begin + size;
  }

  // Splits the preset data into its nine chunks, turns them into records and checks them in steps:
  // zones() settles the index ranges, check_generators() the links to instruments and samples, and
  // check_played_sample() then follows those links without testing them again.
  uint64_t preset_list(uint64_t at) {
    const auto [begin, size] = list(at, "pdta", "the preset data list");
    const std::vector<uint8_t> pdta = keep(begin, size);
    struct Sub {
      const char* id;
      size_t record;
      const uint8_t* data = nullptr;
      size_t count = 0;
    };
    // The chunks must come in exactly this order, and the indices into `subs` below depend on it:
    // 0 to 3 serve the presets, 4 to 7 the instruments and 8 the samples. The number is the record
    // size in bytes.
    std::array<Sub, 9> subs{{{"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                             {"ibag", 4}, {"imod", 10}, {"igen", 4}, {"shdr", 46}}};
    uint64_t p = 0;
    for (Sub& sub : subs) {
      if (size - p < 8) refuse(std::string("its preset data ends where the '") + sub.id + "' chunk should be");
      const uint8_t* chunk = pdta.data() + p;
      if (!is(chunk, sub.id))
        refuse("its preset data has " + fourcc(chunk) + " where the '" + sub.id + "' chunk should be");
      const uint64_t length = u32(chunk + 4);
      if (length > size - p - 8) refuse(std::string("its '") + sub.id + "' chunk runs past the end of the preset data");
      if (length % sub.record)
        refuse(std::string("its '") + sub.id + "' chunk is " + n(length) + " bytes long, not a whole number of " +
               n(sub.record) + "-byte records");
      // Leaves at least one record in each table, on which front(), back() and the size() - 1 in
      // zones() depend.
      if (length == 0) refuse(std::string("its '") + sub.id + "' chunk is empty (not even its terminal record)");
      sub.data = chunk + 8;
      sub.count = length / sub.record;
      p += 8 + length;
    }
    if (p != size) refuse("its preset data has " + n(size - p) + " bytes after the sample headers");

    const auto presets = headers(subs[0].data, subs[0].count, 38, 24);
    const auto instruments = headers(subs[4].data, subs[4].count, 22, 20);
    read_samples(subs[8].data, subs[8].count);
    // Each table ends in a terminal record that is not a real entry, so a single record means
    // there are none. The target counts passed below are size() - 1 for the same reason.
    if (presets.size() < 2) refuse("it has no presets");
    if (instruments.size() < 2) refuse("it has no instruments");
    if (samples_.size() < 2) refuse("it has no samples");

    const auto preset_bags = bags(subs[1].data, subs[1].count);
    const auto preset_mods = mods(subs[2].data, subs[2].count);
    const auto preset_gens = gens(subs[3].data, subs[3].count);
    const auto instrument_bags = bags(subs[5].data, subs[5].count);
    const auto instrument_mods = mods(subs[6].data, subs[6].count);
    const auto instrument_gens = gens(subs[7].data, subs[7].count);

    const auto preset_zones =
        zones(presets, "preset", preset_bags, preset_gens.size(), preset_mods.size(), preset_gens, kInstrument);
    const auto instrument_zones = zones(instruments, "instrument", instrument_bags, instrument_gens.size(),
                                        instrument_mods.size(), instrument_gens, kSampleId);

    for (const auto& [zone, first_zone] : preset_zones) {
      check_generators(zone, preset_gens, false, instruments.size() - 1);
      check_modulators(zone, preset_mods);
    }
    for (const auto& [zone, first_zone] : instrument_zones) {
      check_generators(zone, instrument_gens, true, samples_.size() - 1);
      check_modulators(zone, instrument_mods);
    }
    check_samples();
    // A separate pass, since a zone's sample may be looked up only after check_generators() has
    // bounded its index.
    for (const auto& [zone, first_zone] : instrument_zones) {
      if (!zone.link) continue;
      // first_zone is null for an owner's first zone, and a first zone that names a sample is an
      // ordinary one; in both cases there are no global values to fall back on.
      const Zone* global = first_zone && !first_zone->link ? first_zone : nullptr;
      check_played_sample(zone, global, instrument_gens);
    }
    return begin + size;
  }

  // Preset or instrument headers: a name and the first bag of each.
  std::vector<Header> headers(const uint8_t* data, size_t count, size_t record, size_t bag_at) {
    std::vector<Header> out;
    for (size_t i = 0; i < count; ++i)
      out.push_back({name_of(data + i * record), u16(data + i * record + bag_at)});
    return out;
  }

  std::vector<Bag> bags(const uint8_t* data, size_t count) {
    std::vector<Bag> out;
    for (size_t i = 0; i < count; ++i) out.push_back({u16(data + i * 4), u16(data + i * 4 + 2)});
    return out;
  }

  std::vector<Gen> gens(const uint8_t* data, size_t count) {
    std::vector<Gen> out;
    for (size_t i = 0; i < count; ++i) out.push_back({u16(data + i * 4), u16(data + i * 4 + 2)});
    return out;
  }

  std::vector<Mod> mods(const uint8_t* data, size_t count) {
    std::vector<Mod> out;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* m = data + i * 10;
      out.push_back({u16(m), u16(m + 2), s16(m + 4), u16(m + 6), u16(m + 8)});
    }
    return out;
  }

  void read_samples(const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* s = data + i * 46;
      // After the 20-byte name come five 32-bit fields, two single bytes and two 16-bit fields, 46
      // bytes in all, in the order of Sample's members.
      samples_.push_back({name_of(s), u32(s + 20), u32(s + 24), u32(s + 28), u32(s + 32), u32(s + 36), s[40],
                          static_cast<int8_t>(s[41]), u16(s + 42), u16(s + 44)});
    }
  }

  // Every zone of every preset (or instrument), with its owner's first
  // zone; the bag and generator indices are checked on the way.
  std::vector<std::pair<Zone, const Zone*>> zones(const std::vector<Header>& owners, const char* kind,
                                                  const std::vector<Bag>& bag_list, size_t gen_count,
                                                  size_t mod_count, const std::vector<Gen>& gen_list,
                                                  uint16_t link_id) {
    const std::string kinds = std::string(kind) + "s";
    // Starting at 0, never falling and ending at the terminal bag together mean that each bag but
    // the terminal one belongs to exactly one owner. The same three tests follow for the
    // generators and modulators of the bags.
    if (owners.front().bag != 0)
      refuse("its first " + std::string(kind) + " " + owners.front().name + " starts at bag " + n(owners.front().bag) +
             ", not 0");
    for (size_t i = 1; i < owners.size(); ++i)
      if (owners[i].bag < owners[i - 1].bag)
        refuse(std::string(kind) + " " + owners[i].name + " starts at bag " + n(owners[i].bag) + ", before the previous " +
               kind + "'s " + n(owners[i - 1].bag));
    if (owners.back().bag != bag_list.size() - 1)
      refuse("the " + kinds + " end at bag " + n(owners.back().bag) + ", but there are " + n(bag_list.size() - 1) +
             " " + kind + " bags");
    const std::string bag_kind = std::string(kind) + " bag ";
    if (bag_list.front().generator != 0 || bag_list.front().modulator != 0)
      refuse(bag_kind + "0 starts at generator " + n(bag_list.front().generator) + " and modulator " +
             n(bag_list.front().modulator) + ", not 0 and 0");
    for (size_t i = 1; i < bag_list.size(); ++i) {
      if (bag_list[i].generator < bag_list[i - 1].generator)
        refuse(bag_kind + n(i) + " starts at generator " + n(bag_list[i].generator) + ", before bag " + n(i - 1) +
               "'s " + n(bag_list[i - 1].generator));
      if (bag_list[i].modulator < bag_list[i - 1].modulator)
        refuse(bag_kind + n(i) + " starts at modulator " + n(bag_list[i].modulator) + ", before bag " + n(i - 1) +
               "'s " + n(bag_list[i - 1].modulator));
    }
    if (bag_list.back().generator != gen_count - 1)
      refuse("the " + std::string(kind) + " bags end at generator " + n(bag_list.back().generator) + ", but there are " +
             n(gen_count - 1) + " " + kind + " generators");
    if (bag_list.back().modulator != mod_count - 1)
      refuse("the " + std::string(kind) + " bags end at modulator " + n(bag_list.back().modulator) +
             ", but there are " + n(mod_count - 1) + " " + kind + " modulators");

    std::vector<std::pair<Zone, const Zone*>> out;
    // Later zones hold pointers into `out`, so it must not reallocate. It gets one zone for each
    // bag but the terminal one, which this reserve covers, and returning the vector keeps its heap
    // buffer, so the pointers stay valid for the caller.
    out.reserve(bag_list.size());
    for (size_t owner = 0; owner + 1 < owners.size(); ++owner) {
      const Zone* first = nullptr;
      // An owner may have no zones: if it and the next header both give bag 5, the loop does not
      // run.
      for (size_t bag = owners[owner].bag; bag < owners[owner + 1].bag; ++bag) {
        Zone zone{std::string(kind) + " " + owners[owner].name + " zone " + n(bag - owners[owner].bag + 1),
                  bag_list[bag].generator, bag_list[bag + 1].generator,
                  bag_list[bag].modulator, bag_list[bag + 1].modulator, std::nullopt};
        for (size_t g = zone.first_gen; g < zone.end_gen && !zone.link; ++g)
          if (gen_list[g].id == link_id) zone.link = g;
        // FluidSynth takes a zone without an instrument (or sample) for the
        // global zone; one that is not first stays in the list with nothing
        // behind it (a preset's crashes the first note), and a second one
        // is freed while still listed.
        if (!zone.link && first)
          refuse(zone.label + " has no " + (link_id == kInstrument ? "instrument" : "sample") +
                 ", and only the first zone may be without one");
        // The owner's first zone is stored with a null pointer, because `first` is set only
        // afterwards.
        out.emplace_back(zone, first);
        if (!first) first = &out.back().first;
      }
    }
    return out;
  }

  // Checks the zone's whole range, even the generators after the link, which value_in() ignores.
  // `targets` counts the instruments or samples without the terminal record.
  void check_generators(const Zone& zone, const std::vector<Gen>& gen_list, bool instrument_zone, size_t targets) {
    for (size_t g = zone.first_gen; g < zone.end_gen; ++g) {
      const Gen gen = gen_list[g];
      const int value = static_cast<int16_t>(gen.amount);
      // A range packs its low end into the low byte: an amount of 0x3C24 gives 36 to 60.
      const int low = gen.amount & 0xFF, high = gen.amount >> 8;
      switch (gen.id) {
        case kKeyRange:
        case kVelocityRange:
          if (low > high || high > 127)
            refuse(zone.label + " has a " + (gen.id == kKeyRange ? "key" : "velocity") + " range of " + n(low) + "-" +
                   n(high) + ", not within 0-127");
          break;
        case kInstrument:
          if (instrument_zone) refuse(zone.label + " names an instrument, which only a preset zone may");
          if (gen.amount >= targets)
            refuse(zone.label + " plays instrument " + n(gen.amount) + ", but there are " + n(targets));
          break;
        case kSampleId:
          if (!instrument_zone) refuse(zone.label + " names a sample, which only an instrument zone may");
          if (gen.amount >= targets)
            refuse(zone.label + " plays sample " + n(gen.amount) + ", but there are " + n(targets));
          break;
        // FluidSynth looks up the channel's tuning at these keys.
        case kKeyNumber:
        case kOverridingRootKey:
          // -1 passes as "not set": for a root key below 0, check_played_sample() falls back to
          // the sample's own pitch.
          if (value < -1 || value > 127)
            refuse(zone.label + " sets its " + (gen.id == kKeyNumber ? "key number" : "root key") + " to " +
                   std::to_string(value) + ", not within 0-127");
          break;
        case kVelocity:
          if (value < -1 || value > 127)
            refuse(zone.label + " sets its velocity to " + std::to_string(value) + ", not within 0-127");
          break;
        case kSampleModes:
          if (value < 0 || value > 3)
            refuse(zone.label + " has a sample mode of " + std::to_string(value) + ", not 0-3");
          break;
        default:
          break;
      }
    }
  }

  // FluidSynth adds a modulator's output to the voice's generator at its
  // destination, an index it does not check.
  void check_modulators(const Zone& zone, const std::vector<Mod>& mod_list) {
    for (size_t m = zone.first_mod; m < zone.end_mod; ++m) {
      const uint16_t destination = mod_list[m].destination;
      // Tested first, because with this bit set the number is at least 0x8000 and the next test
      // would give a misleading reason.
      if (destination & kLinkedModulator)
        refuse(zone.label + " has a modulator feeding another modulator, which FluidSynth cannot follow");
      if (destination > kLastGenerator)
        refuse(zone.label + " has a modulator for generator " + n(destination) + ", which does not exist");
      // Its key number and velocity become indices, modulated or not.
      if (destination == kKeyNumber || destination == kVelocity)
        refuse(zone.label + " has a modulator for its " + (destination == kKeyNumber ? "key number" : "velocity") +
               ", which is not to be modulated");
    }
  }

  // Checks each sample on its own, whether or not a zone plays it. Whether a loop lies within its
  // sample is left to check_played_sample(), since that matters only to zones that loop.
  void check_samples() {
    for (size_t i = 0; i + 1 < samples_.size(); ++i) {
      const Sample& s = samples_[i];
      const std::string label = "sample " + s.name;
      if (s.type & kRomSample) refuse(label + " lies in a synthesizer's ROM, which no file holds");
      if (s.type & kCompressedSample) refuse(label + " is compressed, which only a SoundFont 3 file may be");
      if (s.type != kMonoSample && s.type != kRightSample && s.type != kLeftSample && s.type != kLinkedSample)
        refuse(label + " has type " + n(s.type) + ", not mono (1), right (2), left (4) or linked (8)");
      if (s.type != kMonoSample && s.link >= samples_.size() - 1)
        refuse(label + " is linked to sample " + n(s.link) + ", but there are " + n(samples_.size() - 1));
      if (s.end > frames_) refuse(label + " ends at " + n(s.end) + ", past the sample data's " + n(frames_) + " frames");
      // FluidSynth plays from start to the frame before end, and needs two.
      if (s.start + 2 > s.end)
        refuse(label + " starts at " + n(s.start) + " and ends at " + n(s.end) + ": it needs two frames at least");
      if (s.loop_start > frames_ || s.loop_end > frames_)
        refuse(label + " loops from " + n(s.loop_start) + " to " + n(s.loop_end) + ", past the sample data's " +
               n(frames_) + " frames");
      if (s.rate == 0) refuse(label + " has a sample rate of 0");
      if (s.correction < -99 || s.correction > 99)
        refuse(label + " has a pitch correction of " + std::to_string(s.correction) + " cents, not within -99 to 99");
    }
  }

  // The last value FluidSynth takes for a generator in a zone.
  static std::optional<int> value_in(const Zone* zone, const std::vector<Gen>& gen_list, uint16_t id) {
    if (!zone) return std::nullopt;
    std::optional<int> value;
    // Stops at the link, since generators after it do not count. If an id occurs more than once
    // the last one wins: root key 60 followed by 64 gives 64.
    const size_t end = zone->link ? *zone->link : zone->end_gen;
    for (size_t g = zone->first_gen; g < end; ++g)
      if (gen_list[g].id == id) value = static_cast<int16_t>(gen_list[g].amount);
    return value;
  }

  // Checks a sample under the settings of a zone that plays it: the zone's own value wins, then
  // the global zone's, then the default. zone.link must be set, and its index must already have
  // passed check_generators().
  void check_played_sample(const Zone& zone, const Zone* global, const std::vector<Gen>& gen_list) {
    const Sample& s = samples_[gen_list[*zone.link].amount];
    auto value = [&](uint16_t id) {
      auto local = value_in(&zone, gen_list, id);
      return local ? local : value_in(global, gen_list, id);
    };
    // A sample with pitch 255 is accepted if the zone sets a root key of 60, and refused if
    // neither zone sets one or the value found is -1.
    const int root = value(kOverridingRootKey).value_or(-1);
    if (root < 0 && s.pitch > 127)
      refuse(zone.label + " plays sample " + s.name + " at its root key of " + n(s.pitch) + ", not within 0-127");
    const int modes = value(kSampleModes).value_or(0);
    // Modes 0 and 2 do not need a valid loop. For a sample from 100 to 500, a loop from 200 to 500
    // passes, while 200 to 200 is empty and refused.
    if ((modes == 1 || modes == 3) && !(s.start <= s.loop_start && s.loop_start < s.loop_end && s.loop_end <= s.end))
      refuse(zone.label + " loops sample " + s.name + " from " + n(s.loop_start) + " to " + n(s.loop_end) +
             ", not within its frames " + n(s.start) + "-" + n(s.end));
  }

  const SoundFontReader& read_;
  CheckedSoundFont font_;
  uint64_t kept_ = 0;
  uint16_t major_ = 0, minor_ = 0;
  uint64_t frames_ = 0;
  // Includes the terminal record, so the real samples number size() - 1.
  std::vector<Sample> samples_;
};

}  // namespace

std::optional<CheckedSoundFont> check_sound_font(uint64_t size, const SoundFontReader& read, std::string& problem) {
  // Clears what an earlier call left, so that an empty text beside an empty result can only mean a
  // failed read.
  problem.clear();
  try {
    return Checker(size, read).run();
  } catch (const Refusal& refusal) {
    problem = refusal.why;
  } catch (const ReadFailure&) {
  }
  return std::nullopt;
}

std::string sound_font_problem(std::span<const uint8_t> bytes) {
  std::string problem;
  check_sound_font(
      bytes.size(),
      [bytes](uint64_t offset, std::span<uint8_t> out) {
        // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids a
        // sum that could wrap.
        if (offset > bytes.size() || out.size() > bytes.size() - offset) return false;
        std::memcpy(out.data(), bytes.data() + offset, out.size());
        return true;
      },
      problem);
  return problem;
}

}  // namespace host::sound
