// pack_font FONT_TXT OUTPUT_CPP: checks the font's art and writes FontData.
#include "font_packer.h"
#include "pack_output.h"

int main(int argc, char** argv) {
  return pack::run(argc, argv, [](const std::string& text) {
    return font_pack::font_data_source(font_pack::pack_font(text));
  });
}
