/*
 * Enlarges a canvas by having each output pixel look up its source pixel's palette colour, one row
 * at a time.
 */
#include "canvas.h"
#include "palette.h"
#include "png_file.h"

namespace contact_sheet {

void write_png(const Canvas& canvas, int zoom, const std::string& path) {
  write_png_file(path, canvas.width() * zoom, canvas.height() * zoom, 3, [&](int y, uint8_t* row) {
    for (int x = 0; x < canvas.width() * zoom; ++x, row += 3) {
      // At zoom 3, output columns 3 to 5 read canvas column 1.
      const Rgb& c = kDacPalette[canvas.at(x / zoom, y / zoom) & 15];
      row[0] = widen(c.r);
      row[1] = widen(c.g);
      row[2] = widen(c.b);
    }
  });
}

}  // namespace contact_sheet
