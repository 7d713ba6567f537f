/*
 * Runs the icon tasks of a background worker against real picture files in a temporary folder and
 * checks what they hand back. The fixture registers the tasks with a host that lives in memory; a
 * test adds items, starts a task with string arguments, pumps messages until no task is pending
 * and then reads what the host recorded. Registration has to precede the first start, and the
 * records are complete only after the wait. Two tests leave the worker out and call the page loops
 * directly with prepared entries, one of them with callbacks that must be thread-safe.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <atomic>
#include <set>
#include <vector>

#include "base/file_io.h"
#include "items/icon_compose.h"
#include "items/icon_extract_win.h"
#include "items/item_data.h"
#include "support/test_support_win.h"
#include "toolkit/image_codec_win.h"
#include "worker/background_worker_win.h"
#include "worker/icon_tasks_win.h"
#include "worker/task_names.h"

namespace nimbril {
namespace {

raster::Bitmap Solid(int w, int h, raster::Pixel p) {
  raster::Bitmap b(w, h);
  b.Fill(p);
  return b;
}

// The view's side in memory: records what the tasks hand over, on which thread.
class RecordingHost final : public IconTaskHost {
 public:
  const ItemList& Items() const override { return items; }
  // Items count as having an image unless a test puts their id into without_image.
  bool HasIconImage(const TscItemData& item) const override { return !without_image.count(item.id); }
  raster::SharedBitmap FolderBackground() const override { return background; }
  // Results must arrive on the thread that built the host, which is why these containers have no
  // lock. A second delivery for one id replaces the picture but adds another entry to order, so a
  // comparison with order also catches duplicates.
  void ItemPictureReady(std::uint64_t id, const raster::SharedBitmap& picture) override {
    EXPECT_EQ(GetCurrentThreadId(), main_thread);
    pictures[id] = picture;
    order.push_back(id);
    if (on_picture) on_picture(id);
  }
  void PageIconsLoaded(int page) override {
    pages_done.push_back(page);
    // Freezes how many pictures had arrived at this moment; one delivered after the completion
    // would not be counted, and the test's expected number would not be met.
    pictures_before_done = order.size();
  }
  void ItemIconConverted(std::uint64_t id) override { converted.push_back(id); }
  void FolderIconRefreshed(std::uint64_t id) override { refreshed.push_back(id); }
  void SaveItemsIfModified() override { ++saves; }

  // The list and the caller share the item, so a test sees what a task writes into it and can
  // change it between two tasks.
  std::shared_ptr<TscItemData> Add(int page, int index, const std::wstring& path, const std::wstring& icon = {}) {
    auto item = std::make_shared<TscItemData>();
    item->page = page;
    item->index = index;
    item->SetPath(path);
    item->icon = icon;
    items.Add(MakeItemKey(page, index), item);
    return item;
  }

  // Taken while the host is constructed, so the fixture has to be built on the same thread that
  // later pumps the messages.
  DWORD main_thread = GetCurrentThreadId();
  ItemList items;
  std::set<std::uint64_t> without_image;
  raster::SharedBitmap background = raster::SharedBitmap::Publish(Solid(128, 128, 0xFF303030u));
  std::map<std::uint64_t, raster::SharedBitmap> pictures;
  std::vector<std::uint64_t> order;
  std::vector<int> pages_done;
  std::size_t pictures_before_done = 0;
  std::vector<std::uint64_t> converted;
  std::vector<std::uint64_t> refreshed;
  int saves = 0;
  std::function<void(std::uint64_t)> on_picture;
};

class IconTasksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parents come before their children, because CreateDirectoryW creates only the last part of a
    // path.
    for (const wchar_t* sub : {L"Icons", L"Icons\\Default", L"Links", L"Res", L"Res\\Images", L"Folders",
                               L"Backup", L"Backup\\Icons"}) {
      CreateDirectoryW((dir_ / sub).c_str(), nullptr);
    }
    folders_ = {{dir_ / L"Icons\\", dir_ / L"Links\\", dir_ / L"Res\\"}, dir_ / L"Folders\\",
                dir_ / L"Backup\\Icons\\"};
    ASSERT_TRUE(SavePng(Solid(4, 4, 0xFF808080u).View(), dir_ / L"Res\\Images\\defaultIcon.png"));
    ASSERT_TRUE(worker_.Create());
    RegisterIconTasks(worker_, host_, folders_);
  }

  // Writes a square one-colour PNG and returns its full path for use as an item's icon or a
  // source. The same name overwrites the earlier file, so pictures that must differ need different
  // names.
  std::wstring Picture(const std::wstring& name, raster::Pixel color, int size = 48) {
    const std::wstring file = dir_ / name;
    EXPECT_TRUE(SavePng(Solid(size, size, color).View(), file));
    return file;
  }

  // Has to pump rather than sleep, since the host expects its calls on this very thread. Returns
  // false if tasks are still pending after 30 seconds.
  bool WaitForTasks() {
    return testing::PumpUntil([&] { return worker_.PendingTasks() == 0; }, std::chrono::seconds(30));
  }

  testing::TempDir dir_;
  IconTaskFolders folders_;
  RecordingHost host_;
  // Declared last and so destroyed first: the registered tasks refer to host_ and folders_, and
  // the files lie in dir_, so all of these must outlive the worker.
  BackgroundWorker worker_;
};

TEST_F(IconTasksTest, PageLoadDeliversThatPagesIconsThenCompletes) {
  auto red = host_.Add(1, 0, L"C:\\a.exe", Picture(L"red.png", 0xFFFF0000u));
  auto blue = host_.Add(1, 1, L"C:\\b.exe", Picture(L"blue.png", 0xFF0000FFu));
  auto other_page = host_.Add(0, 0, L"C:\\c.exe", Picture(L"green.png", 0xFF00FF00u));
  auto no_image = host_.Add(1, 2, L"C:\\d.exe", Picture(L"white.png", 0xFFFFFFFFu));
  host_.without_image.insert(no_image->id);
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // This item gets no icon, only the path of the running test program, so the task has to obtain
  // one from the executable itself.
  auto program = host_.Add(1, 3, self);

  // The argument is the page number as text: page 1 is loaded, and the green item on page 0 must
  // stay out.
  ASSERT_TRUE(worker_.StartBackgroundTask(kTaskLoadAllIconFile, L"1"));
  ASSERT_TRUE(WaitForTasks());
  // The exact list proves three things: delivery follows the index order, the item without an
  // image is skipped and nothing from page 0 appears.
  EXPECT_EQ(host_.order, (std::vector<std::uint64_t>{red->id, blue->id, program->id}));
  EXPECT_EQ(host_.pictures[red->id]->At(10, 10), 0xFFFF0000u);
  EXPECT_EQ(host_.pictures[blue->id]->At(10, 10), 0xFF0000FFu);
  EXPECT_EQ(host_.pages_done, (std::vector<int>{1}));
  EXPECT_EQ(host_.pictures_before_done, 3u);  // completion after every picture
  EXPECT_EQ(host_.saves, 1);
  // The program's icon was extracted into the cache and its name given to the item.
  EXPECT_EQ(program->icon, L"win_worker.exe.png");
  EXPECT_TRUE(FileExists(dir_ / L"Icons\\win_worker.exe.png"));
  EXPECT_TRUE(other_page->icon.find(L"green") != std::wstring::npos);  // untouched
}

TEST_F(IconTasksTest, PageLoadComposesAFoldersPictureAndItsChildren) {
  auto folder = host_.Add(0, 0, L"");
  folder->isFolder = true;
  folder->folderGUID = L"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
  std::vector<std::shared_ptr<TscItemData>> children;
  for (int i = 0; i < 4; ++i) {
    auto child = std::make_shared<TscItemData>();
    child->SetPath(L"C:\\child.exe");
    // The children differ only in blue: 0x20, 0x40, 0x60 and 0x80 for i = 0 to 3, so a swapped
    // cell shows up as a wrong value.
    child->icon = Picture(L"c" + std::to_wstring(i) + L".png", 0xFF000000u | (0x20u * (i + 1)));
    child->ParentFolder = folder.get();
    folder->Children.Append(MakeItemKey(0, i), child);
    children.push_back(child);
  }
  ASSERT_TRUE(worker_.StartBackgroundTask(kTaskLoadAllIconFile, L"0"));
  ASSERT_TRUE(WaitForTasks());
  ASSERT_TRUE(host_.pictures.count(folder->id));
  // This refers to an element of host_.pictures and is invalid once that map is cleared below.
  const raster::SharedBitmap& composite = host_.pictures[folder->id];
  for (int i = 0; i < 4; ++i) {
    const raster::IntRect cell = FolderCellRect(i);
    // Samples a point 13 pixels in from the cell's corner, where the child's own colour is
    // expected rather than the background.
    EXPECT_EQ(composite->At(cell.left + 13, cell.top + 13), 0xFF000000u | (0x20u * (i + 1))) << i;
    EXPECT_TRUE(host_.pictures.count(children[static_cast<std::size_t>(i)]->id)) << i;
  }
  // Only cells 0 to 3 are filled, so the fifth still shows the host's background colour.
  EXPECT_EQ(composite->At(FolderCellRect(4).left + 13, FolderCellRect(4).top + 13), 0xFF303030u);
  EXPECT_TRUE(FileExists(dir_ / L"Folders\\{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}.png"));

  // RefreshFolderIcon recomposes after a child changed.
  children[0]->icon = Picture(L"changed.png", 0xFFFFFF00u);
  // Emptied so that the picture checked next can only come from the refresh.
  host_.pictures.clear();
  ASSERT_TRUE(worker_.StartBackgroundTask(kTaskRefreshFolderIcon, std::to_wstring(folder->id)));
  ASSERT_TRUE(WaitForTasks());
  EXPECT_EQ(host_.refreshed, (std::vector<std::uint64_t>{folder->id}));
  EXPECT_EQ(host_.pictures[folder->id]->At(FolderCellRect(0).left + 13, FolderCellRect(0).top + 13),
            0xFFFFFF00u);
  // A bad item id is turned down at the start, so no task is queued and there is nothing to wait
  // for.
  EXPECT_FALSE(worker_.StartBackgroundTask(kTaskRefreshFolderIcon, L"0"));
  EXPECT_FALSE(worker_.StartBackgroundTask(kTaskRefreshFolderIcon, L"not a number"));
}

TEST_F(IconTasksTest, ClosingStopsThePageLoopButTheCompletionRuns) {
  for (int i = 0; i < 3; ++i) host_.Add(0, i, L"C:\\x.exe", Picture(L"p.png", 0xFFFF0000u));
  // Closing is set before the start, so the loop stops ahead of its first item, yet the task is
  // still accepted and reports its page.
  worker_.SetClosing();
  ASSERT_TRUE(worker_.StartBackgroundTask(kTaskLoadAllIconFile, L"0"));
  ASSERT_TRUE(WaitForTasks());
  EXPECT_TRUE(host_.order.empty());
  EXPECT_EQ(host_.pages_done, (std::vector<int>{0}));
}

TEST_F(IconTasksTest, LoopAsksToStopBeforeEachItem) {
  std::vector<PageEntryFacts> entries(4);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].shortcut = {i + 1, Picture(L"s.png", 0xFF00FF00u), L"C:\\s.exe"};
  }
  const FolderIconSources sources{folders_.folders, folders_.folder_icons_folder, host_.background};
  std::vector<std::uint64_t> delivered;
  int asked = 0;
  // The stop function is asked once before each item: the counts 1 and 2 let items 1 and 2
  // through, and 3 > 2 ends the loop before item 3.
  LoadPageIcons(entries, sources, [&](ItemPicture p) { delivered.push_back(p.item_id); },
                [&] { return ++asked > 2; });  // the form starts closing after two items
  EXPECT_EQ(delivered, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(IconTasksTest, APageSpreadOverTheCoresDeliversEveryPictureOnceAndStillStops) {
  std::vector<PageEntryFacts> entries(40);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Colours run from 10 to 205 in steps of 5, so each fits into the blue byte and is unique. As
    // ids start at 1, the check below uses (id - 1) * 5 + 10; id 3 gives 20.
    const raster::Pixel color = 0xFF000000u | static_cast<raster::Pixel>(i * 5 + 10);
    entries[i].shortcut = {i + 1, Picture(L"e" + std::to_wstring(i) + L".png", color), L"C:\\e.exe"};
  }
  const FolderIconSources sources{folders_.folders, folders_.folder_icons_folder, host_.background};
  std::mutex lock;
  std::map<std::uint64_t, std::vector<raster::Pixel>> delivered;  // checked here: gtest is not thread-safe
  LoadPageIconsOnAllCores(entries, sources, [&](ItemPicture p) {
    std::lock_guard<std::mutex> guard(lock);
    // Colours are appended rather than assigned, so a picture delivered twice yields two entries
    // and fails the comparison.
    delivered[p.item_id].push_back(p.picture->At(1, 1));
  }, {});
  ASSERT_EQ(delivered.size(), entries.size());
  for (const auto& [id, colors] : delivered) {
    EXPECT_EQ(colors, (std::vector<raster::Pixel>{0xFF000000u | static_cast<raster::Pixel>((id - 1) * 5 + 10)})) << id;
  }

  // Closing after the fifth picture: every lane stops before its next item.
  std::atomic<int> pictures{0};
  std::atomic<bool> closing{false};
  LoadPageIconsOnAllCores(entries, sources, [&](ItemPicture) {
    if (++pictures == 5) closing = true;
  }, [&] { return closing.load(); });
  EXPECT_GE(pictures.load(), 5);
  // The lane that delivers the fifth picture stops at its next question, and each other lane may
  // still finish the item it had begun: at most 5 + (kMaxPageLanes - 1).
  EXPECT_LT(pictures.load(), 5 + static_cast<int>(kMaxPageLanes));
}

TEST_F(IconTasksTest, ConversionFromAPictureFile) {
  auto item = host_.Add(0, 0, L"C:\\P\\photo.PNG");
  const std::wstring source = Picture(L"photo.PNG", 0xFF0080FFu, 64);
  const std::wstring target = dir_ / L"Icons\\photo.PNG.png";
  ASSERT_TRUE(worker_.StartBackgroundTask(kTaskGetFileIconToPng, target, std::to_wstring(item->id), source));
  ASSERT_TRUE(WaitForTasks());
  const auto decoded = DecodeImageFile(target);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->Width(), 128);
  // A 64 px source on a 128 px canvas starts at (128 - 64) / 2 = 32, so (32, 32) is its first
  // pixel and (31, 31) is still transparent.
  EXPECT_EQ(decoded->At(32, 32), 0xFF0080FFu);  // 64 px, not enlarged, centred
  EXPECT_EQ(decoded->At(31, 31), 0u);
  EXPECT_EQ(host_.pictures[item->id]->At(64, 64), 0xFF0080FFu);
  EXPECT_EQ(host_.converted, (std::vector<std::uint64_t>{item->id}));
  EXPECT_EQ(testing::ReadBytes(dir_ / L"Backup\\Icons\\photo.PNG.png"), testing::ReadBytes(target));
}

TEST_F(IconTasksTest, ConversionOfAShellIconHandle) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  auto item = host_.Add(0, 0, self);
  const std::wstring target = dir_ / L"Icons\\win_worker.exe.png";
  UniqueIcon icon = GetShellIcon(self, PreferredShellIconSize());
  ASSERT_TRUE(icon);
  // Ownership of the icon moves into the conversion, so the local handle must not be used
  // afterwards.
  ASSERT_TRUE(StartIconConversion(worker_, target, item->id, std::move(icon)));
  ASSERT_TRUE(WaitForTasks());
  const auto decoded = DecodeImageFile(target);
  ASSERT_TRUE(decoded.has_value());
  // Either width is accepted, so the test doesn't depend on which icon size the shell supplies.
  EXPECT_TRUE(decoded->Width() == 256 || decoded->Width() == 48);
  EXPECT_EQ(host_.converted, (std::vector<std::uint64_t>{item->id}));
  EXPECT_TRUE(host_.pictures.count(item->id));
}

TEST_F(IconTasksTest, ConversionWithoutAnItemOrIconDoesNothing) {
  const std::wstring target = dir_ / L"Icons\\none.png";
  // Both starts succeed, unlike a folder refresh with a bad id; these arguments are only found
  // unusable when the task runs.
  ASSERT_TRUE(worker_.StartBackgroundTask(kTaskGetFileIconToPng, target, L"-1", Picture(L"q.png", 0xFF000000u)));
  ASSERT_TRUE(worker_.StartBackgroundTask(kTaskGetFileIconToPng, target, L"5", L"not a handle"));
  ASSERT_TRUE(WaitForTasks());
  EXPECT_FALSE(FileExists(target));
  // Id 5 belongs to no item in the host's list, yet its completion is still reported, while -1
  // reports none.
  EXPECT_EQ(host_.converted, (std::vector<std::uint64_t>{5}));  // completion only for an item
  EXPECT_TRUE(host_.pictures.empty());
}

}  // namespace
}  // namespace nimbril
