// Writes the launcher's own pictures as PNG files into a folder:
//   make_launcher_pictures <folder>
// Their output is checked in under res/Images.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "launcher_picture_art.h"
#include "png_writer.h"

namespace {

void PutLe16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// The low half goes first to keep the whole value little-endian: 0x00012345 is written as 45 23 01
// 00.
void PutLe32(std::string& out, unsigned v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// An icon file whose images are PNG streams, as the shell reads them since Vista.
std::string IconFile(const std::vector<std::string>& pngs, const std::vector<int>& sizes) {
  // The layout is a 6-byte header, one 16-byte entry per image, then the image data. The two lists
  // run in parallel, so sizes must hold a value for each of the pngs.
  std::string out;
  PutLe16(out, 0);
  PutLe16(out, 1);  // icon
  PutLe16(out, static_cast<unsigned>(pngs.size()));
  // Offsets count from the start of the file. With five images the first one starts at 6 + 16 * 5
  // = 86, and the second at 86 plus the length of the first.
  unsigned offset = 6 + 16 * static_cast<unsigned>(pngs.size());
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    out.push_back(static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]));  // 0 means 256
    out.push_back(static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutLe16(out, 1);   // planes
    PutLe16(out, 32);  // bits per pixel
    PutLe32(out, static_cast<unsigned>(pngs[i].size()));
    PutLe32(out, offset);
    offset += static_cast<unsigned>(pngs[i].size());
  }
  // The streams must follow in the order of their entries with nothing between them, or the
  // offsets written above would point to the wrong bytes.
  for (const std::string& png : pngs) out += png;
  return out;
}

// A failed open leaves the stream in a failed state and the write then does nothing, so one test
// after the write covers both.
bool WriteWhole(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "cannot write %s\n", file.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_launcher_pictures <folder>\n");
    return 2;
  }
  // The first file that fails ends the run: pictures already written stay in the folder, and
  // tray.ico is not reached.
  for (const auto& art : nimbril::tools::DrawLauncherPictures()) {
    const std::string file = std::string(argv[1]) + "/" + nimbril::WideToUtf8(art.file_name);
    // Binary mode matters on Windows, where text mode would turn each 0x0A byte of the PNG into
    // two bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string png = nimbril::tools::EncodePngRgba(art.picture.View());
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  std::vector<std::string> pngs;
  std::vector<int> sizes;
  for (const auto& picture : nimbril::tools::DrawTrayIconSizes()) {
    pngs.push_back(nimbril::tools::EncodePngRgba(picture.View()));
    // Taken from the picture itself and pushed together with its PNG, which keeps the two lists in
    // step for IconFile.
    sizes.push_back(picture.Width());
  }
  return WriteWhole(std::string(argv[1]) + "/tray.ico", IconFile(pngs, sizes)) ? 0 : 1;
}
