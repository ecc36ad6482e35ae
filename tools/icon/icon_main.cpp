// stormharbour_icon HICOLOR_DIR
//
// Draws the program's icon from the intro's font and palette into an icon
// theme's folders: HICOLOR_DIR/NxN/apps/stormharbour.png for the usual
// sizes and HICOLOR_DIR/scalable/apps/stormharbour.svg, the 64-pixel art's
// pixels as squares.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "icon_art.h"
#include "icon_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s HICOLOR_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  try {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      const auto folder = root / name / "apps";
      std::filesystem::create_directories(folder);
      const auto pixels = size == 16 ? icon::average_down(icon::draw_icon(32)) : icon::colour(icon::draw_icon(size));
      icon::write_png(pixels, size, (folder / "stormharbour.png").string());
    }
    std::filesystem::create_directories(root / "scalable" / "apps");
    icon::write_svg(icon::draw_icon(64), (root / "scalable" / "apps" / "stormharbour.svg").string());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "stormharbour_icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
