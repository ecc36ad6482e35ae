// A board as its file describes it: the sysop's name, number, slogan, pages,
// closing text and, if given, palette, full font and song. Every field
// remembers where its file gave it (line and column from 1; 0 where the
// file did not), so that faults can point there and an editor can find and
// replace the line of a field.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace board {

struct Where {
  uint32_t line = 0;
  uint32_t column = 0;
};

// A text between double quotes: characters of the font, and in the typed
// texts of slogans and pages {wait N} (N x 0.4 s) and {rule N} (N hyphens).
struct TextPiece {
  enum class Kind : uint8_t { kCharacters, kWait, kRule };
  Kind kind = Kind::kCharacters;
  std::string characters;  // kCharacters: capitals, digits, blanks, ! / - ( ) : .
  uint8_t count = 0;       // kWait: 1 to 31; kRule: 1 to 255
  uint32_t column = 0;     // of the piece's first character, or of its '{'
};

struct Text {
  std::vector<TextPiece> pieces;
  Where where;  // of the opening quote
};

struct Place {
  uint16_t x = 0;
  uint16_t y = 0;
  bool operator==(const Place&) const = default;
};

// Where a line goes: its default place, centred on its default row, or
// exactly at x,y.
enum class Placing : uint8_t { kDefault, kCentred, kAt };

struct Slogan {
  Text text;
  Placing placing = Placing::kDefault;  // the default is centred on its row
  Place at;
  Where where;
};

struct PageLine {
  Text text;
  Placing placing = Placing::kDefault;
  Place at;
  Where where;
};

struct Page {
  uint8_t hold = 10;          // wait units of 0.4 s after the last line, 0 to 31
  std::optional<Place> hold_at;  // the hold as a record of its own, drawn nowhere
  std::vector<PageLine> lines;
  Where where;
};

struct Colour {
  uint8_t index = 0;
  std::array<uint8_t, 3> rgb{};
  Where where;
};

struct Board {
  Text name;
  Where name_where;
  std::optional<Text> logo;  // default: the name without its blanks
  Where logo_where;
  Text number;
  Where number_where;
  std::optional<Place> head_at;  // default: centred on row 115
  Where head_where;
  std::vector<Slogan> slogans;   // two
  std::string theme = "harbour";
  Where theme_where;
  std::vector<Colour> colours;   // over the theme, each index once
  bool full_font = false;
  Where font_where;
  std::vector<Page> pages;
  std::vector<std::string> closing;  // its lines as written, UTF-8
  Where closing_where;               // of the line "closing"; the text follows it
  std::optional<std::string> song;   // a score, as written
  Where song_where;                  // of the line "song"; the score follows it
};

}  // namespace board
