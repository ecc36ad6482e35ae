/*
 * Checks a board against the rules of the intro's block and makes the block's tables on the same
 * pass. A Checker goes through the fields, characters, pages, palette, logo, script, closing text
 * and song in turn, adding each broken rule to the caller's fault list and carrying on, so that
 * one run reports as much as it can. The tables come back even when there are faults, so a caller
 * must look at the list before it uses them. check_board keeps only the faults, while assemble
 * hands out both.
 */
#include "board/board_checks.h"

#include <algorithm>
#include <cstring>

#include "board/assets.h"
#include "board/block_parts.h"
#include "board/layout.h"
#include "board/text_codes.h"
#include "board/themes.h"
#include "closing_bytes.h"
#include "console_text_layout.h"
#include "cp437.h"
#include "data/board_block.h"
#include "script_rules.h"
#include "song_build.h"
#include "typewriter_cursor.h"

namespace board {
namespace {

constexpr size_t kLogoColumns = 292;  // x = 56 to 639 at two pixels a column
constexpr size_t kClosingLines = 23;
constexpr size_t kClosingColumns = 80;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Good for one run: run() moves the parts out. It holds the board and the fault list by reference,
// so both must outlive it.
class Checker {
 public:
  Checker(const Board& board, std::vector<Fault>& faults) : board_(board), faults_(faults) {}

  // No check stops the ones after it, so each has to cope with a board that an earlier one has
  // already faulted, such as one with no pages or with three slogans.
  BlockParts run() {
    check_fields();
    check_characters();
    check_pages();
    // Set before the logo and script checks, which measure with this font's widths.
    parts_.font = &board_font(board_.full_font);
    parts_.palette = palette();
    check_logo();
    check_script();
    check_closing();
    check_song();
    return std::move(parts_);
  }

 private:
  void fault(const Where& where, std::string message) { faults_.push_back({where.line, where.column, std::move(message)}); }
  void fault(uint32_t line, uint32_t column, std::string message) { faults_.push_back({line, column, std::move(message)}); }

  static bool given(const Where& where) { return where.line != 0; }

  void check_fields() {
    // A missing name and a blank one get different faults: the first has no line to point at and
    // uses 0, the second points at the text or, failing that, at its line.
    if (!given(board_.name_where) && board_.name.pieces.empty())
      fault(0, 0, "the board has no name: add a line board \"NAME\" (the name heads the screen and the logo spells it)");
    else if (text_characters(board_.name).find_first_not_of(' ') == std::string::npos)
      fault(board_.name.where.line ? board_.name.where : board_.name_where, "the board's name is empty");
    if (!given(board_.number_where) && board_.number.pieces.empty())
      fault(0, 0, "the board has no telephone number: add a line number \"(555) 12-345-600\"");
    else if (text_characters(board_.number).find_first_not_of(' ') == std::string::npos)
      fault(board_.number.where.line ? board_.number.where : board_.number_where, "the number is empty");
    // With no slogan there is no line to show; otherwise the fault points at the first one,
    // whether there are too few or too many.
    if (board_.slogans.size() != 2)
      fault(board_.slogans.empty() ? Where{} : board_.slogans.front().where,
            "the head has two slogan lines, this board " + std::to_string(board_.slogans.size()) +
                ": write two lines slogan \"...\"");
    if (board_.pages.empty())
      fault(0, 0, "the board has no page: add one, a line page hold 4 with its lines line \"...\" under it");
    if (!given(board_.closing_where) && board_.closing.empty())
      fault(0, 0, "the board has no closing text: add a line closing, the text's lines, and a line end closing");
  }

  // Every character in the font; J, K, Z and 7 only with the full font.
  void check_text_characters(const Text& text) {
    for (const TextPiece& piece : text.pieces) {
      // Waits and rules hold no characters to look up.
      if (piece.kind != TextPiece::Kind::kCharacters) continue;
      for (size_t i = 0; i < piece.characters.size(); ++i) {
        const char c = piece.characters[i];
        const uint8_t code = character_code(c);
        // The piece's column is that of its first character, so the third character of a piece at
        // column 5 is at column 7. An unknown column stays 0.
        const uint32_t column = piece.column == 0 ? 0 : piece.column + static_cast<uint32_t>(i);
        static const std::string kNotInFont = std::string("' is not in the font, which draws ") + kFontRepertoire;
        static const std::string kDot = "' is a dot in the built-in font; turn on the full font (font full) to draw it";
        // Code 0 marks a character that the font lacks altogether; a dot code is refused only
        // while the built-in font is in use.
        if (code == 0) {
          fault(text.where.line, column, "'" + std::string(1, c) + kNotInFont);
        } else if (page_script::is_dot_code(code) && !board_.full_font) {
          fault(text.where.line, column, "'" + std::string(1, c) + kDot);
        }
      }
    }
  }

  void check_characters() {
    check_text_characters(board_.name);
    check_text_characters(board_.number);
    if (board_.logo) check_text_characters(*board_.logo);
    for (const Slogan& slogan : board_.slogans) check_text_characters(slogan.text);
    for (const Page& page : board_.pages)
      for (const PageLine& line : page.lines) check_text_characters(line.text);
  }

  void check_pages() {
    // The size test makes this index valid: it is the first page too many. However many follow,
    // there is one fault. The lines of a page are treated the same way below.
    if (board_.pages.size() > kMostPages)
      fault(board_.pages[kMostPages].where, "a ninth page: a board has at most 8 pages");
    for (const Page& page : board_.pages) {
      if (page.lines.empty()) fault(page.where, "this page has no line: add its lines, line \"...\", under it");
      if (page.lines.size() > kMostLines)
        fault(page.lines[kMostLines].where, "a seventh line on this page: a page has at most 6 lines");
      if (page.hold > 31) fault(page.where, "a hold of more than 12.4 s: holds run from 0 to 12.4 s");
      // A hold of 0 leaves no record for the place to apply to.
      if (page.hold == 0 && page.hold_at) fault(page.where, "a hold of 0 s has nothing to place: leave out 'at'");
      for (const PageLine& line : page.lines)
        if (text_codes(line.text).empty()) fault(line.where, "the line's text is empty: leave the line out, or give it words");
    }
  }

  // Starts from the theme's 16 colours and lays the board's own over them, three bytes each:
  // colour 5 takes bytes 15 to 17.
  std::array<uint8_t, 48> palette() {
    const Theme* theme = find_theme(board_.theme);
    if (!theme) {
      fault(board_.theme_where, quoted(board_.theme) + " is not a theme: " + std::string(theme_names()));
      // The first theme stands in for an unknown one, so that the board's own colours are still
      // checked.
      theme = &themes().front();
    }
    std::array<uint8_t, 48> rgb = theme->rgb;
    std::array<bool, 16> seen{};
    for (const Colour& colour : board_.colours) {
      if (colour.index > 15) {
        fault(colour.where, "colour " + std::to_string(colour.index) + ": the palette's colours are 0 to 15");
        // Index 16 would write at byte 48, just past the end of the palette, so such a colour is
        // left out.
        continue;
      }
      if (seen[colour.index]) fault(colour.where, "colour " + std::to_string(colour.index) + " is given twice");
      seen[colour.index] = true;
      for (size_t k = 0; k < 3; ++k) {
        if (colour.rgb[k] > 63)
          fault(colour.where, std::to_string(colour.rgb[k]) + " is over 63: each of red, green and blue runs from 0 to 63");
        // A value over 63 is stored all the same; its fault already keeps the palette out of a
        // block.
        rgb[colour.index * 3 + k] = colour.rgb[k];
      }
    }
    return rgb;
  }

  void check_logo() {
    const bool own = board_.logo.has_value();
    const Text& text = own ? *board_.logo : board_.name;
    // Points at the text's opening quote if it is known, otherwise at the line that gave the logo
    // or the name.
    const Where where = text.where.line ? text.where : (own ? board_.logo_where : board_.name_where);
    // Only a logo given by itself is refused for blanks; one taken from the name simply drops
    // them.
    if (own) {
      for (const TextPiece& piece : text.pieces) {
        const size_t blank = piece.characters.find(' ');
        if (piece.kind == TextPiece::Kind::kCharacters && blank != std::string::npos) {
          fault(where.line, piece.column ? piece.column + static_cast<uint32_t>(blank) : 0,
                "the logo is one word: it takes no blanks");
          // One fault is enough, at the first blank of the first piece that has one.
          break;
        }
      }
    }
    parts_.logo = logo_codes(board_);
    if (parts_.logo.empty()) {
      // A logo taken from the name adds no fault here, since check_fields reports a missing or
      // blank name.
      if (own) fault(where, "the logo needs at least one character");
      return;
    }
    size_t columns = 0;
    // The widths begin at code 0x41, so code 0x43 reads entry 2. Codes that are not characters
    // take no width and must not be used as an index.
    for (const uint8_t code : parts_.logo)
      if (page_script::is_character_code(code)) columns += parts_.font->widths[code - 0x41];
    if (columns > kLogoColumns) {
      // The message shows the word as the logo spells it, without the name's blanks.
      std::string word;
      for (const char c : text_characters(text))
        if (c != ' ') word += c;
      fault(where, "the logo " + quoted(word) + " is " + std::to_string(columns) + " glyph columns wide; at most " +
                       std::to_string(kLogoColumns) + " fit" +
                       (own ? "" : " (the logo spells the name without its blanks: give a shorter word, logo \"...\")"));
    }
  }

  // What a text item's screen-area problem means for its line of the file.
  void place_fault(const Where& where, const std::string& problem, const char* what) {
    std::string advice;
    // The advice is picked by how the problem's text begins. If screen_area_problem words it
    // differently, the fault is still reported but loses its advice.
    if (problem.rfind("the text runs to column", 0) == 0) advice = ": shorten it or move it left";
    if (problem.rfind("a page text must lie", 0) == 0) advice = ": place it inside the band, or leave out 'at'";
    if (problem.rfind("the head must stay out", 0) == 0) advice = ": each page clears that band";
    fault(where, std::string(what) + ": " + problem + advice);
  }

  // Encodes the head and the pages, then checks where each text lands on the screen, whether the
  // pages ever take up time, and whether the script fits.
  void check_script() {
    const uint8_t* widths = parts_.font->widths.data();
    parts_.script = page_script::encode(board_script(board_, widths));
    // Page lines are checked with in_band set, the head's name, number and slogans without it.
    const auto area = [&](Place place, const std::vector<uint8_t>& codes, bool in_band, const Where& where,
                          const char* what) {
      const std::string problem = page_script::screen_area_problem(place.x, place.y, codes, in_band, widths);
      if (!problem.empty()) place_fault(where, problem, what);
    };
    const Where name_where = board_.name.where.line ? board_.name.where : board_.name_where;
    area(head_place(board_, widths), head_codes(board_), false, name_where, "the name and number");
    // The count may already be at fault, so no more than the two slogans that have a place are
    // measured.
    for (size_t i = 0; i < board_.slogans.size() && i < 2; ++i) {
      const Slogan& slogan = board_.slogans[i];
      area(slogan_place(board_, i, widths), slogan_codes(board_, i), false,
           slogan.text.where.line ? slogan.text.where : slogan.where, i == 0 ? "the first slogan" : "the second slogan");
    }
    // Becomes true once some line types something or some page holds; a single one among all the
    // pages is enough.
    bool cycle_types = false;
    for (const Page& page : board_.pages) {
      for (size_t i = 0; i < page.lines.size(); ++i) {
        const std::vector<uint8_t> codes = text_codes(page.lines[i].text);
        // Comes before the skip below, so that a page with too many lines still counts as typing.
        cycle_types = cycle_types || page_script::types_something(codes);
        if (page.lines.size() > kMostLines) continue;  // no default rows to place them by
        area(line_place(page, i, widths), codes, true,
             page.lines[i].text.where.line ? page.lines[i].text.where : page.lines[i].where, "the line");
      }
      cycle_types = cycle_types || page.hold != 0;
    }
    // A board with no pages has its fault from check_fields and gets no second one here.
    if (!board_.pages.empty() && !cycle_types)
      fault(board_.pages.front().where,
            "the pages type nothing and hold for 0 s, so the typewriter would never end a step: give a line a "
            "character or a page a hold");
    // The block's script array has a fixed size, and encode_block copies into it without a check
    // of its own.
    if (parts_.script.bytes.size() > kPageScriptCapacity)
      fault(board_.pages.empty() ? Where{} : board_.pages.front().where,
            "the head and the pages need " + with_thousands(parts_.script.bytes.size()) + " bytes; the block holds " +
                with_thousands(kPageScriptCapacity) + ": shorten or remove lines");
  }

  void check_closing() {
    const uint32_t first = board_.closing_where.line + 1;
    const auto line_of = [&](size_t i) { return given(board_.closing_where) ? first + static_cast<uint32_t>(i) : 0u; };
    if (board_.closing.empty() && given(board_.closing_where))
      fault(board_.closing_where, "the closing text has no line: write it between closing and end closing");
    if (board_.closing.size() > kClosingLines)
      fault(line_of(kClosingLines), 0,
            "a 24th line of the closing text: it has at most 23 (with the error line and the DOS prompt they fill the "
            "25 lines of the screen)");
    std::vector<std::vector<uint8_t>> lines;
    // Lines past the 23rd are neither converted nor checked; the fault above stands for them all.
    for (size_t i = 0; i < board_.closing.size() && i < kClosingLines; ++i) {
      const console_text::Cp437Text line = console_text::to_cp437(board_.closing[i]);
      if (line.fault) {
        std::string message = line.fault->message;
        // The converter names a tab by its code point, which is put here in words a sysop knows.
        if (message.find("U+0009") != std::string::npos) message = "a tab: the closing text takes blanks";
        fault(line_of(i), static_cast<uint32_t>(line.fault->column),
              message + " (the DOS console shows code page 437: box drawing, accents and its other characters)");
      }
      // Code page 437 has one byte for each character, so byte k is column k + 1.
      for (size_t k = 0; k < line.bytes.size(); ++k)
        if (line.bytes[k] == '$')
          fault(line_of(i), static_cast<uint32_t>(k + 1), "'$' ends the text DOS prints, so the closing text cannot hold it");
      // A line that could not be converted is not measured as well, since its bytes may not show
      // its full width.
      if (line.bytes.size() > kClosingColumns && !line.fault)
        fault(line_of(i), static_cast<uint32_t>(kClosingColumns + 1),
              "the line is " + std::to_string(line.bytes.size()) + " characters wide; the DOS console shows 80");
      lines.push_back(line.bytes);
    }
    // The console text is the start-up error line, a line feed and a carriage return, and then the
    // closing text.
    parts_.console.assign(console_text::kStartupErrorLine,
                          console_text::kStartupErrorLine + std::strlen(console_text::kStartupErrorLine));
    parts_.console.push_back(0x0A);
    parts_.console.push_back(0x0D);
    const std::vector<uint8_t> closing = console_text::closing_bytes(lines);
    parts_.console.insert(parts_.console.end(), closing.begin(), closing.end());
    // The size compared and reported here includes the error line and its two end bytes, not the
    // closing text alone.
    if (parts_.console.size() > kConsoleTextCapacity)
      fault(board_.closing_where, "the closing text needs " + with_thousands(parts_.console.size()) +
                                      " bytes; the block holds " + with_thousands(kConsoleTextCapacity));
  }

  // Without a song of its own the board gets the built-in one, ready packed and not checked again.
  // Otherwise the score is compiled, and a fault in the score or a problem in the build ends the
  // check before any song data is taken over.
  void check_song() {
    if (!board_.song) {
      parts_.song.assign(assets::kBuiltinSong, assets::kBuiltinSong + assets::kBuiltinSongSize);
      std::copy(std::begin(assets::kBuiltinTrackStarts), std::end(assets::kBuiltinTrackStarts), parts_.track_starts.begin());
      parts_.song_period = assets::kBuiltinSongPeriod;
      return;
    }
    const uint32_t first = board_.song_where.line;  // score line k is file line first + k
    const auto score_line = [&](uint32_t line) { return line != 0 && first != 0 ? first + line : first; };
    const song::SongBuild build = song::build_song(*board_.song, song::board_song_rules());
    if (build.score_fault) {
      fault(score_line(build.score_fault->line), build.score_fault->column, "the song: " + build.score_fault->message);
      return;
    }
    for (const song::SongProblem& problem : build.problems) {
      std::string message = problem.message;
      // Removes the prefix that some messages already carry, so that it does not appear twice.
      if (message.rfind("song: ", 0) == 0) message.erase(0, 6);
      // Recognised by its wording, so a changed message would lose only this hint.
      if (message.find(" MIDI bytes, more than ") != std::string::npos)
        message += " (the MPU-401's share of a tick): start fewer notes at once";
      fault(score_line(problem.line), problem.column, "the song: " + message);
    }
    if (!build.problems.empty()) return;
    // The tracks lie back to back, so each starts where the one before ends: lengths of 100, 250
    // and 80 give starts 0, 100 and 350, and the fourth track starts at 430.
    size_t notes = 0, start = 0;
    for (size_t k = 0; k < build.song.tracks.size() && k < 4; ++k) {
      parts_.track_starts[k] = static_cast<uint16_t>(start);
      start += build.song.tracks[k].bytes.size();
      // The comparison adds 1 for a note and 0 for other events.
      for (const auto& event : build.song.tracks[k].events) notes += event.kind == song::TrackEvent::Kind::note;
    }
    if (notes == 0) fault(board_.song_where, "the song plays no note");
    if (build.song.score.length > song::kLongestBoardSong)
      fault(board_.song_where, "the song lasts " + with_thousands(build.song.score.length) + " ticks; at most " +
                                   with_thousands(song::kLongestBoardSong) + " (21 min 50 s) fit");
    if (build.song.bytes.size() > kSongDataCapacity)
      fault(board_.song_where, "the song needs " + with_thousands(build.song.bytes.size()) + " bytes; the block holds " +
                                   with_thousands(kSongDataCapacity) + ": shorten it");
    // Filled in even after the faults above. A length too big for the 16-bit period would be cut
    // here, but encode_block drops the parts as soon as there is a fault.
    parts_.song = build.song.bytes;
    parts_.song_period = static_cast<uint16_t>(build.song.score.length);
  }

  const Board& board_;
  std::vector<Fault>& faults_;
  BlockParts parts_;
};

}  // namespace

// Faults are added in the order of the checks, not of the file's lines; both callers sort them
// afterwards.
BlockParts assemble(const Board& board, std::vector<Fault>& faults) { return Checker(board, faults).run(); }

std::vector<Fault> check_board(const Board& board) {
  std::vector<Fault> faults;
  assemble(board, faults);
  // Faults without a line (0) come first, and those on the same line keep the order in which the
  // checks found them.
  std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) { return a.line < b.line; });
  return faults;
}

}  // namespace board
