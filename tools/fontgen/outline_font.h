// One TrueType face, rendered through FreeType into high-resolution
// coverage images.
#pragma once

#include <string>

#include "coverage.h"

namespace fontgen {

class OutlineFont {
 public:
  explicit OutlineFont(const std::string& path);
  ~OutlineFont();
  OutlineFont(const OutlineFont&) = delete;
  OutlineFont& operator=(const OutlineFont&) = delete;

  // The character's shape, `pixels_per_em` pixels to the em, cropped to its
  // ink. Throws std::runtime_error if the face has no such character.
  Coverage render(char32_t character, unsigned pixels_per_em) const;

 private:
  struct Handles;
  Handles* handles_;
};

}  // namespace fontgen
