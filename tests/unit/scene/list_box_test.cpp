/*
 * Drives a ListBox through a scene and checks its selection, its scrolling and which entries have
 * nodes. Tests fill the list with Reset, send keys, wheel or pointer events or set the index, then
 * read the list's state back. The expected numbers rest on the fixture's geometry: seven entries
 * to a row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scene/scene_test_support.h"
#include "toolkit/scene/list_box.h"

namespace nimbril::scene {
namespace {

// 7 columns of 100 x 100 entries in a list 700 x 250 (two and a half rows in view).
struct ListFixture : testing::SceneFixture {
  ListFixture() {
    list = &scene.Root().Add<ListBox>();
    list->SetBounds(0, 0, 700, 250);
    list->SetColumns(7);
    list->SetItemSize(100, 100);
    list->build_entry = [this](std::size_t i, Node&) { built.push_back(i); };
  }
  // Focus is set first so that the key goes to the list.
  int Press(int key) {
    scene.SetFocus(list);
    scene.KeyDown(key, {});
    return list->ItemIndex();
  }
  ListBox* list = nullptr;
  std::vector<std::size_t> built;
};

struct KeyCase {
  int count;
  int from;
  int key;
  int expected;
};

TEST(ListBox, KeysMoveTheSelection) {
  using namespace list_keys;
  // Up and down move by 7 and stay put when the target does not exist: from 15, 22 is past the
  // last of 20. A page is the two whole rows in view, so 3 goes to 17; from 30, 44 is missing and
  // the move ends at 37, in the same column.
  const KeyCase cases[] = {
      {20, kNoSelection, kDown, 0},  {20, kNoSelection, kEnd, 19}, {20, kNoSelection, kRight, 0},
      {20, 3, kRight, 4},            {20, 19, kRight, 19},         {20, 0, kLeft, 0},
      {20, 8, kLeft, 7},             {20, 3, kDown, 10},           {20, 10, kDown, 17},
      {20, 12, kDown, 19},           {20, 15, kDown, 15},          {20, 3, kUp, 3},
      {20, 10, kUp, 3},              {20, 12, kHome, 0},           {20, 2, kEnd, 19},
      {40, 3, kPageDown, 17},        {40, 30, kPageDown, 37},      {40, 39, kPageUp, 25},
      {40, 5, kPageUp, 5},           {0, kNoSelection, kDown, kNoSelection},
  };
  for (const KeyCase& c : cases) {
    ListFixture f;
    f.list->Reset(static_cast<std::size_t>(c.count));
    f.list->SetItemIndex(c.from);
    EXPECT_EQ(f.Press(c.key), c.expected) << "count " << c.count << " from " << c.from << " key " << c.key;
  }
}

TEST(ListBox, OnlyRowsNearTheViewAreBuilt) {
  ListFixture f;
  f.list->Reset(7 * 200);
  // Two and a half rows in view, so three rows plus one screen of three rows below.
  EXPECT_LE(f.built.size(), 7u * 9);
  EXPECT_EQ(f.list->EntryNode(0) != nullptr, true);
  EXPECT_EQ(f.list->EntryNode(7 * 100), nullptr);
  f.list->SetItemIndex(7 * 100);
  ASSERT_NE(f.list->EntryNode(7 * 100), nullptr);
  EXPECT_EQ(f.list->EntryNode(0), nullptr);
  // The rectangle has the scroll taken off: row 100 starts 10000 px into the content, yet must lie
  // within 0 to 250.
  const RectF r = f.list->EntryRect(7 * 100);
  EXPECT_GE(r.top, 0);
  EXPECT_LE(r.bottom, 250);
}

TEST(ListBox, SelectionIsKeptInView) {
  ListFixture f;
  f.list->Reset(70);
  f.list->SetItemIndex(0);
  for (int i = 0; i < 5; ++i) f.Press(list_keys::kDown);
  EXPECT_EQ(f.list->ItemIndex(), 35);
  // Row 5 ends at 600 px in the content, so an offset of 350 puts its bottom on the view's edge,
  // scrolling no further than needed.
  EXPECT_EQ(f.list->EntryRect(35).bottom, 250);
  f.Press(list_keys::kHome);
  EXPECT_EQ(f.list->ScrollOffset(), 0);
}

TEST(ListBox, WheelScrollsARowPerNotchWithinTheContent) {
  ListFixture f;
  f.list->Reset(70);  // ten rows: 1000 px of content, 750 px to scroll
  f.scene.Wheel({50, 50}, -120, {});
  EXPECT_EQ(f.list->ScrollOffset(), 100);
  f.scene.Wheel({50, 50}, -120 * 20, {});
  EXPECT_EQ(f.list->ScrollOffset(), 750);
  f.scene.Wheel({50, 50}, 120 * 20, {});
  EXPECT_EQ(f.list->ScrollOffset(), 0);
}

TEST(ListBox, AClickOnAnEntrySelectsItAndFocusesTheList) {
  ListFixture f;
  f.list->Reset(10);
  // Column 2 of row 1 is entry 1 * 7 + 2 = 9, the last of ten.
  f.scene.PointerDown({250, 150}, PointerButton::Left, {});
  f.scene.PointerUp({250, 150}, PointerButton::Left, {});
  EXPECT_EQ(f.list->ItemIndex(), 9);
  EXPECT_EQ(f.scene.Focused(), f.list);
}

TEST(ListBox, ResetDropsEntriesSelectionAndScroll) {
  ListFixture f;
  f.list->Reset(70);
  f.list->SetItemIndex(60);
  f.list->Reset(3);
  EXPECT_EQ(f.list->ItemIndex(), kNoSelection);
  EXPECT_EQ(f.list->ScrollOffset(), 0);
  EXPECT_EQ(f.list->EntryNode(60), nullptr);
  EXPECT_NE(f.list->EntryNode(2), nullptr);
}

}  // namespace
}  // namespace nimbril::scene
