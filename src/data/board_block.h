// The board: every table a sysop's board file changes, in one block of fixed
// capacity. The intro reads its texts, font, palette and song from here; the
// block is one variable (the song's track records in it change during a
// run), laid out alike on every machine (little-endian, bytes and 16-bit
// words only), so that a writer can find it in a built program by its magic
// and put another board's block in its place.
#pragma once

#include <stddef.h>
#include <stdint.h>

// "StormHarbourBrd" and its NUL: found exactly once in a built program.
inline constexpr char kBoardMagic[16] = "StormHarbourBrd";
inline constexpr uint16_t kBoardFormatVersion = 1;

inline constexpr uint8_t kBoardGlyphCount = 43;
inline constexpr uint8_t kBoardTrackCount = 4;

// Capacities. The logo: 292 glyph columns at most, and its end byte. The
// font: the built-in 727 columns less the four one-column dots, plus J, K, Z
// and 7 drawn at up to 24 columns each. The console text: the start-up error
// line, then 23 lines of up to 80 columns with their LF CR breaks and the '$'.
inline constexpr uint16_t kLogoTextCapacity = 296;
inline constexpr uint16_t kFontDataCapacity = (727 - 4 + 4 * 24) * 12;  // 9828
inline constexpr uint16_t kPageScriptCapacity = 4096;
inline constexpr uint16_t kConsoleTextCapacity = 1936;
inline constexpr uint16_t kSongDataCapacity = 12288;

// One track's place in the song; the sequencer moves it on every tick.
struct TrackStateRecord {
  uint16_t countdown;      // ticks until the track reads its next events
  uint16_t position;       // index of the track's next event byte
  uint16_t loop_position;  // where reading goes on after a loop event
};

struct BoardBlock {
  char magic[16];
  uint16_t version;
  uint16_t size;  // of the whole block, header included
  // Ticks after which every track loops; the intro does not need it, a host
  // that captures the song does.
  uint16_t song_period;
  uint16_t page_script_loop_point;
  TrackStateRecord track_state[kBoardTrackCount];  // as at load: countdown 1, at the track's start
  uint8_t screen_palette[16 * 3];
  uint8_t glyph_widths[kBoardGlyphCount];
  uint8_t reserved;  // 0; keeps what follows at an even offset
  uint8_t logo_text[kLogoTextCapacity];
  uint8_t font_data[kFontDataCapacity];
  uint8_t page_script[kPageScriptCapacity];
  char console_text[kConsoleTextCapacity];
  uint8_t song_data[kSongDataCapacity];
};

// The same bytes at the same offsets on the 16-bit DOS build, natively and
// in WebAssembly.
static_assert(offsetof(BoardBlock, version) == 16);
static_assert(offsetof(BoardBlock, size) == 18);
static_assert(offsetof(BoardBlock, song_period) == 20);
static_assert(offsetof(BoardBlock, page_script_loop_point) == 22);
static_assert(offsetof(BoardBlock, track_state) == 24);
static_assert(sizeof(TrackStateRecord) == 6);
static_assert(offsetof(BoardBlock, screen_palette) == 48);
static_assert(offsetof(BoardBlock, glyph_widths) == 96);
static_assert(offsetof(BoardBlock, logo_text) == 140);
static_assert(offsetof(BoardBlock, font_data) == 436);
static_assert(offsetof(BoardBlock, page_script) == 10264);
static_assert(offsetof(BoardBlock, console_text) == 14360);
static_assert(offsetof(BoardBlock, song_data) == 16296);
static_assert(sizeof(BoardBlock) == 28584);

// Generated from the built-in board file at build time.
extern BoardBlock Board;
