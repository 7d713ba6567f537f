// Writes the stock item icons of the icon cache as PNG files into a folder:
//   make_stock_icons <folder>
// Their output is checked in under res/Images/Default.
#include <cstdio>
#include <fstream>
#include <string>

#include "base/text.h"
#include "png_writer.h"
#include "stock_icon_art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_stock_icons <folder>\n");
    return 2;
  }
  for (const auto& art : nimbril::tools::DrawStockIcons()) {
    const std::string file = std::string(argv[1]) + "/" + nimbril::WideToUtf8(art.name) + ".png";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string png = nimbril::tools::EncodePngRgba(art.picture.View());
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
