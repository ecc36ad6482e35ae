/*
 * Turns a parsed text into the byte string the font's codes form, and back into readable forms.
 * Each of the three text functions walks the pieces once, in order, and differs in what it makes
 * of a wait or a rule.
 */
#include "board/text_codes.h"

#include <cstring>

namespace board {
namespace {

constexpr char kPunctuation[] = "!/-():.";  // codes 0x65 to 0x6B in this order
constexpr uint8_t kHyphen = 0x67;

}  // namespace

uint8_t character_code(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c);
  // '7' becomes 0x5B + 7 = 0x62; '9' ends the range at 0x64, just below the punctuation.
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(0x5B + (c - '0'));
  if (c == ' ') return 0x20;
  // strchr also finds the string's terminating NUL, so without this test '\0' would come out as
  // 0x6C.
  const char* mark = c != '\0' ? std::strchr(kPunctuation, c) : nullptr;
  // The code follows from the mark's place: ':' is at index 5, so 0x65 + 5 = 0x6A.
  return mark != nullptr ? static_cast<uint8_t>(0x65 + (mark - kPunctuation)) : 0;
}

std::vector<uint8_t> text_codes(const Text& text) {
  std::vector<uint8_t> codes;
  for (const TextPiece& piece : text.pieces) {
    switch (piece.kind) {
      case TextPiece::Kind::kCharacters:
        for (const char c : piece.characters) codes.push_back(character_code(c));
        break;
      case TextPiece::Kind::kWait:
        codes.push_back(piece.count);
        break;
      case TextPiece::Kind::kRule:
        codes.insert(codes.end(), piece.count, kHyphen);
        break;
    }
  }
  return codes;
}

std::string text_source(const Text& text) {
  std::string source;
  for (const TextPiece& piece : text.pieces) {
    switch (piece.kind) {
      case TextPiece::Kind::kCharacters:
        source += piece.characters;
        break;
      case TextPiece::Kind::kWait:
        source += "{wait " + std::to_string(piece.count) + "}";
        break;
      case TextPiece::Kind::kRule:
        source += "{rule " + std::to_string(piece.count) + "}";
        break;
    }
  }
  return source;
}

std::string text_characters(const Text& text) {
  std::string characters;
  for (const TextPiece& piece : text.pieces)
    if (piece.kind == TextPiece::Kind::kCharacters) characters += piece.characters;
  return characters;
}

}  // namespace board
