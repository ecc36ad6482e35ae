/*
 * Holds the fixed table of palettes and the lookups over it. The search by name and the list of
 * names both read the one table, so a new entry reaches both, while the array's size in the return
 * type has to grow with it.
 */
#include "board/themes.h"

#include <string>

namespace board {

const std::array<Theme, 4>& themes() {
  // A static local, so pointers that find_theme returns into it stay valid after the call.
  static const std::array<Theme, 4> kThemes = {{
      {"harbour", "green text, a blue logo, white sand (the built-in colours)",
       {0,  0,  0,  12, 32, 11, 20, 37, 20, 28, 44, 28, 36, 51, 36, 46, 56, 44, 52, 59, 52, 60, 60, 60,
        63, 63, 63, 12, 12, 40, 20, 20, 44, 28, 28, 52, 36, 36, 56, 44, 44, 56, 52, 52, 60, 60, 60, 60}},
      {"amber", "an amber monitor's text, a copper logo, cream sand",
       {0,  0,  0,  22, 10, 2,  32, 16, 3,  41, 23, 5,  49, 30, 8,  56, 38, 12, 60, 47, 22, 62, 57, 40,
        63, 63, 54, 22, 6,  3,  31, 10, 5,  39, 15, 7,  47, 21, 9,  53, 30, 14, 58, 42, 25, 62, 57, 40}},
      {"ice", "cyan text, a violet logo, white sand",
       {0,  0,  0,  4,  16, 24, 8,  24, 32, 12, 32, 40, 19, 40, 48, 29, 48, 54, 41, 55, 60, 55, 61, 63,
        63, 63, 63, 16, 8,  32, 23, 13, 40, 31, 19, 47, 38, 27, 53, 45, 37, 58, 51, 47, 61, 55, 61, 63}},
      {"neon", "magenta text, a teal logo, white sand",
       {0,  0,  0,  20, 4,  20, 29, 7,  30, 38, 11, 39, 46, 17, 47, 54, 27, 55, 59, 41, 60, 62, 55, 62,
        63, 63, 63, 3,  16, 20, 5,  23, 29, 9,  31, 37, 15, 39, 45, 25, 47, 51, 39, 55, 57, 62, 55, 62}},
  }};
  return kThemes;
}

const Theme* find_theme(std::string_view name) {
  for (const Theme& theme : themes())
    if (name == theme.name) return &theme;
  return nullptr;
}

std::string_view theme_names() {
  // Built on the first call and kept, because the returned view points into it.
  static const std::string kNames = [] {
    std::string names;
    // With four themes, index 0 gets no separator, 1 and 2 a comma, and 3 the " or ".
    for (size_t i = 0; i < themes().size(); ++i)
      names += std::string(i == 0 ? "" : i + 1 == themes().size() ? " or " : ", ") + themes()[i].name;
    return names;
  }();
  return kNames;
}

}  // namespace board
