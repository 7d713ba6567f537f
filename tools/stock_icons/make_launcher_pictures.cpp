// Writes the launcher's own pictures as PNG files into a folder:
//   make_launcher_pictures <folder>
// Their output is checked in under res/Images.
#include <cstdio>
#include <fstream>
#include <string>

#include "base/text.h"
#include "launcher_picture_art.h"
#include "png_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_launcher_pictures <folder>\n");
    return 2;
  }
  for (const auto& art : nimbril::tools::DrawLauncherPictures()) {
    const std::string file = std::string(argv[1]) + "/" + nimbril::WideToUtf8(art.file_name);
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
