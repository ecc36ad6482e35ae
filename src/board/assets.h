// What a board is made with besides its own file, packed from the intro's
// data at build time (generated board_assets.cpp): the built-in font and
// the full font's four drawn glyphs, the intro's own song, and the built-in
// board file itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace board::assets {

// The built-in font's columns, J, K, Z and 7 single dots (727 columns).
extern const uint8_t kBuiltinFont[];
extern const size_t kBuiltinFontSize;

// J, K, Z and 7 drawn, in that order: each one's width, and their columns
// back to back.
extern const uint8_t kFullGlyphWidths[4];
extern const uint8_t kFullGlyphColumns[];
extern const size_t kFullGlyphColumnsSize;

// The intro's song: its four tracks back to back, where each begins, and
// the ticks after which they loop.
extern const uint8_t kBuiltinSong[];
extern const size_t kBuiltinSongSize;
extern const uint16_t kBuiltinTrackStarts[4];
extern const uint16_t kBuiltinSongPeriod;

// src/data/board/stormharbour.board as it stood at build time.
extern const uint8_t kBuiltinBoardText[];
extern const size_t kBuiltinBoardTextSize;

}  // namespace board::assets
