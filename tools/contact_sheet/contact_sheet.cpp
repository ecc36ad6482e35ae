// contact_sheet [--zoom N] OUTPUT_PNG
//
// Draws the packed font the ways the intro shows it, to judge the art: every
// glyph at 1x in the typewriter's shades and at 2x in the logo's colours,
// lines of typed text, and the logo word, plain and with its corners rounded.
#include <cstdio>
#include <exception>
#include <string>

#include "canvas.h"
#include "data/font.h"
#include "glyph_drawing.h"

namespace {

using contact_sheet::Canvas;

constexpr int kMargin = 16;
constexpr int kLine = kGlyphRows + 8;
constexpr int kLogoLine = 2 * kGlyphRows + 12;

constexpr const char* kTypedLines[] = {
    "THE FASTEST BOARD ON THE COAST!",
    "ONLINE 24 HOURS: 1200 MB - V.32BIS (14400)",
    "WORLD HEADQUARTERS - NODE 2:380/164.",
    "ABCDEFGHI LMNOPQRSTUVWXY 01234568 9!/-():.",
    "----------------------------------------",
};

int draw_sheet(Canvas& canvas) {
  int y = kMargin;
  // Every glyph at 1x, typewriter spacing.
  int x = kMargin;
  for (int i = 0; i < kGlyphCount; ++i) {
    x += contact_sheet::draw_glyph(canvas, x, y, i, 1, 0) + 2;
  }
  y += kLine + 8;
  for (const char* line : kTypedLines) {
    contact_sheet::draw_typed_text(canvas, kMargin, y, line);
    y += kLine;
  }
  y += 8;
  // Every glyph at 2x in the logo colours, a little apart.
  const int split = 26;
  for (int from : {0, split}) {
    x = kMargin;
    for (int i = from; i < (from == 0 ? split : kGlyphCount); ++i) {
      x += contact_sheet::draw_glyph(canvas, x, y, i, 2, 8) + 6;
    }
    y += kLogoLine;
  }
  // The logo word as drawn, and after the corner pass.
  const int width = contact_sheet::draw_logo_word(canvas, kMargin, y, "STORMHARBOUR");
  const int rounded_x = kMargin + width + 32;
  contact_sheet::draw_logo_word(canvas, rounded_x, y, "STORMHARBOUR");
  contact_sheet::round_logo_corners(canvas, rounded_x, y, width, 2 * kGlyphRows);
  y += kLogoLine;
  return y + kMargin;
}

}  // namespace

int main(int argc, char** argv) {
  int zoom = 1;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--zoom" && i + 1 < argc) {
      zoom = std::stoi(argv[++i]);
    } else if (output.empty() && arg.front() != '-') {
      output = arg;
    } else {
      output.clear();
      break;
    }
  }
  if (output.empty() || zoom < 1) {
    std::fprintf(stderr, "usage: %s [--zoom N] OUTPUT_PNG\n", argv[0]);
    return 2;
  }
  try {
    Canvas measure(1160, 1000);
    const int height = draw_sheet(measure);
    Canvas canvas(1160, height);
    draw_sheet(canvas);
    contact_sheet::write_png(canvas, zoom, output);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "contact_sheet: %s\n", error.what());
    return 1;
  }
  return 0;
}
