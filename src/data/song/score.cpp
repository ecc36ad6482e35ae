#include "score.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "pack_output.h"
#include "pitch_name.h"

namespace song {

namespace {

constexpr std::array<const char*, kPartCount> kPartNames = {"lead", "piano", "bass", "tom"};

std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

std::optional<uint32_t> parse_number(std::string_view word) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

class Parser {
 public:
  Score parse(std::string_view text) {
    size_t at = 0;
    while (at <= text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      ++line_number_;
      std::string_view line = text.substr(at, end - at);
      if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      const auto words = split_words(line);
      if (!words.empty()) {
        if (words[0] == "bar") {
          parse_bar(words);
        } else {
          parse_voice(words);
        }
      }
      at = end + 1;
    }
    if (score_.bars.empty()) throw pack::Error("the score has no bars");
    for (auto& notes : score_.parts) {
      std::stable_sort(notes.begin(), notes.end(), [](const ScoreNote& x, const ScoreNote& y) {
        return x.tick != y.tick ? x.tick < y.tick : x.voice < y.voice;
      });
    }
    return std::move(score_);
  }

 private:
  [[noreturn]] void fail(const std::string& message) const {
    std::string where = "line " + std::to_string(line_number_);
    if (!score_.bars.empty()) where += " (bar " + std::to_string(score_.bars.back().number) + ")";
    throw pack::Error(where + ": " + message);
  }

  void parse_bar(const std::vector<std::string_view>& words) {
    if (words.size() < 3) fail("a bar needs a number and a chord");
    const auto number = parse_number(words[1]);
    const uint32_t expected = score_.bars.empty() ? 1 : score_.bars.back().number + 1u;
    if (!number || *number != expected) {
      fail("bar '" + std::string(words[1]) + "' out of order, expected bar " + std::to_string(expected));
    }
    ScoreBar bar;
    bar.number = static_cast<uint16_t>(*number);
    bar.start = score_.length;
    bar.length = kSixteenthsPerBar * kTicksPerSixteenth;
    size_t at = 2;
    for (; at < words.size() && words[at] != "fermata"; ++at) {
      const auto chord = parse_chord(words[at]);
      if (!chord) fail("unknown chord '" + std::string(words[at]) + "'");
      bar.chords.push_back(*chord);
    }
    if (bar.chords.size() != 1 && bar.chords.size() != 2 && bar.chords.size() != 4) {
      fail("a bar takes 1, 2 or 4 chords, not " + std::to_string(bar.chords.size()));
    }
    if (at < words.size()) {
      const auto extra = at + 2 == words.size() ? parse_number(words[at + 1]) : std::nullopt;
      if (!extra || *extra == 0) fail("'fermata' takes the ticks it adds to the bar's last sixteenth");
      bar.length += *extra;
    }
    score_.length += bar.length;
    score_.bars.push_back(std::move(bar));
    seen_ = {};
  }

  void parse_voice(const std::vector<std::string_view>& words) {
    const auto part = part_named(words[0]);
    if (!part) fail("unknown part '" + std::string(words[0]) + "' (lead, piano, bass, tom) or 'bar'");
    if (score_.bars.empty()) fail("a voice line before the first bar");
    if (words.size() < 2 || (words[1] != "a" && words[1] != "b")) fail("a part line names its voice, a or b");
    const uint8_t voice = words[1] == "a" ? 0 : 1;
    const std::string label = std::string(words[0]) + " " + std::string(words[1]);
    bool& seen = seen_[*part][voice];
    if (seen) fail(label + " written twice");
    seen = true;
    const ScoreBar& bar = score_.bars.back();
    int sixteenth = 0;
    for (size_t at = 2; at < words.size(); ++at) {
      const std::string_view word = words[at];
      if (word == "|") {
        if (sixteenth % kSixteenthsPerBeat != 0) {
          fail(label + ": '|' after sixteenth " + std::to_string(sixteenth) + ", not on a beat");
        }
        continue;
      }
      if (word != ".") {
        const auto pitch = parse_pitch(word);
        if (!pitch) fail(label + ": '" + std::string(word) + "' is neither a note nor '.'");
        if (sixteenth < kSixteenthsPerBar) {
          score_.parts[*part].push_back({bar.start + static_cast<uint32_t>(sixteenth) * kTicksPerSixteenth, voice,
                                         static_cast<uint8_t>(*pitch), bar.number, static_cast<uint8_t>(sixteenth)});
        }
      }
      ++sixteenth;
    }
    if (sixteenth != kSixteenthsPerBar) {
      fail(label + " has " + std::to_string(sixteenth) + " sixteenths, a bar holds " +
           std::to_string(kSixteenthsPerBar));
    }
  }

  Score score_;
  int line_number_ = 0;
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
  const size_t index = static_cast<size_t>(sixteenth) * chords.size() / kSixteenthsPerBar;
  return chords[std::min(index, chords.size() - 1)];
}

Score parse_score(std::string_view text) { return Parser().parse(text); }

}  // namespace song
