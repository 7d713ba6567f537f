/*
 * Checks how items get their icon files, how icons of deleted items are retired to a backup, and
 * how folder pictures are put together from the children's icons. The tests work in a temporary
 * data tree that the fixture builds anew for each of them, and the code under test finds it
 * through the paths in folders_. The folder tests also create one solid picture per child and
 * record its colour in colors_, so that cells of the composed picture can be traced back to their
 * child. Pictures arrive through callbacks, which the tests collect and then inspect.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/file_io.h"
#include "support/icon_fixtures_win.h"
#include "items/folder_icon_win.h"
#include "items/icon_cache_win.h"
#include "items/icon_compose.h"
#include "items/item_data.h"
#include "support/test_support_win.h"
#include "toolkit/image_codec_win.h"

namespace nimbril {
namespace {

using testing::MakePicture;

// A data tree in a temporary folder: Icons\ (with Default\), Links\, Res\Images\.
class IconCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parents stand before their subfolders in the list, because CreateDirectoryW makes only the
    // last level of a path.
    for (const wchar_t* sub : {L"Icons", L"Icons\\Default", L"Links", L"Res", L"Res\\Images",
                               L"Folders", L"Programs", L"Programs\\A", L"Programs\\B"}) {
      CreateDirectoryW((dir_ / sub).c_str(), nullptr);
    }
    // These paths end in a backslash, unlike the names used to create the folders.
    folders_ = {dir_ / L"Icons\\", dir_ / L"Links\\", dir_ / L"Res\\"};
    const raster::Bitmap grey = MakePicture(4, 4, [](int, int) { return 0xFF808080u; });
    ASSERT_TRUE(SavePng(grey.View(), dir_ / L"Res\\Images\\defaultIcon.png"));
  }

  // Copies the running test program to the given name, which yields a real executable without
  // shipping one. The subfolder in the name must be one that SetUp created; an existing copy is
  // overwritten.
  std::wstring Program(const std::wstring& name) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring path = dir_ / (L"Programs\\" + name);
    CopyFileW(self, path.c_str(), FALSE);
    return path;
  }

  testing::TempDir dir_;
  IconFolders folders_;
};

// The cache goes by file name alone, not by folder: A\setup.exe and B\setup.exe both lead to
// setup.exe.png. Whichever comes first fills the file and the other takes it over.
TEST_F(IconCacheTest, TwoSetupProgramsShareOneCacheFile) {
  const std::wstring a = Program(L"A\\setup.exe");
  const std::wstring b = Program(L"B\\setup.exe");
  const ResolvedIcon first = ResolveItemIcon(ItemIconFacts{1, L"", a}, folders_);
  EXPECT_EQ(first.file, dir_ / L"Icons\\setup.exe.png");
  // The icon field is set when an icon was newly extracted; it holds the bare file name, without
  // the folder.
  ASSERT_TRUE(first.icon_field.has_value());
  EXPECT_EQ(*first.icon_field, L"setup.exe.png");
  ASSERT_TRUE(FileExists(first.file));

  const ResolvedIcon second = ResolveItemIcon(ItemIconFacts{2, L"", b}, folders_);
  EXPECT_EQ(second.file, first.file);
  EXPECT_FALSE(second.icon_field.has_value());  // found in the cache, not extracted
}

TEST_F(IconCacheTest, MissingTargetsAndStockNamesEndWithTheFallback) {
  const std::wstring fallback = dir_ / L"Res\\Images\\defaultIcon.png";
  EXPECT_EQ(ResolveItemIcon(ItemIconFacts{1, L"", L"C:\\no\\such\\tool.exe"}, folders_).file, fallback);
  EXPECT_EQ(ResolveItemIcon(ItemIconFacts{2, L"", L"http://example.org"}, folders_).file, fallback);
  // The same kind of address gave the fallback a moment ago, so a stock icon added later must be
  // picked up. The leading blanks and capitals of the next address check that its scheme is
  // trimmed and lowered to http before the lookup.
  const raster::Bitmap blue = MakePicture(4, 4, [](int, int) { return 0xFF0000FFu; });
  ASSERT_TRUE(SavePng(blue.View(), dir_ / L"Icons\\Default\\http.png"));
  EXPECT_EQ(ResolveItemIcon(ItemIconFacts{3, L"", L"  HTTP://example.org"}, folders_).file,
            dir_ / L"Icons\\Default\\http.png");
}

TEST_F(IconCacheTest, DeletedShortcutsIconMovesToTheBackup) {
  const std::wstring program = Program(L"A\\tool.exe");
  TscItemData item;
  item.SetPath(program);
  const ResolvedIcon resolved = ResolveItemIcon(ItemFacts(item), folders_);
  ASSERT_EQ(resolved.file, dir_ / L"Icons\\tool.exe.png");
  // Read before the retirement, since the cached file is gone afterwards and the backup is
  // compared with these bytes.
  const std::string bytes = testing::ReadBytes(resolved.file);

  const std::wstring backup = dir_ / L"Backup\\Icons\\";
  CreateDirectoryW((dir_ / L"Backup").c_str(), nullptr);  // Icons\ itself is created on demand
  ASSERT_TRUE(RetireItemIcon(item, folders_, backup));
  EXPECT_FALSE(FileExists(resolved.file));
  EXPECT_EQ(testing::ReadBytes(backup + L"tool.exe.png"), bytes);

  // Adding the same program again extracts its icon again.
  const ResolvedIcon again = ResolveItemIcon(ItemFacts(item), folders_);
  EXPECT_EQ(again.file, resolved.file);
  // A value here shows a fresh extraction; a hit in the cache would leave it unset.
  EXPECT_TRUE(again.icon_field.has_value());
}

TEST_F(IconCacheTest, RetirementKeepsStockIconsAndTheUsersOwnPictures) {
  // Not created beforehand, so the copy found below also shows that retirement makes this folder
  // itself.
  const std::wstring backup = dir_ / L"Backup\\";
  const raster::Bitmap pic = MakePicture(4, 4, [](int, int) { return 0xFF00FF00u; });
  ASSERT_TRUE(SavePng(pic.View(), dir_ / L"Icons\\Default\\Computer.png"));
  ASSERT_TRUE(SavePng(pic.View(), dir_ / L"mine.png"));

  TscItemData system_item;
  system_item.SetPath(L"Computer");
  // False means that no file was taken out of the cache. Stock icons are not tied to a single item
  // and so have to stay.
  EXPECT_FALSE(RetireItemIcon(system_item, folders_, backup));
  EXPECT_TRUE(FileExists(dir_ / L"Icons\\Default\\Computer.png"));

  TscItemData own;
  own.SetPath(L"C:\\whatever.exe");
  own.icon = dir_ / L"mine.png";
  // The result is false here although a copy reaches the backup: it tells whether the icon was
  // moved, not whether it was saved.
  EXPECT_FALSE(RetireItemIcon(own, folders_, backup));
  EXPECT_TRUE(FileExists(dir_ / L"mine.png"));        // the user's file stays
  EXPECT_TRUE(FileExists(backup + L"mine.png"));      // and a copy is kept

  // A folder item with neither path nor icon has nothing to retire.
  TscItemData folder;
  folder.isFolder = true;
  EXPECT_FALSE(RetireItemIcon(folder, folders_, backup));
}

class FolderPictureTest : public IconCacheTest {
 protected:
  // Children whose icons are solid pictures of distinct colours.
  FolderIconFacts FolderWith(int children) {
    // The folder has id 100 and its children count from 1, so the ids do not clash in these tests.
    // The identifier in braces is also the name of the folder's picture file.
    FolderIconFacts folder{100, L"{11111111-2222-3333-4444-555555555555}", false, {}};
    for (int i = 0; i < children; ++i) {
      // Green grows by 0x10 and blue by 0x0F per child: the first gets 0xFF001000, the eleventh
      // 0xFF00B096. Red stays 0 for these counts, so no child matches the background 0xFF202020.
      const raster::Pixel color = 0xFF000000u | static_cast<raster::Pixel>(0x10 * (i + 1)) << 8 |
                                  static_cast<raster::Pixel>(0x0F * i);
      // Entries are added and never cleared, so a test may call FolderWith only once if colour i
      // is to belong to child i + 1.
      colors_.push_back(color);
      const std::wstring file = dir_ / (L"child" + std::to_wstring(i) + L".png");
      // A solid picture keeps its colour when it is scaled, so cells can be compared exactly.
      const raster::Bitmap b = MakePicture(48, 48, [color](int, int) { return color; });
      EXPECT_TRUE(SavePng(b.View(), file));
      folder.children.push_back({static_cast<std::uint64_t>(i + 1), file, L"C:\\x.exe"});
    }
    return folder;
  }
  FolderIconSources Sources() {
    const raster::Bitmap bg = MakePicture(128, 128, [](int, int) { return 0xFF202020u; });
    return {folders_, dir_ / L"Folders\\", raster::SharedBitmap::Publish(bg.Clone())};
  }
  std::vector<raster::Pixel> colors_;
};

// Needs at least eleven colours, because the last loop looks for the tenth and eleventh. A failed
// assertion leaves only this helper, and the calling test goes on.
void ExpectNineCells(const raster::Bitmap& picture, const std::vector<raster::Pixel>& colors) {
  ASSERT_EQ(picture.Width(), 128);
  for (int i = 0; i < 9; ++i) {
    const raster::IntRect cell = FolderCellRect(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(picture.At(cell.left, cell.top), colors[static_cast<std::size_t>(i)]);
    // Right and bottom lie just outside the cell, so its last pixel is one less in both
    // directions. Checking two opposite corners shows that the picture fills its cell.
    EXPECT_EQ(picture.At(cell.right - 1, cell.bottom - 1), colors[static_cast<std::size_t>(i)]);
    EXPECT_EQ(picture.At(cell.right + 2, cell.top + 5), 0xFF202020u);  // the gap
  }
  // Searches the whole picture, since a surplus child could have been drawn outside the nine cells
  // as well.
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      ASSERT_NE(picture.At(x, y), colors[9]);
      ASSERT_NE(picture.At(x, y), colors[10]);
    }
  }
}

TEST_F(FolderPictureTest, ElevenChildrenShowNineInThreeRows) {
  const FolderIconFacts folder = FolderWith(11);
  std::vector<ItemPicture> delivered;
  ComposeFolderIcon(folder, Sources(), [&](ItemPicture p) { delivered.push_back(std::move(p)); }, {});
  ASSERT_FALSE(delivered.empty());
  // Children may be delivered along the way; the folder's own picture has to come last.
  const ItemPicture& last = delivered.back();
  EXPECT_TRUE(last.is_folder_picture);
  EXPECT_EQ(last.item_id, 100u);
  ExpectNineCells(*last.picture, colors_);

  const std::optional<raster::Bitmap> saved =
      DecodeImageFile(dir_ / L"Folders\\{11111111-2222-3333-4444-555555555555}.png");
  // The saved file has to show the same cells as the picture that was delivered.
  ASSERT_TRUE(saved.has_value());
  ExpectNineCells(*saved, colors_);
}

TEST_F(FolderPictureTest, PageLoadUsesTheCachedPictureAndStillLoadsEveryChild) {
  FolderIconFacts folder = FolderWith(11);
  const raster::Bitmap stored = MakePicture(128, 128, [](int, int) { return 0xFFABCDEFu; });
  const std::wstring cached = dir_ / L"Folders\\{11111111-2222-3333-4444-555555555555}.png";
  ASSERT_TRUE(SavePng(stored.View(), cached));
  std::map<std::uint64_t, raster::SharedBitmap> got;
  LoadFolderIcons(folder, Sources(), [&](ItemPicture p) { got[p.item_id] = p.picture; }, {});
  // The map keeps one entry per id, so 12 means that every expected item arrived, though not that
  // each came only once.
  EXPECT_EQ(got.size(), 12u);  // the folder and all eleven children
  // This colour exists only in the stored file, so the picture was read from there and not
  // composed.
  EXPECT_EQ(got[100]->At(5, 5), 0xFFABCDEFu);
  EXPECT_EQ(got[11]->At(0, 0), colors_[10]);

  // Without the cached file the page load composes and saves it.
  ASSERT_TRUE(DeleteFileW(cached.c_str()));
  // Old entries would hide a picture that is not delivered the second time.
  got.clear();
  LoadFolderIcons(folder, Sources(), [&](ItemPicture p) { got[p.item_id] = p.picture; }, {});
  ExpectNineCells(*got[100], colors_);
  EXPECT_TRUE(FileExists(cached));
}

TEST_F(FolderPictureTest, CustomPictureIsKeptAndStoppingEndsBeforeTheNextChild) {
  FolderIconFacts folder = FolderWith(3);
  folder.customfolderIcon = true;
  const raster::Bitmap custom = MakePicture(64, 64, [](int, int) { return 0xFF123456u; });
  const std::wstring cached = dir_ / L"Folders\\{11111111-2222-3333-4444-555555555555}.png";
  ASSERT_TRUE(SavePng(custom.View(), cached));
  std::vector<ItemPicture> delivered;
  ComposeFolderIcon(folder, Sources(), [&](ItemPicture p) { delivered.push_back(std::move(p)); }, {});
  // With a custom picture only the folder itself is delivered, none of its three children.
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].picture->At(3, 3), 0xFF123456u);
  // Comparing bytes shows that the file was left alone, and not recomposed from the children.
  EXPECT_EQ(testing::ReadBytes(cached), *EncodePng(custom.View()));

  // Clearing the flag recomposes at once.
  folder.customfolderIcon = false;
  // The stop function is asked before each child. The first answer is 1 > 1, false, so child 1 is
  // delivered; the second is 2 > 1, true, and the work ends there with neither a second child nor
  // a folder picture.
  int asked = 0;
  delivered.clear();
  ComposeFolderIcon(folder, Sources(), [&](ItemPicture p) { delivered.push_back(std::move(p)); },
                    [&] { return ++asked > 1; });  // stop before the second child
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].item_id, 1u);
  EXPECT_EQ(testing::ReadBytes(cached), *EncodePng(custom.View()));  // nothing saved when stopped
}

}  // namespace
}  // namespace nimbril
