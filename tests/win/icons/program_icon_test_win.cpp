/*
 * Checks that the icon written for a program is its own, at its largest size, and not a generic
 * picture. One test builds programs with known icons by copying the running test program and
 * replacing resources in the copy, then extracts the icon to a PNG and probes its pixels. The
 * other extracts the icons of real system programs and compares them with each other and with that
 * of a text file.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "support/icon_fixtures_win.h"
#include "items/icon_extract_win.h"
#include "support/test_support_win.h"
#include "toolkit/image_codec_win.h"

namespace nimbril {
namespace {

// A file that cannot be decoded becomes an empty bitmap, which callers catch through Empty() or
// their size checks.
raster::Bitmap ReadPng(const std::wstring& file) {
  std::optional<raster::Bitmap> b = DecodeImageFile(file);
  return b ? std::move(*b) : raster::Bitmap();
}

// Sizes are compared first, so the loops stay inside both pictures. Two empty bitmaps count as
// equal, which is why the callers rule out empty ones beforehand.
bool SamePixels(const raster::Bitmap& a, const raster::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

std::wstring ThisProgram() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return self;
}

// A copy of this test program carrying one icon group with a PNG image of each
// size, every image filled with its own colour.
bool MakeProgramWithIcon(const std::wstring& program,
                         const std::vector<std::pair<int, std::uint32_t>>& sizes_and_colors) {
  // FALSE lets the copy replace the tool.exe of the previous case.
  if (!CopyFileW(ThisProgram().c_str(), program.c_str(), FALSE)) return false;
  HANDLE update = BeginUpdateResourceW(program.c_str(), FALSE);
  if (!update) return false;
  std::string group = testing::IconDirectoryHeader(sizes_and_colors.size());
  WORD id = 1;
  bool ok = true;
  for (const auto& [size, color] : sizes_and_colors) {
    std::string png = testing::SolidPng(size, color);
    // Type 3 holds the single images under ids 1, 2, 3 and so on; type 14 below holds the group
    // that lists them. The group is written last because its entries need each image's byte size
    // and id.
    ok = ok && UpdateResourceW(update, MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(id),
                               MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), png.data(),
                               static_cast<DWORD>(png.size()));
    testing::AppendIconEntryStart(group, size, png.size());
    testing::AppendLe16(group, id++);
  }
  ok = ok && UpdateResourceW(update, MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(1),
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), group.data(),
                             static_cast<DWORD>(group.size()));
  // The update has to be ended after a failure too, or its handle stays open. Passing !ok then
  // discards the changes, and the result is true when both the updates and the final write
  // succeeded.
  return EndUpdateResourceW(update, !ok) && ok;
}

struct ProgramIconCase {
  const char* name;
  std::vector<std::pair<int, std::uint32_t>> images;
  int expected_size;
  std::uint32_t expected_color;
};

TEST(ExtractIconToPng, ProgramGetsItsOwnLargestIcon) {
  // No row starts with its largest image, so taking the first entry would fail.
  const std::vector<ProgramIconCase> cases = {
      {"256 and 48", {{48, 0xFF0000FFu}, {256, 0xFFFF0000u}, {32, 0xFF00FF00u}}, 256, 0xFFFF0000u},
      {"48 only", {{16, 0xFFFF0000u}, {48, 0xFF00FF00u}, {32, 0xFF0000FFu}}, 48, 0xFF00FF00u},
      // Between the two: grown onto the whole jumbo canvas, not left in a corner.
      {"64", {{16, 0xFFFF0000u}, {64, 0xFF00FF00u}, {32, 0xFF0000FFu}}, 256, 0xFF00FF00u},
      {"96", {{48, 0xFFFF0000u}, {96, 0xFF0000FFu}}, 256, 0xFF0000FFu},
      {"128", {{32, 0xFF00FF00u}, {128, 0xFFFF0000u}, {48, 0xFF0000FFu}}, 256, 0xFFFF0000u},
  };
  testing::TempDir dir;
  for (const ProgramIconCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring program = dir / L"tool.exe";
    const std::wstring target = dir / L"tool.exe.png";
    // The cases share one target name, so the old PNG is deleted first. Otherwise a failed
    // extraction could pass on the previous picture.
    DeleteFileW(target.c_str());
    ASSERT_TRUE(MakeProgramWithIcon(program, c.images));
    ASSERT_TRUE(ExtractIconToPng(program, target));
    const raster::Bitmap png = ReadPng(target);
    ASSERT_EQ(png.Width(), c.expected_size);
    ASSERT_EQ(png.Height(), c.expected_size);
    const int last = c.expected_size - 1;
    // The centre and the four corners must have the icon's colour. A 64 px image left in one
    // corner of the 256 px canvas would miss the pixel at (255, 255).
    EXPECT_EQ(png.At(c.expected_size / 2, c.expected_size / 2), c.expected_color);
    EXPECT_EQ(png.At(0, 0), c.expected_color);
    EXPECT_EQ(png.At(last, 0), c.expected_color);
    EXPECT_EQ(png.At(0, last), c.expected_color);
    EXPECT_EQ(png.At(last, last), c.expected_color);
  }
}

// The icon of a system program is its own, not the picture of a plain document.
TEST(ExtractIconToPng, ProgramsDoNotShareTheDocumentIcon) {
  testing::TempDir dir;
  wchar_t windows[MAX_PATH] = {};
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  const std::wstring system = std::wstring(windows) + L"\\system32\\";
  ASSERT_TRUE(testing::WriteBytes(dir / L"note.txt", "text"));
  ASSERT_TRUE(ExtractIconToPng(dir / L"note.txt", dir / L"note.txt.png"));
  const raster::Bitmap document = ReadPng(dir / L"note.txt.png");
  ASSERT_FALSE(document.Empty());
  std::vector<raster::Bitmap> seen;
  for (const std::wstring& program :
       {system + L"notepad.exe", system + L"taskmgr.exe", system + L"cmd.exe"}) {
    SCOPED_TRACE(std::string(program.begin(), program.end()));
    // Names the files 0.png, 1.png and 2.png after the number of pictures seen so far.
    const std::wstring cached = dir / (std::to_wstring(seen.size()) + L".png");
    ASSERT_TRUE(ExtractIconToPng(program, cached));
    raster::Bitmap png = ReadPng(cached);
    ASSERT_FALSE(png.Empty());
    EXPECT_FALSE(SamePixels(png, document));
    // Compares with the earlier pictures before this one is added, so the three programs give
    // three pairs.
    for (const raster::Bitmap& other : seen) EXPECT_FALSE(SamePixels(png, other));
    seen.push_back(std::move(png));
  }
}

}  // namespace
}  // namespace nimbril
