/*
 * Splits a score into named sections and turns song ticks into readable positions. map_song parses
 * the text twice: once as a score for the bars, then line by line for the comment headings the
 * sections are named after. It then joins the two by bar number, and where needs only the parsed
 * bars.
 */
#include "song_sections.h"

#include <algorithm>

namespace song_measure {

namespace {

bool is_ruler(std::string_view line) { return line.rfind("# ----", 0) == 0; }

}  // namespace

std::string SongMap::where(uint64_t tick) const {
  const uint64_t period = score.length;
  std::string passes(static_cast<size_t>(tick / period), '+');
  const auto in_period = static_cast<uint32_t>(tick % period);
  for (const auto& bar : score.bars) {
    // The first bar that ends after the tick holds it, which relies on the bars being in order and
    // without gaps.
    if (in_period < bar.start + bar.length) {
      // A fermata lengthens the bar's last sixteenth.
      const uint32_t cell = std::min<uint32_t>((in_period - bar.start) / song::kTicksPerSixteenth, 15);
      return passes + std::to_string(bar.number) + "." + std::to_string(cell / 4 + 1) + "." +
             std::to_string(cell % 4 + 1);
    }
  }
  return passes + "end";
}

SongMap map_song(std::string_view score_text) {
  SongMap map;
  map.score = song::parse_score(score_text);
  // Section names from the comments, each with the number of the bar that follows.
  std::vector<std::pair<std::string, int>> heads;
  bool after_ruler = false;
  std::string pending;
  size_t at = 0;
  while (at < score_text.size()) {
    size_t end = score_text.find('\n', at);
    if (end == std::string_view::npos) end = score_text.size();
    const std::string_view line = score_text.substr(at, end - at);
    at = end + 1;
    // Tested before the heading, since a ruler also starts with "# " and would otherwise be taken
    // for a name after another ruler.
    if (is_ruler(line)) {
      after_ruler = true;
      continue;
    }
    if (after_ruler && line.rfind("# ", 0) == 0) {
      const size_t colon = line.find(':');
      pending = std::string(line.substr(2, colon == std::string_view::npos ? std::string_view::npos : colon - 2));
    }
    // Only the line directly below a ruler can name a section; the name then waits in pending
    // until a bar line comes.
    after_ruler = false;
    if (!pending.empty() && line.rfind("bar ", 0) == 0) {
      heads.emplace_back(pending, std::stoi(std::string(line.substr(4))));
      pending.clear();
    }
  }
  for (size_t k = 0; k < heads.size(); ++k) {
    Section section;
    section.name = heads[k].first;
    section.first_bar = heads[k].second;
    // A section runs up to the bar before the next heading, and the last one to the score's final
    // bar.
    section.last_bar = k + 1 < heads.size() ? heads[k + 1].second - 1 : map.score.bars.back().number;
    for (const auto& bar : map.score.bars) {
      if (bar.number == section.first_bar) section.start = bar.start;
      if (bar.number == section.last_bar) section.end = bar.start + bar.length;
    }
    map.sections.push_back(section);
  }
  return map;
}

}  // namespace song_measure
