// The fixed layout of the closing text: what each of its 23 lines must be.
#pragma once

#include <cstdint>

namespace console_text {

enum class Shape : uint8_t {
  kVerbatim,    // exactly `text`
  kBlank,       // empty
  kSingleRule,  // 0xC4 across the line
  kDoubleRule,  // 0xCD across the line
  kIndented,    // `indent` blanks, then text without leading or trailing blanks
  kBoardName,   // the board's name, BBS and its 13-character telephone number
  kQuotedName,  // indented text holding one name between double quotes
};

struct LineLayout {
  uint8_t length;
  Shape shape;
  uint8_t indent;
  const char* text;
};

inline constexpr const char kStartupErrorLine[] = "This intro requires 196Kb free and a VGA card.";

inline constexpr const char kBoardNameLead[] = "                    STORMHARBOUR BBS        ";

inline constexpr int kClosingLineCount = 23;

inline constexpr LineLayout kClosingLayout[kClosingLineCount] = {
    {73, Shape::kVerbatim, 0,
     "To hear this intro's music you must use an OPL2 (AdLib, SoundBlaster) or "},
    {73, Shape::kVerbatim, 0,
     "General Midi (MPU, MegaEm) device. Every sound card supports one of them."},
    {0, Shape::kBlank, 0, nullptr},
    {60, Shape::kIndented, 0, nullptr},  // greeting from the makers
    {0, Shape::kBlank, 0, nullptr},
    {72, Shape::kSingleRule, 0, nullptr},
    {57, Shape::kIndented, 20, nullptr},  // slogan
    {72, Shape::kDoubleRule, 0, nullptr},
    {57, Shape::kBoardName, 0, nullptr},
    {72, Shape::kDoubleRule, 0, nullptr},
    {72, Shape::kIndented, 0, nullptr},  // network addresses
    {72, Shape::kIndented, 0, nullptr},  // world headquarters
    {70, Shape::kIndented, 2, nullptr},  // distribution site
    {68, Shape::kIndented, 4, nullptr},  // national headquarters ...
    {67, Shape::kIndented, 5, nullptr},
    {70, Shape::kIndented, 2, nullptr},
    {68, Shape::kIndented, 3, nullptr},
    {59, Shape::kIndented, 14, nullptr},  // sound-card maker's node
    {53, Shape::kQuotedName, 21, nullptr},  // disk magazine's voting site
    {59, Shape::kIndented, 19, nullptr},  // sound-card maker's company name
    {72, Shape::kSingleRule, 0, nullptr},
    {58, Shape::kIndented, 19, nullptr},  // modem, hours, storage
    {72, Shape::kDoubleRule, 0, nullptr},
};

}  // namespace console_text
