// The launcher's side of icon loading: pictures from the worker land in the items'
// icon and shadow images (only of items that still exist), folders show their
// composite, closing stops the loading, and new items get their converted icon.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <vector>

#include "base/file_io.h"
#include "items/icon_compose.h"
#include "items/item_data.h"
#include "support/test_support_win.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/scene/clock.h"
#include "toolkit/scene/image_node.h"
#include "toolkit/scene/node.h"
#include "toolkit/scene/scene.h"
#include "view/grid_metrics.h"
#include "view/item_scene.h"
#include "view/launcher_icons_win.h"

namespace nimbril {
namespace {

using namespace std::chrono_literals;

constexpr raster::Pixel kRed = 0xFFFF0000u;
constexpr raster::Pixel kBlue = 0xFF0000FFu;
constexpr raster::Pixel kGreen = 0xFF00FF00u;
constexpr raster::Pixel kFallback = 0xFF808080u;

raster::SharedBitmap Solid(int size, raster::Pixel p) {
  raster::Bitmap b(size, size);
  b.Fill(p);
  return raster::SharedBitmap::Publish(std::move(b));
}

// Reads pixel (30, 30) of a 60 px picture. The bitmap must not be null, which is why ShowsIcon
// tests it before calling this.
raster::Pixel Centre(const raster::SharedBitmap& b) { return b->At(b.Width() / 2, b.Height() / 2); }

class LauncherIconsTest : public ::testing::Test {
 protected:
  // CreateDirectoryW makes one level at a time, so the list names a parent before its subfolders,
  // such as Icons before Icons\Default.
  LauncherIconsTest() : scene_(clock_, nullptr) {
    for (const wchar_t* sub : {L"Icons", L"Icons\\Default", L"Links", L"Res", L"Res\\Images", L"Folders",
                               L"Backup", L"Backup\\Icons"}) {
      CreateDirectoryW((dir_ / sub).c_str(), nullptr);
    }
    scene_.SetSize(1920, 1080);
    page_ = &scene_.Root().Add<scene::Node>();
    page_->SetBounds(0, 0, 1920, 1080);
    // Parent for the scene objects of items inside folders. It is hidden, so those items have
    // image nodes to fill without being drawn on the page.
    folder_host_ = &scene_.Root().Add<scene::Node>();
    folder_host_->SetVisible(false);
    metrics_.icon_size = 60;
    metrics_.item_layer_height = 120;
    pictures_ = {Solid(32, 0xFF404040u), Solid(120, 0x80000000u), Solid(128, 0xFF303030u)};
  }

  // Runs the fatal checks here because ASSERT macros cannot be used in a constructor. The grey
  // fallback picture is written before LauncherIcons is created, and the last test recognises it
  // by that colour.
  void SetUp() override {
    ASSERT_TRUE(SavePng(Solid(8, kFallback).View(), dir_ / L"Res\\Images\\defaultIcon.png"));
    icons_ = std::make_unique<LauncherIcons>(
        items_, scene_, pictures_, [this] { ++saves_; },
        IconTaskFolders{{dir_ / L"Icons\\", dir_ / L"Links\\", dir_ / L"Res\\"}, dir_ / L"Folders\\",
                        dir_ / L"Backup\\Icons\\"});
    ASSERT_TRUE(icons_->Create());
    // Replaced by a counter, so the tests can see how often the limit is requested.
    icons_->limit_working_set = [this] { ++memory_limits_; };
  }

  std::wstring Picture(const std::wstring& name, raster::Pixel color, int size = 48) {
    const std::wstring file = dir_ / name;
    EXPECT_TRUE(SavePng(Solid(size, color).View(), file));
    return file;
  }

  // A top-level item with its scene objects, its layer at its own place on screen.
  std::shared_ptr<TscItemData> Add(int page, int index, const std::wstring& icon) {
    auto item = std::make_shared<TscItemData>();
    item->page = page;
    item->index = index;
    // Gives each page and index pair its own path, such as C:\Apps\app1_0.exe for page 1, index 0.
    // The tests take the pictures from the icon field, so these programs need not exist.
    item->SetPath(L"C:\\Apps\\app" + std::to_wstring(page) + L"_" + std::to_wstring(index) + L".exe");
    item->icon = icon;
    ItemScene& objects = BuildItemScene(*page_, *item, metrics_, pictures_);
    // Layers are 120 wide and stand 200 apart, which leaves a gap of 80 between neighbours. Page
    // 1, index 1 lands at (300, 300). The repaint test depends on these gaps to tell the damage of
    // one item from that of another.
    objects.ItemLayer->SetBounds(100.0f + 200.0f * index, 100.0f + 200.0f * page, 120, 120);
    items_.Add(MakeItemKey(page, index), item);
    return item;
  }

  std::shared_ptr<TscItemData> AddChild(TscItemData& folder, const std::wstring& icon) {
    auto child = std::make_shared<TscItemData>();
    child->SetPath(L"C:\\Apps\\child.exe");
    child->icon = icon;
    // The child is reached through its folder and is not added to items_. It is given the folder's
    // address, so the folder has to outlive it. Its key uses the number of children so far as the
    // index: 0, then 1, then 2.
    child->ParentFolder = &folder;
    BuildItemScene(*folder_host_, *child, metrics_, pictures_);
    folder.Children.Append(MakeItemKey(0, static_cast<int>(folder.Children.size())), child);
    return child;
  }

  // Takes the item out of the list first and then frees it. The caller's shared_ptr keeps the
  // record valid for FreeItem after the list has let go of it.
  void Remove(const std::shared_ptr<TscItemData>& item) {
    items_.Remove(item.get());
    FreeItem(*item);
  }

  // Pumps until the worker has no tasks left, and returns false if that takes more than 30
  // seconds. It covers tasks already handed to the worker, not pages that still wait in the
  // schedule.
  bool WaitForTasks() {
    return testing::PumpUntil([&] { return icons_->Worker().PendingTasks() == 0; }, 30s);
  }

  static const ItemScene& Objects(const std::shared_ptr<TscItemData>& item) { return *SceneOf(*item); }
  // An item that is still loading has the loading picture and a hidden shadow; ShowsIcon needs the
  // shadow visible, so the two states exclude each other.
  bool ShowsLoading(const std::shared_ptr<TscItemData>& item) const {
    return Objects(item).IconImage->Bitmap() == pictures_.loading && !Objects(item).ShadowImage->Visible();
  }
  // Compares the centre pixel and not the size, so the check holds whether or not the picture was
  // scaled to the icon size.
  bool ShowsIcon(const std::shared_ptr<TscItemData>& item, raster::Pixel color) const {
    const ItemScene& o = Objects(item);
    return o.IconImage->Bitmap() && Centre(o.IconImage->Bitmap()) == color && o.ShadowImage->Visible() &&
           o.ShadowImage->Bitmap() == pictures_.shadow;
  }

  // Members are destroyed in reverse order. icons_ comes last and so goes first, while the items,
  // scene and pictures it was given still exist. clock_ stands before scene_ because the scene's
  // constructor takes it.
  testing::TempDir dir_;
  scene::ManualClock clock_;
  scene::Scene scene_;
  scene::Node* page_ = nullptr;
  scene::Node* folder_host_ = nullptr;
  GridMetrics metrics_;
  ItemPictures pictures_;
  ItemList items_;
  int saves_ = 0;
  int memory_limits_ = 0;
  std::unique_ptr<LauncherIcons> icons_;
};

TEST_F(LauncherIconsTest, CurrentPageFirstWithShadowsRepaintingOnlyItsIconsThenTheOthers) {
  auto red = Add(1, 0, Picture(L"red.png", kRed));
  auto blue = Add(1, 1, Picture(L"blue.png", kBlue));
  auto other = Add(0, 0, Picture(L"green.png", kGreen));
  (void)scene_.Advance(0);  // the items' own creation drawn

  // Page 1 is the current page, so its two items must be done before page 0 although its number is
  // higher. That is why one call to limit the working set is expected at this point, not two.
  icons_->BeginLoading(/*current_page=*/1, /*page_count=*/2);
  ASSERT_TRUE(WaitForTasks());
  EXPECT_TRUE(ShowsIcon(red, kRed));
  EXPECT_TRUE(ShowsIcon(blue, kBlue));
  EXPECT_TRUE(ShowsLoading(other)) << "another page waits for the schedule";
  EXPECT_GE(saves_, 1);
  EXPECT_EQ(memory_limits_, 1) << "the working set is limited after each page";

  const scene::FrameDamage damage = scene_.Advance(0.1);
  ASSERT_FALSE(damage.full) << "a new icon must not repaint the whole frame";
  ASSERT_FALSE(damage.rects.empty());
  // Both icons sit in one row; damage may merge them but reaches nothing else.
  const IntRect icons_area =
      scene::Union(scene::CoveringPixels(Objects(red).ItemLayer->ScreenBounds(), 2),
                   scene::CoveringPixels(Objects(blue).ItemLayer->ScreenBounds(), 2));
  // A rectangle equal to its own intersection with the area lies wholly inside it. The two layers
  // start at (100, 300) and (300, 300), so the area covers about 100 to 420 across and 300 to 420
  // down. The page 0 item, from (100, 100) to (220, 220), is well outside.
  for (const IntRect& r : damage.rects) {
    EXPECT_EQ(Intersect(r, icons_area), r) << r.left << "," << r.top << " " << r.Width() << "x" << r.Height();
  }

  // Page 0 follows from tmLoadIcons.
  ASSERT_TRUE(testing::PumpUntil([&] { return ShowsIcon(other, kGreen); }, 30s));
}

TEST_F(LauncherIconsTest, PicturesForItemsDeletedOrReloadedMeanwhileAreDropped) {
  auto deleted = Add(0, 0, Picture(L"red.png", kRed));
  auto kept = Add(0, 1, Picture(L"blue.png", kBlue));
  // Loading starts before the item is removed, and no messages are pumped in between, so the
  // picture comes back for a record that has already gone.
  icons_->BeginLoading(0, 1);
  Remove(deleted);  // before any picture came back
  ASSERT_TRUE(WaitForTasks());
  EXPECT_TRUE(ShowsIcon(kept, kBlue));

  // A reload: the old records are gone and new ones (new ids) stand in their place.
  icons_->BeginLoading(0, 1);
  Remove(kept);
  // The new record has the same page, index and path as the old one. Neither its key nor its path
  // could show that the pending picture belongs to another record.
  auto reloaded = Add(0, 1, Picture(L"green.png", kGreen));
  ASSERT_TRUE(WaitForTasks());
  EXPECT_TRUE(ShowsLoading(reloaded)) << "a picture of the old record must not land in the new one";
  // The reloaded item was added after the previous request, so it needs a request of its own
  // before green can appear.
  icons_->BeginLoading(0, 1);
  ASSERT_TRUE(WaitForTasks());
  EXPECT_TRUE(ShowsIcon(reloaded, kGreen));
}

TEST_F(LauncherIconsTest, FolderShowsItsCompositeAndItsChildrenTheirIcons) {
  auto folder = Add(0, 0, L"");
  folder->isFolder = true;
  folder->folderGUID = L"{11111111-2222-3333-4444-555555555555}";
  const raster::Pixel colors[] = {kRed, kBlue, kGreen};
  std::vector<std::shared_ptr<TscItemData>> children;
  for (int i = 0; i < 3; ++i) {
    children.push_back(AddChild(*folder, Picture(L"child" + std::to_wstring(i) + L".png", colors[i])));
  }
  auto empty_folder = Add(0, 1, L"");
  empty_folder->isFolder = true;
  empty_folder->folderGUID = L"{66666666-7777-8888-9999-000000000000}";
  // Add built the scene before isFolder was set, so the folder picture is put in by hand.
  SceneOf(*empty_folder)->IconImage->SetBitmap(pictures_.folder);

  icons_->BeginLoading(0, 1);
  ASSERT_TRUE(WaitForTasks());
  const raster::SharedBitmap composite = Objects(folder).IconImage->Bitmap();
  ASSERT_TRUE(composite);
  EXPECT_NE(composite, pictures_.folder);
  ASSERT_EQ(composite.Width(), 60) << "the 128 px composite fitted to the icon";
  // The composite is also stored at its full 128 px under the folder's GUID. The cells are checked
  // both in that file and in the fitted picture on screen.
  const auto cached = DecodeImageFile(dir_ / L"Folders\\{11111111-2222-3333-4444-555555555555}.png");
  ASSERT_TRUE(cached.has_value());
  for (int i = 0; i < 3; ++i) {
    const raster::IntRect cell = FolderCellRect(i);
    EXPECT_EQ(cached->At(cell.left + 13, cell.top + 13), colors[i]) << i;
    // Cell positions are in 128 px coordinates and are scaled to the 60 px picture with integer
    // division. A probe at 64, for example, is read at 64 * 60 / 128 = 30.
    EXPECT_EQ(composite->At((cell.left + 13) * 60 / 128, (cell.top + 13) * 60 / 128), colors[i]) << i;
    EXPECT_TRUE(ShowsIcon(children[static_cast<std::size_t>(i)], colors[i])) << i;
  }
  EXPECT_TRUE(Objects(folder).ShadowImage->Visible());
  // An empty folder keeps "folder.png" and still gets its shadow.
  EXPECT_EQ(Objects(empty_folder).IconImage->Bitmap(), pictures_.folder);
  EXPECT_TRUE(Objects(empty_folder).ShadowImage->Visible());
}

TEST_F(LauncherIconsTest, LargePicturesArriveAtTheIconSizeAndFollowItsChanges) {
  // 256 px of alternating black and white columns: point sampling would show
  // stripes or a flat colour, an average shows grey.
  raster::Bitmap stripes(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) stripes.At(x, y) = (x % 2) ? 0xFFFFFFFFu : 0xFF000000u;
  }
  ASSERT_TRUE(SavePng(stripes.View(), dir_ / L"stripes.png"));
  auto item = Add(0, 0, dir_ / L"stripes.png");
  auto small = Add(0, 1, Picture(L"small.png", kRed, 32));
  // Checks the three colour channels and ignores alpha. At 100 px an output pixel covers 2.56
  // columns, so a plain average is between 1 / 2.56 = 39% and 61% white, or about 100 to 155. At
  // 60 px the spread is narrower. The bounds of 90 and 165 leave some room, while pure black or
  // white fails.
  const auto is_grey = [](raster::Pixel p) {
    for (int shift : {16, 8, 0}) {
      const int c = static_cast<int>((p >> shift) & 0xFF);
      if (c < 90 || c > 165) return false;
    }
    return true;
  };

  icons_->BeginLoading(0, 1);
  ASSERT_TRUE(WaitForTasks());
  raster::SharedBitmap shown = Objects(item).IconImage->Bitmap();
  ASSERT_EQ(shown.Width(), 60);
  ASSERT_EQ(shown.Height(), 60);
  // A step of 7 reads nine pixels that fall differently on the stripes, so one lucky grey pixel is
  // not enough.
  for (int x = 0; x < 60; x += 7) EXPECT_TRUE(is_grey(shown->At(x, 30))) << x << ": " << std::hex << shown->At(x, 30);
  EXPECT_EQ(Objects(small).IconImage->Bitmap().Width(), 32) << "smaller pictures are not enlarged";

  // A relayout at the same size loads nothing again; a new icon size does.
  icons_->AfterRelayout(0, 1);
  // Checked without pumping first: had the relayout started a load, its task would still be
  // counted here.
  EXPECT_EQ(icons_->Worker().PendingTasks(), 0);
  metrics_.icon_size = 100;
  metrics_.item_layer_height = 200;
  SizeItemScene(*SceneOf(*item), metrics_);
  SizeItemScene(*SceneOf(*small), metrics_);
  icons_->AfterRelayout(0, 1);
  EXPECT_EQ(Objects(item).IconImage->Bitmap(), shown) << "the old picture stays until the new one is there";
  ASSERT_TRUE(WaitForTasks());
  shown = Objects(item).IconImage->Bitmap();
  EXPECT_EQ(shown.Width(), 100);
  EXPECT_TRUE(is_grey(shown->At(50, 50)));
}

TEST_F(LauncherIconsTest, ClosingStartsNoLoadingAndStopsTheSchedule) {
  Add(0, 0, Picture(L"red.png", kRed));
  Add(1, 0, Picture(L"blue.png", kBlue));
  icons_->BeginLoading(0, 2);
  EXPECT_TRUE(icons_->Loader().Pending());
  // Closing empties the schedule at once, so page 1 is not started later. Tasks already with the
  // worker may still finish, and the wait below lets them drain.
  icons_->SetClosing();
  EXPECT_TRUE(icons_->Closing());
  EXPECT_FALSE(icons_->Loader().Pending());
  ASSERT_TRUE(WaitForTasks());

  auto later = Add(0, 1, Picture(L"green.png", kGreen));
  // Both ways of starting a load are tried after closing, and neither may add a task or fill the
  // schedule again.
  icons_->BeginLoading(0, 2);
  icons_->LoadUnreachedPages(2);
  EXPECT_EQ(icons_->Worker().PendingTasks(), 0);
  EXPECT_FALSE(icons_->Loader().Pending());
  EXPECT_TRUE(ShowsLoading(later));
}

TEST_F(LauncherIconsTest, RelayoutLoadsItemsMovedWhereNoLoadWillCome) {
  auto first = Add(0, 0, Picture(L"red.png", kRed));
  auto moved = Add(2, 0, Picture(L"blue.png", kBlue));
  auto waiting = Add(2, 1, Picture(L"green.png", kGreen));
  // Page 0 is loaded right away, while pages 1 and 2 go into the schedule. The rest of the test
  // depends on this difference.
  icons_->BeginLoading(0, 3);
  ASSERT_TRUE(WaitForTasks());
  ASSERT_TRUE(ShowsIcon(first, kRed));

  // Page 1 is still to come in the schedule: nothing to start for it.
  waiting->page = 1;
  icons_->LoadUnreachedPages(3);
  EXPECT_EQ(icons_->Worker().PendingTasks(), 0);

  // Page 0 was loaded already: an item moved there is loaded now.
  moved->page = 0;
  icons_->LoadUnreachedPages(3);
  // Exactly one task: the moved item now belongs to a page that has had its turn, while the other
  // one still waits for page 1. The test changes just the page field, so the list key still says
  // page 2.
  EXPECT_EQ(icons_->Worker().PendingTasks(), 1);
  ASSERT_TRUE(WaitForTasks());
  EXPECT_TRUE(ShowsIcon(moved, kBlue));
  // Once requested, an item is not loaded again by the next relayout.
  icons_->LoadUnreachedPages(3);
  EXPECT_EQ(icons_->Worker().PendingTasks(), 0);
}

TEST_F(LauncherIconsTest, NewItemGetsItsConvertedIconIfItIsStillThere) {
  const std::wstring photo = Picture(L"photo.png", kBlue, 64);
  auto added = Add(0, 0, L"");
  // The first path is the converted file to write and the second the picture to read. The call
  // returns before the conversion is done, so the item still shows the loading picture on the next
  // line.
  ASSERT_TRUE(icons_->ApplyNewItemIcon(
      *added, {NewItemIcon::Kind::kExtractPicture, dir_ / L"Icons\\photo.png.png", photo}));
  EXPECT_TRUE(ShowsLoading(added)) << "the loading picture stays until the task is done";
  ASSERT_TRUE(WaitForTasks());
  EXPECT_TRUE(ShowsIcon(added, kBlue));
  EXPECT_EQ(Objects(added).IconImage->Bitmap().Width(), 60) << "the 128 px thumbnail fitted to the icon";

  // Deleted before the task ends: nothing lands anywhere.
  auto gone = Add(0, 1, L"");
  auto neighbour = Add(0, 2, L"");
  // The running test program serves as the source, since it is a program file that surely exists.
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_TRUE(icons_->ApplyNewItemIcon(
      *gone, {NewItemIcon::Kind::kExtractShellIcon, dir_ / L"Icons\\win_icons.exe.png", self}));
  Remove(gone);
  ASSERT_TRUE(WaitForTasks());
  EXPECT_TRUE(ShowsLoading(neighbour));
  // Removing the item does not cancel the conversion: the icon file is still written, though no
  // item shows it.
  EXPECT_TRUE(FileExists(dir_ / L"Icons\\win_icons.exe.png"));

  // A chosen file shows at once; a missing one shows the fallback.
  ASSERT_TRUE(icons_->ApplyNewItemIcon(*neighbour, {NewItemIcon::Kind::kShowFile, Picture(L"g.png", kGreen), {}}));
  // There is no wait between the call and this check, so a chosen file has to be in place when
  // ApplyNewItemIcon returns.
  EXPECT_TRUE(ShowsIcon(neighbour, kGreen));
  ASSERT_TRUE(icons_->ApplyNewItemIcon(*neighbour, {NewItemIcon::Kind::kShowFile, dir_ / L"missing.png", {}}));
  EXPECT_TRUE(ShowsIcon(neighbour, kFallback));
}

}  // namespace
}  // namespace nimbril
