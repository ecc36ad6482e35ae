/*
 * Reads the score's text into bars and notes. The parser takes one line at a time: a bar line
 * opens a bar and fixes its start tick, and the voice lines after it add notes to that bar, so the
 * order of lines matters. The first fault stops the reading and is returned beside what was read
 * so far. At the end each part's notes are sorted by time, which users of the score can then rely
 * on.
 */
#include "score.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "pitch_name.h"

namespace song {

namespace {

constexpr std::array<const char*, kPartCount> kPartNames = {"lead", "piano", "bass", "tom"};

// A view into the score's text, which must outlive it.
struct Word {
  std::string_view text;
  uint32_t column = 0;  // from 1, in characters
};

// Counting '\r' as blank lets CRLF files read like LF ones.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<Word> split_words(std::string_view line) {
  std::vector<Word> words;
  size_t at = 0;
  uint32_t column = 1;
  auto step = [&] {
    // UTF-8 continuation bytes belong to the character before them.
    if ((static_cast<uint8_t>(line[at]) & 0xC0) != 0x80) ++column;
    ++at;
  };
  while (at < line.size()) {
    while (at < line.size() && is_blank(line[at])) step();
    const size_t start = at;
    const uint32_t start_column = column;
    while (at < line.size() && !is_blank(line[at])) step();
    if (at > start) words.push_back({line.substr(start, at - start), start_column});
  }
  return words;
}

// Accepts the word only if it is all digits and fits 32 bits; "12x", "-1" and an empty word give
// nothing.
std::optional<uint32_t> parse_number(std::string_view word) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Serves for one reading: parse moves the score and fault out, and read_score makes a new parser
// for each text.
class Parser {
 public:
  ScoreReading parse(std::string_view text) {
    size_t at = 0;
    // The fault is tested per line, so nothing after a faulty line is looked at.
    while (at <= text.size() && !fault_) {
      size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      ++line_number_;
      std::string_view line = text.substr(at, end - at);
      if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      const auto words = split_words(line);
      if (!words.empty()) {
        if (words[0].text == "bar") {
          parse_bar(words);
        } else {
          parse_voice(words);
        }
      }
      at = end + 1;
    }
    if (!fault_ && score_.bars.empty()) fault_ = ScoreFault{0, 0, 0, "the score has no bars"};
    for (auto& notes : score_.parts) {
      // Voice lines may be written in either order, so notes arrive grouped by line. Sorting puts
      // them in playing order, with voice a before b on the same tick.
      std::stable_sort(notes.begin(), notes.end(), [](const ScoreNote& x, const ScoreNote& y) {
        return x.tick != y.tick ? x.tick < y.tick : x.voice < y.voice;
      });
    }
    return {std::move(score_), std::move(fault_)};
  }

 private:
  // Records the first fault; reading stops after the line.
  void fail(const std::string& message, uint32_t column = 0) {
    // Keeps the first fault, the one nearest the cause. The bar named is the last one accepted, so
    // a faulty bar line is reported under the bar before it.
    if (fault_) return;
    const uint16_t bar = score_.bars.empty() ? 0 : score_.bars.back().number;
    fault_ = ScoreFault{line_number_, column, bar, message};
  }

  void parse_bar(const std::vector<Word>& words) {
    if (words.size() < 3) return fail("a bar needs a number and a chord", words[0].column);
    const auto number = parse_number(words[1].text);
    // Bars count up from 1 without gaps, which also keeps the narrowing to 16 bits below exact.
    const uint32_t expected = score_.bars.empty() ? 1 : score_.bars.back().number + 1u;
    if (!number || *number != expected) {
      return fail("bar '" + std::string(words[1].text) + "' out of order, expected bar " + std::to_string(expected),
                  words[1].column);
    }
    ScoreBar bar;
    bar.number = static_cast<uint16_t>(*number);
    bar.line = line_number_;
    // Start ticks are running sums, so a bar lengthened by a fermata moves every later bar back.
    bar.start = score_.length;
    bar.length = kSixteenthsPerBar * kTicksPerSixteenth;
    size_t at = 2;
    // Words up to "fermata" or the line's end are chords; afterwards at shows which of the two
    // stopped the loop.
    for (; at < words.size() && words[at].text != "fermata"; ++at) {
      const auto chord = parse_chord(words[at].text);
      if (!chord) return fail("unknown chord '" + std::string(words[at].text) + "'", words[at].column);
      bar.chords.push_back(*chord);
    }
    if (bar.chords.size() != 1 && bar.chords.size() != 2 && bar.chords.size() != 4) {
      return fail("a bar takes 1, 2 or 4 chords, not " + std::to_string(bar.chords.size()), words[2].column);
    }
    if (at < words.size()) {
      // "fermata" and its count must be the last two words, and a count of 0 is refused as well.
      const auto extra = at + 2 == words.size() ? parse_number(words[at + 1].text) : std::nullopt;
      if (!extra || *extra == 0)
        return fail("'fermata' takes the ticks it adds to the bar's last sixteenth", words[at].column);
      bar.length += *extra;
    }
    score_.length += bar.length;
    // Added only after every check, so a faulty bar never enters the score.
    score_.bars.push_back(std::move(bar));
    // A new bar allows each voice to be written once more.
    seen_ = {};
  }

  void parse_voice(const std::vector<Word>& words) {
    const auto part = part_named(words[0].text);
    if (!part)
      return fail("unknown part '" + std::string(words[0].text) + "' (lead, piano, bass, tom) or 'bar'",
                  words[0].column);
    // Notes take their tick from the latest bar, so one has to exist.
    if (score_.bars.empty()) return fail("a voice line before the first bar", words[0].column);
    if (words.size() < 2 || (words[1].text != "a" && words[1].text != "b"))
      return fail("a part line names its voice, a or b", words.size() < 2 ? words[0].column : words[1].column);
    const uint8_t voice = words[1].text == "a" ? 0 : 1;
    const std::string label = std::string(words[0].text) + " " + std::string(words[1].text);
    // A reference, so setting it below marks the voice in the table.
    bool& seen = seen_[*part][voice];
    if (seen) return fail(label + " written twice", words[0].column);
    seen = true;
    const ScoreBar& bar = score_.bars.back();
    int sixteenth = 0;
    for (size_t at = 2; at < words.size(); ++at) {
      const Word& word = words[at];
      // Bar strokes are optional and take no time; they only check that the count so far is a
      // whole number of beats.
      if (word.text == "|") {
        if (sixteenth % kSixteenthsPerBeat != 0) {
          return fail(label + ": '|' after sixteenth " + std::to_string(sixteenth) + ", not on a beat", word.column);
        }
        continue;
      }
      if (word.text != ".") {
        const auto pitch = parse_pitch(word.text);
        if (!pitch) return fail(label + ": '" + std::string(word.text) + "' is neither a note nor '.'", word.column);
        // Surplus notes are counted but not stored, so the message below can give the true total.
        if (sixteenth < kSixteenthsPerBar) {
          score_.parts[*part].push_back({bar.start + static_cast<uint32_t>(sixteenth) * kTicksPerSixteenth, voice,
                                         static_cast<uint8_t>(*pitch), bar.number, static_cast<uint8_t>(sixteenth),
                                         line_number_, word.column});
        }
      }
      // A note and a '.' each take one sixteenth; a stroke skips this line.
      ++sixteenth;
    }
    if (sixteenth != kSixteenthsPerBar) {
      fail(label + " has " + std::to_string(sixteenth) + " sixteenths, a bar holds " +
               std::to_string(kSixteenthsPerBar),
           words[0].column);
    }
  }

  Score score_;
  std::optional<ScoreFault> fault_;
  uint32_t line_number_ = 0;
  std::array<std::array<bool, 2>, kPartCount> seen_{};
};

}  // namespace

std::optional<Part> part_named(std::string_view name) {
  for (size_t part = 0; part < kPartCount; ++part) {
    if (name == kPartNames[part]) return static_cast<Part>(part);
  }
  return std::nullopt;
}

const char* part_name(Part part) { return kPartNames[part]; }

const Chord& ScoreBar::chord_at(int sixteenth) const {
  // Spreads the chords evenly over the bar. If a bar holds 16 sixteenths, two chords give 7 * 2 /
  // 16 = 0 and 8 * 2 / 16 = 1, so the second starts halfway. The bar needs at least one chord,
  // which parse_bar ensures.
  const size_t index = static_cast<size_t>(sixteenth) * chords.size() / kSixteenthsPerBar;
  // The cap keeps a sixteenth past the bar's end on the last chord.
  return chords[std::min(index, chords.size() - 1)];
}

// Leaves out the bar while none has been read; the column is kept in the fault but not printed.
std::string ScoreFault::text() const {
  if (line == 0) return message;
  std::string where = "line " + std::to_string(line);
  if (bar != 0) where += " (bar " + std::to_string(bar) + ")";
  return where + ": " + message;
}

ScoreReading read_score(std::string_view text) { return Parser().parse(text); }

}  // namespace song
