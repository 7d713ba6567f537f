// Dragging icons as a user does it: an icon dragged into a gap takes its place
// there (and items.xml says so), one held at the right edge opens a new page, a
// drag cut short by hiding the launcher loses nothing, files dropped from the
// shell become icons in the free slots, and folders are made, filled, reordered and
// emptied by dragging.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "launcher_e2e_fixture_win.h"
#include "support/icon_fixtures_win.h"
#include "support/screen_capture_win.h"
#include "support/send_input_win.h"
#include "support/shell_drag_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// The default grid at 1920 x 1080: slot i's icon.
constexpr int kIconLeft = 100;
constexpr int kIconTop = 110;
constexpr int kIconSize = 60;
constexpr int kColumnStep = 277;
constexpr UINT kMsgToggleLauncher = 41056;

int IconX(int slot) { return kIconLeft + (slot % 7) * kColumnStep + kIconSize / 2; }
int IconY(int slot) { return kIconTop + (slot / 7) * 123 + kIconSize / 2; }

bool Red(std::uint32_t c) {
  const Rgb rgb = ToRgb(c);
  return rgb.r > 150 && rgb.g < 90 && rgb.b < 90;
}

// The element of the item with this caption, or empty.
std::string ElementOf(const std::string& xml, const std::string& caption) {
  const auto at = xml.find("text=\"" + caption + "\"");
  if (at == std::string::npos) return {};
  const auto begin = xml.rfind('<', at);
  return xml.substr(begin, xml.find('>', at) - begin);
}

// An attribute's number; absent means its default, 0.
int NumberIn(const std::string& element, const std::string& name) {
  const auto at = element.find(" " + name + "=\"");
  return at == std::string::npos ? 0 : std::atoi(element.c_str() + at + name.size() + 3);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Item(int page, int index, const std::string& caption) {
  return "<item text=\"" + caption + "\" path=\"C:\\nimbril-e2e\\" + caption + ".exe\" icon=\"red.png\" page=\"" +
         std::to_string(page) + "\" index=\"" + std::to_string(index) + "\"/>";
}

class DragEndToEnd : public LauncherEndToEnd {
 protected:
  void Start(const std::string& items) {
    CreateDirectoryW(Icons().c_str(), nullptr);
    ASSERT_TRUE(WriteBytes(Icons() + L"red.png", SolidPng(64, 0xFFE01010u)));
    ASSERT_TRUE(WriteBytes(install_.items_file(),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>" + items + "</shortcuts>"));
    MoveMouse(960, 1000);
    PumpFor(100ms);
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    PumpUntil([&] { return GetForegroundWindow() == window_; }, 5s);
    PumpFor(1500ms);
  }

  std::string Xml() const { return ReadBytes(install_.items_file()); }
  int IndexOf(const std::string& caption) const { return NumberIn(ElementOf(Xml(), caption), "index"); }
  int PageOf(const std::string& caption) const { return NumberIn(ElementOf(Xml(), caption), "page"); }

  // Presses an icon and moves it in steps to (x, y), where it rests for `rest`
  // with the button down; the release is the caller's.
  static void DragTo(int from_x, int from_y, int x, int y, std::chrono::milliseconds rest) {
    PressLeft(from_x, from_y);
    PumpFor(150ms);
    for (int step = 1; step <= 8; ++step) {
      MoveWithLeftDown(from_x + (x - from_x) * step / 8, from_y + (y - from_y) * step / 8);
      PumpFor(40ms);
    }
    PumpFor(rest);
  }

  // Wine drops input now and then under load: the gesture runs again, at most
  // three times, until the condition holds.
  static bool Retry(const std::function<void()>& gesture, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      gesture();
      if (PumpUntil(done, 3s)) return true;
    }
    return false;
  }

  HWND DragWindow() const { return FindWindowOfProcess(L"TfrmDragIcon", launcher_.id()); }

  // Red pixels in slot i's icon area.
  static int RedIn(const ScreenCapture& shot, int slot) {
    int red = 0;
    const int left = IconX(slot) - kIconSize / 2, top = IconY(slot) - kIconSize / 2;
    for (int y = top + 5; y < top + kIconSize - 5; ++y) {
      for (int x = left + 5; x < left + kIconSize - 5; ++x) red += Red(shot.At(x, y)) ? 1 : 0;
    }
    return red;
  }
};

TEST_F(DragEndToEnd, AnIconDraggedIntoAGapTakesItsPlaceThere) {
  ASSERT_NO_FATAL_FAILURE(
      Start(Item(0, 0, "App 0") + Item(0, 1, "App 1") + Item(0, 2, "App 2") + Item(0, 3, "App 3") + Item(0, 4, "App 4")));
  // Right of the third icon: the insertion point before the fourth.
  const int gap_x = IconX(2) + kIconSize, gap_y = IconY(2);
  bool saw_drag_window = false;
  ASSERT_TRUE(Retry(
      [&] {
        DragTo(IconX(0), IconY(0), gap_x, gap_y, 600ms);
        const HWND drag = DragWindow();
        saw_drag_window = saw_drag_window || (drag && IsWindowVisible(drag));
        ReleaseLeft(gap_x, gap_y);
      },
      [&] { return IndexOf("App 0") == 2; }))
      << Xml();
  EXPECT_TRUE(saw_drag_window) << "no drag window under the pointer";
  EXPECT_EQ(IndexOf("App 1"), 0);
  EXPECT_EQ(IndexOf("App 2"), 1);
  EXPECT_EQ(IndexOf("App 3"), 3);
  EXPECT_EQ(IndexOf("App 4"), 4);
  EXPECT_EQ(Count(Xml(), "<item "), 5);
  const HWND drag = DragWindow();
  EXPECT_TRUE(!drag || !IsWindowVisible(drag));
  PumpFor(500ms);
  const ScreenCapture shot;
  for (int slot = 0; slot < 5; ++slot) EXPECT_GT(RedIn(shot, slot), 100) << "slot " << slot << " shows no icon";
  shot.SaveBmp(ThisProgramFolder() + L"drag_e2e_gap.bmp");
}

TEST_F(DragEndToEnd, AnIconHeldAtTheRightEdgeGoesToANewPage) {
  ASSERT_NO_FATAL_FAILURE(Start(Item(0, 0, "App 0") + Item(0, 1, "App 1")));
  ASSERT_TRUE(Retry(
      [&] {
        DragTo(IconX(1), IconY(1), 1917, IconY(1), 1800ms);
        ReleaseLeft(1917, IconY(1));
      },
      [&] { return PageOf("App 1") == 1; }))
      << Xml();
  EXPECT_EQ(IndexOf("App 1"), 0);
  EXPECT_EQ(PageOf("App 0"), 0);
  PumpFor(800ms);
  // The new page shows, with the icon in its first slot.
  const ScreenCapture shot;
  EXPECT_GT(RedIn(shot, 0), 100) << "the moved icon is not on the page shown";
  shot.SaveBmp(ThisProgramFolder() + L"drag_e2e_new_page.bmp");
}

TEST_F(DragEndToEnd, HidingMidDragLosesNothingAndEveryIconIsDrawnAfterwards) {
  ASSERT_NO_FATAL_FAILURE(
      Start(Item(0, 0, "App 0") + Item(0, 1, "App 1") + Item(0, 2, "App 2") + Item(0, 3, "App 3")));
  bool dragging = false;
  for (int attempt = 0; attempt < 3 && !dragging; ++attempt) {
    DragTo(IconX(2), IconY(2), IconX(0) + kIconSize, IconY(0), 600ms);
    const HWND drag = DragWindow();
    dragging = drag && IsWindowVisible(drag);
    if (!dragging) {
      ReleaseLeft(IconX(0) + kIconSize, IconY(0));
      PumpFor(500ms);
    }
  }
  ASSERT_TRUE(dragging) << "the drag never began";
  // The launcher hides with the button still down.
  PostMessageW(window_, kMsgToggleLauncher, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(window_); }, 5s));
  ReleaseLeft(IconX(0) + kIconSize, IconY(0));
  PumpFor(500ms);
  const HWND drag = DragWindow();
  EXPECT_TRUE(!drag || !IsWindowVisible(drag)) << "the drag window stayed";
  const std::string xml = Xml();
  for (const char* caption : {"App 0", "App 1", "App 2", "App 3"}) {
    EXPECT_EQ(Count(xml, std::string("text=\"") + caption + "\""), 1) << caption;
  }
  // Every index once, all on the first page.
  int seen = 0;
  for (const char* caption : {"App 0", "App 1", "App 2", "App 3"}) {
    EXPECT_EQ(PageOf(caption), 0) << caption;
    seen |= 1 << IndexOf(caption);
  }
  EXPECT_EQ(seen, 0xF) << xml;
  MoveMouse(960, 1000);
  PostMessageW(window_, kMsgToggleLauncher, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 5s));
  PumpFor(1200ms);
  const ScreenCapture shot;
  for (int slot = 0; slot < 4; ++slot) EXPECT_GT(RedIn(shot, slot), 100) << "slot " << slot << " shows no icon";
  shot.SaveBmp(ThisProgramFolder() + L"drag_e2e_after_hide.bmp");
}

TEST_F(DragEndToEnd, ThreeFilesDroppedFromTheShellFillTheFreeSlotAndGoOn) {
  std::string items;
  for (int i = 0; i < 34; ++i) items += Item(0, i, "App " + std::to_string(i));
  items += Item(1, 0, "Next 0");
  ASSERT_NO_FATAL_FAILURE(Start(items));
  const std::wstring folder = install_.folder();
  std::vector<std::wstring> files;
  for (const wchar_t* name : {L"alpha.txt", L"beta.txt", L"gamma.txt"}) {
    files.push_back(folder + name);
    ASSERT_TRUE(WriteBytes(files.back(), "text"));
  }
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  StandInData data = StandInData::Files(files);
  DWORD effect = DROPEFFECT_NONE;
  const bool added = Retry(
      [&] {
        MoveMouse(960, 950);
        PumpFor(200ms);
        effect = DropAtScreenPoint(POINT{960, 950}, &data);
      },
      [&] { return Count(Xml(), "<item ") == 38; });
  OleUninitialize();
  ASSERT_TRUE(added) << Xml();
  EXPECT_NE(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(PageOf("alpha"), 0);
  EXPECT_EQ(IndexOf("alpha"), 34);
  EXPECT_EQ(PageOf("beta"), 1);
  EXPECT_EQ(IndexOf("beta"), 1);
  EXPECT_EQ(PageOf("gamma"), 1);
  EXPECT_EQ(IndexOf("gamma"), 2);
  PumpFor(1500ms);
  ScreenCapture().SaveBmp(ThisProgramFolder() + L"drag_e2e_dropped_files.bmp");
}

// ---- Folders made, filled and emptied by dragging ---------------------------

// A folder's children in items.xml, in the file's order, each with its index; the
// folder is the item with the caption given, else the first folder.
struct Child {
  std::string caption;
  int index = 0;
};
std::vector<Child> ChildrenIn(const std::string& xml, const std::string& folder = {}) {
  const auto mark = folder.empty() ? xml.find("isFolder=\"true\"") : xml.find("text=\"" + folder + "\"");
  const auto begin = mark == std::string::npos ? mark : xml.rfind("<item ", mark);
  std::vector<Child> children;
  if (begin == std::string::npos) return children;
  const auto head_end = xml.find('>', begin);
  if (head_end == std::string::npos || xml[head_end - 1] == '/') return children;
  const auto end = xml.find("</item>", head_end);
  for (auto at = xml.find("<item ", head_end); at != std::string::npos && at < end; at = xml.find("<item ", at + 1)) {
    const std::string element = xml.substr(at, xml.find('>', at) - at);
    const auto text = element.find("text=\"") + 6;
    children.push_back({element.substr(text, element.find('"', text) - text), NumberIn(element, "index")});
  }
  return children;
}

// The captions ordered by their index in the folder.
std::vector<std::string> ByIndex(std::vector<Child> children) {
  std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.index < b.index; });
  std::vector<std::string> captions;
  for (const Child& c : children) captions.push_back(c.caption);
  return captions;
}

std::string Folder(int page, int index, const std::string& caption, const std::vector<std::string>& children) {
  std::string xml = "<item text=\"" + caption + "\" isFolder=\"true\" page=\"" + std::to_string(page) +
                    "\" index=\"" + std::to_string(index) + "\">";
  for (std::size_t i = 0; i < children.size(); ++i) {
    xml += "<item text=\"" + children[i] + "\" path=\"C:\\nimbril-e2e\\" + children[i] +
           ".exe\" icon=\"red.png\" index=\"" + std::to_string(i) + "\"/>";
  }
  return xml + "</item>";
}

class FolderDragEndToEnd : public DragEndToEnd {
 protected:
  // Where an open folder's first row of children lies at 1920 x 1080: the panel opens
  // below the folder's row.
  static constexpr int kPanelRowsTop = 190;
  static constexpr int kPanelRowsBottom = 420;

  // The centre of the red icons in the open panel's first row within the columns,
  // or nullopt when the panel shows none there.
  static std::optional<POINT> RedInPanel(int first_column, int last_column) {
    const ScreenCapture shot;
    long sx = 0, sy = 0, n = 0;
    for (int y = kPanelRowsTop; y < kPanelRowsBottom; ++y) {
      for (int x = IconX(first_column) - kIconSize; x < IconX(last_column) + kIconSize; ++x) {
        if (Red(shot.At(x, y))) {
          sx += x;
          sy += y;
          ++n;
        }
      }
    }
    if (n < 200 * (last_column - first_column + 1)) return std::nullopt;
    return POINT{static_cast<LONG>(sx / n), static_cast<LONG>(sy / n)};
  }

  // Clicks the folder in slot 0 until its panel shows the first child.
  static bool OpenFolderInSlot0() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      ClickAt(IconX(0), IconY(0));
      if (PumpUntil([] { return RedInPanel(0, 0).has_value(); }, 3s)) return true;
    }
    return false;
  }

  // A press on the background closes an open panel.
  static bool ClosePanel() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      ClickAt(1500, 950);
      if (PumpUntil([] { return !RedInPanel(0, 0).has_value(); }, 3s)) return true;
    }
    return false;
  }

  // For a person to look at, beside the driver.
  static void Shoot(const wchar_t* name) { (void)ScreenCapture().SavePng(ThisProgramFolder() + name); }

  // Each caption exactly once in the whole file.
  static void ExpectEachOnce(const std::string& xml, std::initializer_list<const char*> captions) {
    for (const char* caption : captions) {
      EXPECT_EQ(Count(xml, std::string("text=\"") + caption + "\""), 1) << caption << "\n" << xml;
    }
  }
};

TEST_F(FolderDragEndToEnd, AnIconDroppedOnAnotherMakesAFolderWhoseTypedNameIsSaved) {
  ASSERT_NO_FATAL_FAILURE(
      Start(Item(0, 0, "App 0") + Item(0, 1, "App 1") + Item(0, 2, "App 2") + Item(0, 3, "App 3") + Item(0, 4, "App 4")));
  ASSERT_TRUE(Retry(
      [&] {
        DragTo(IconX(0), IconY(0), IconX(2), IconY(2), 600ms);
        ReleaseLeft(IconX(2), IconY(2));
      },
      [&] { return ChildrenIn(Xml()).size() == 2; }))
      << Xml();
  // The new folder opens with its name in a box, all selected: typing replaces it.
  ASSERT_TRUE(PumpUntil([] { return RedInPanel(0, 1).has_value(); }, 3s)) << "the new folder did not open";
  PumpFor(500ms);
  Shoot(L"folder_drag_made.png");
  for (WORD key : {'W', 'O', 'R', 'K'}) {
    PressKey(key);
    PumpFor(50ms);
  }
  PressKey(VK_RETURN);
  PumpFor(300ms);
  Shoot(L"folder_drag_named.png");
  ASSERT_TRUE(ClosePanel());
  ASSERT_TRUE(PumpUntil([&] { return Xml().find("text=\"work\"") != std::string::npos; }, 3s)) << Xml();
  const std::string xml = Xml();
  EXPECT_EQ(ByIndex(ChildrenIn(xml, "work")), (std::vector<std::string>{"App 2", "App 0"})) << xml;
  ExpectEachOnce(xml, {"App 0", "App 1", "App 2", "App 3", "App 4", "work"});
  EXPECT_EQ(Count(xml, "<item "), 6) << xml;
  // The page closed up: the folder took the target's place, which moved up one.
  EXPECT_EQ(IndexOf("App 1"), 0);
  EXPECT_EQ(IndexOf("work"), 1);
  EXPECT_EQ(IndexOf("App 3"), 2);
  EXPECT_EQ(IndexOf("App 4"), 3);
  PumpFor(500ms);
  const ScreenCapture shot;
  for (int slot : {0, 2, 3}) EXPECT_GT(RedIn(shot, slot), 100) << "slot " << slot << " shows no icon";
  EXPECT_GT(RedIn(shot, 1), 20) << "the folder's picture shows none of its children";
  EXPECT_EQ(RedIn(shot, 4), 0) << "an icon stayed behind in the last slot";
  shot.SavePng(ThisProgramFolder() + L"folder_drag_closed.png");
}

TEST_F(FolderDragEndToEnd, AnIconDroppedOnAFolderGoesIntoIt) {
  ASSERT_NO_FATAL_FAILURE(Start(Item(0, 0, "App 0") + Folder(0, 1, "Tools", {"Red", "Blue"}) + Item(0, 2, "App 2") +
                                Item(0, 3, "App 3")));
  ASSERT_TRUE(Retry(
      [&] {
        DragTo(IconX(3), IconY(3), IconX(1), IconY(1), 600ms);
        ReleaseLeft(IconX(1), IconY(1));
      },
      [&] { return ChildrenIn(Xml(), "Tools").size() == 3; }))
      << Xml();
  const std::string xml = Xml();
  EXPECT_EQ(ByIndex(ChildrenIn(xml, "Tools")), (std::vector<std::string>{"Red", "Blue", "App 3"})) << xml;
  ExpectEachOnce(xml, {"Tools", "Red", "Blue", "App 0", "App 2", "App 3"});
  EXPECT_EQ(Count(xml, "<item "), 6) << xml;
  EXPECT_EQ(IndexOf("App 0"), 0);
  EXPECT_EQ(IndexOf("Tools"), 1);
  EXPECT_EQ(IndexOf("App 2"), 2);
  PumpFor(800ms);
  // A folder that was there already stays closed.
  EXPECT_FALSE(RedInPanel(0, 0)) << "the folder opened";
  const ScreenCapture shot;
  for (int slot : {0, 2}) EXPECT_GT(RedIn(shot, slot), 100) << "slot " << slot << " shows no icon";
  EXPECT_GT(RedIn(shot, 1), 20) << "the folder's picture shows none of its children";
  EXPECT_EQ(RedIn(shot, 3), 0) << "the dropped icon stayed on the page";
  shot.SavePng(ThisProgramFolder() + L"folder_drag_into_folder.png");
}

TEST_F(FolderDragEndToEnd, AChildDraggedOutOfAFolderOfTwoLandsOnThePageAndTheFolderDissolves) {
  ASSERT_NO_FATAL_FAILURE(Start(Folder(0, 0, "Tools", {"Red", "Blue"}) + Item(0, 1, "App 1") + Item(0, 2, "App 2") +
                                Item(0, 3, "App 3")));
  // Right of the last icon: the child lands after it.
  const int drop_x = IconX(3) + kIconSize, drop_y = IconY(3);
  const auto dissolved = [&] {
    const std::string xml = Xml();
    return xml.find("isFolder") == std::string::npos && Count(xml, "<item ") == 5;
  };
  bool done = false;
  for (int attempt = 0; attempt < 3 && !done; ++attempt) {
    if (!RedInPanel(0, 0) && !OpenFolderInSlot0()) continue;
    PumpFor(500ms);
    if (attempt == 0) Shoot(L"folder_drag_out_open.png");
    const std::optional<POINT> child = RedInPanel(0, 0);
    if (!child) continue;
    DragTo(IconX(0), child->y, drop_x, drop_y, 1200ms);
    if (attempt == 0) Shoot(L"folder_drag_out_moving.png");
    ReleaseLeft(drop_x, drop_y);
    done = PumpUntil(dissolved, 3s);
  }
  ASSERT_TRUE(done) << Xml();
  const std::string xml = Xml();
  // The folder's slot went to its last child; the dragged one is where it was dropped.
  ExpectEachOnce(xml, {"Red", "Blue", "App 1", "App 2", "App 3"});
  EXPECT_EQ(Count(xml, "text=\"Tools\""), 0) << xml;
  EXPECT_EQ(IndexOf("Blue"), 0);
  EXPECT_EQ(IndexOf("App 1"), 1);
  EXPECT_EQ(IndexOf("App 2"), 2);
  EXPECT_EQ(IndexOf("App 3"), 3);
  EXPECT_EQ(IndexOf("Red"), 4);
  for (const char* caption : {"Red", "Blue", "App 1", "App 2", "App 3"}) EXPECT_EQ(PageOf(caption), 0) << caption;
  PumpFor(800ms);
  const ScreenCapture shot;
  for (int slot = 0; slot < 5; ++slot) EXPECT_GT(RedIn(shot, slot), 100) << "slot " << slot << " shows no icon";
  EXPECT_FALSE(RedInPanel(0, 0)) << "the panel stayed open";
  shot.SavePng(ThisProgramFolder() + L"folder_drag_out.png");
}

TEST_F(FolderDragEndToEnd, ADragInsideAnOpenFolderReordersItsChildren) {
  ASSERT_NO_FATAL_FAILURE(Start(Folder(0, 0, "Tools", {"C0", "C1", "C2"}) + Item(0, 1, "App 1")));
  const auto reordered = [&] {
    return ByIndex(ChildrenIn(Xml(), "Tools")) == std::vector<std::string>{"C1", "C0", "C2"};
  };
  bool done = false;
  for (int attempt = 0; attempt < 3 && !done; ++attempt) {
    if (!RedInPanel(0, 0) && !OpenFolderInSlot0()) continue;
    PumpFor(500ms);
    const std::optional<POINT> row = RedInPanel(0, 2);
    if (!row) continue;
    // Right of the second child's icon: the first child goes after it.
    DragTo(IconX(0), row->y, IconX(1) + kIconSize, row->y, 400ms);
    ReleaseLeft(IconX(1) + kIconSize, row->y);
    done = PumpUntil(reordered, 3s);
  }
  ASSERT_TRUE(done) << Xml();
  PumpFor(500ms);
  // Still open, every child drawn in its slot.
  const std::optional<POINT> row = RedInPanel(0, 2);
  EXPECT_TRUE(row) << "the panel closed or lost a child";
  for (int column = 0; column < 3; ++column) EXPECT_TRUE(RedInPanel(column, column)) << "column " << column;
  Shoot(L"folder_drag_reordered.png");
  ASSERT_TRUE(ClosePanel());
  PumpFor(500ms);
  const std::string xml = Xml();
  EXPECT_EQ(ByIndex(ChildrenIn(xml, "Tools")), (std::vector<std::string>{"C1", "C0", "C2"})) << xml;
  ExpectEachOnce(xml, {"Tools", "C0", "C1", "C2", "App 1"});
  const ScreenCapture shot;
  EXPECT_GT(RedIn(shot, 0), 20) << "the folder's picture shows none of its children";
  EXPECT_GT(RedIn(shot, 1), 100) << "slot 1 shows no icon";
  shot.SavePng(ThisProgramFolder() + L"folder_drag_reordered_closed.png");
}

}  // namespace
}  // namespace nimbril::testing
