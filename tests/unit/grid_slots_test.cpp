/*
 * Checks the grid's decisions without a scene: which slot an item gets, how a dot click turns into
 * a jump and a slide, which pages are drawn, and which command a key or wheel turn gives.
 * AssignSlots is given whole lists and FindFreeSlot one wish with a set of taken slots, so both
 * the order of placing and the search itself are covered. The rules with many combinations are
 * written as tables, where a row gives the input and the expected answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "view/grid_slots.h"
#include "view/navigation_keys.h"
#include "view/page_navigation.h"

namespace nimbril {
namespace {

TEST(GridSlots, AutoArrangeClosesUpAPage) {
  const std::vector<GridSlot> items{{0, 3}, {0, 7}};
  EXPECT_EQ(AssignSlots(items, true, 35), (std::vector<GridSlot>{{0, 0}, {0, 1}}));
  EXPECT_EQ(AssignSlots(items, false, 35), items);
}

TEST(GridSlots, TakenSlotMovesToTheNextFreeOne) {
  // Without auto-arrange a duplicate moves on; the next item's own slot may then
  // already be gone too.
  const std::vector<GridSlot> items{{0, 2}, {0, 2}, {0, 3}, {1, 0}};
  // The second item moves from 2 to 3, which in turn moves the third from 3 to 4; page 1 is left
  // alone.
  EXPECT_EQ(AssignSlots(items, false, 35),
            (std::vector<GridSlot>{{0, 2}, {0, 3}, {0, 4}, {1, 0}}));
}

TEST(GridSlots, FullPageOverflowsAheadOfTheNextPagesItems) {
  std::vector<GridSlot> items;
  for (int i = 0; i < 36; ++i) items.push_back({0, i});
  items.push_back({1, 0});
  items.push_back({1, 1});
  // Items are placed in list order, so the 36th reaches page 1 before that page's own two, and
  // they move to 1 and 2, packed or not.
  for (bool auto_arrange : {true, false}) {
    const std::vector<GridSlot> slots = AssignSlots(items, auto_arrange, 35);
    EXPECT_EQ(slots[34], (GridSlot{0, 34}));
    EXPECT_EQ(slots[35], (GridSlot{1, 0})) << auto_arrange;
    EXPECT_EQ(slots[36], (GridSlot{1, 1})) << auto_arrange;
    EXPECT_EQ(slots[37], (GridSlot{1, 2})) << auto_arrange;
  }
}

TEST(GridSlots, OutOfRangeSlotsLandOnAPageThatExists) {
  constexpr int kMax = 2147483647;
  // Written as a subtraction because 2147483648 does not fit an int. With such extremes, stepping
  // on from the raw page or index could overflow.
  constexpr int kMin = -kMax - 1;
  struct Case { GridSlot in; bool auto_arrange; int pages; GridSlot out; };
  // The page is brought into the range of existing pages, and the search starts at the index, or
  // at 0 when that is negative or auto-arrange is on. So {30, 3} of 9 pages gives page 8 and keeps
  // index 3, while {2, 40} with auto-arrange starts at 0 and stays on page 2.
  const Case cases[] = {
      {{-2, 5}, false, 3, {0, 5}},
      {{0, -4}, false, 3, {0, 0}},
      {{0, 40}, false, 3, {1, 0}},
      {{2, 40}, true, 3, {2, 0}},
      {{30, 3}, false, 9, {8, 3}},
      {{30, 3}, true, 2, {1, 0}},
      {{kMax, 4}, false, 9, {8, 4}},
      {{kMax, kMax}, false, 9, {0, 0}},  // past the ninth page: on from the first
      {{kMin, kMin}, false, 9, {0, 0}},
      {{0, kMax}, false, 1, {1, 0}},     // a full page still opens the next one
      {{5, 0}, false, 0, {0, 0}},        // no page count: one page
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindFreeSlot(c.in, c.auto_arrange, 35, c.pages, TakenSlots{}), c.out)
        << c.in.page << "," << c.in.index << " of " << c.pages;
  }
}

TEST(GridSlots, TheLastPagesOverflowGoesToAFreeSlotOfAnEarlierPage) {
  TakenSlots taken;
  for (int i = 0; i < 4; ++i) taken.Add({8, i});
  taken.Add({0, 0});
  // Slots 2 and 3 of page 8 are taken and there is no tenth page, so the search goes on at page 0,
  // where slot 0 is taken and 1 is free.
  EXPECT_EQ(FindFreeSlot({8, 2}, false, 4, 9, taken), (GridSlot{0, 1}));
  EXPECT_EQ(FindFreeSlot({8, 0}, true, 4, 9, taken), (GridSlot{0, 1}));
}

TEST(GridSlots, AFullGridEndsTheSearchOnTheItemsOwnSlot) {
  TakenSlots taken;
  for (int page = 0; page < kMaxPages; ++page) {
    for (int i = 0; i < 4; ++i) taken.Add({page, i});
  }
  // With all 9 x 4 slots taken the result is the slot the search began at: index 9 is held to the
  // last slot, 3, and auto-arrange begins at 0. A caller cannot read the result as proof of a free
  // slot.
  EXPECT_EQ(FindFreeSlot({3, 2}, false, 4, 9, taken), (GridSlot{3, 2}));
  EXPECT_EQ(FindFreeSlot({3, 9}, false, 4, 9, taken), (GridSlot{3, 3}));
  EXPECT_EQ(FindFreeSlot({3, 2}, true, 4, 9, taken), (GridSlot{3, 0}));
}

TEST(PageNavigation, DotClickSlidesOnePage) {
  struct Case { int target, current, count; IndicatorMove plan; };
  const Case cases[] = {
      {4, 1, 6, {true, true, 3, 4}},
      {0, 4, 6, {true, true, 1, 0}},
      {2, 1, 6, {true, false, 0, 2}},
      {2, 0, 3, {true, false, 0, 2}},  // three pages are all drawn
      {1, 1, 6, {false, false, 0, 0}},
  };
  for (const Case& c : cases) {
    const IndicatorMove plan = PlanIndicatorMove(c.target, c.current, c.count);
    SCOPED_TRACE(testing::Message() << c.target << " from " << c.current);
    EXPECT_EQ(plan.move, c.plan.move);
    EXPECT_EQ(plan.jump, c.plan.jump);
    // Without a jump or a move the matching page field has no meaning, so it is not compared.
    if (plan.jump) {
      EXPECT_EQ(plan.jump_page, c.plan.jump_page);
    }
    if (plan.move) {
      EXPECT_EQ(plan.target, c.plan.target);
    }
  }
}

TEST(PageNavigation, VisiblePages) {
  struct Case { int page, current, count; bool only_current, visible; };
  // Three pages are all drawn, hence page 0 with page 2 current. Of six, the current page and its
  // neighbours are. The only_current flag hides the neighbour even when there are just two pages.
  const Case cases[] = {
      {0, 2, 3, false, true},  {3, 1, 6, false, false}, {2, 1, 6, false, true},
      {0, 1, 6, false, true},  {1, 1, 6, true, true},   {0, 1, 2, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPageVisible(c.page, c.current, c.count, c.only_current), c.visible)
        << c.page << " " << c.current << " " << c.count;
  }
}

TEST(NavigationKeys, KeyTable) {
  const NavState plain;
  NavState options;
  options.options_showing = true;
  NavState search;
  search.search_visible = true;
  // Text in the box, the result panel not (yet) shown: the search still owns the keys.
  NavState typed;
  typed.search_text = true;
  NavState typed_in_desk = typed;
  typed_in_desk.desk_mode = true;
  NavState desk;
  desk.desk_mode = true;
  NavState dialog;
  dialog.shortcut_dialog_open = true;
  using A = NavAction;
  struct Case { NavKey key; bool ctrl, shift; NavState state; NavCommand out; };
  // Typed text outranks desk mode: Escape does nothing on the desk but still clears a search
  // there. Showing options blocks paging yet lets Ctrl+Right change the margin. The number in a
  // command is the signed step, 0 where none applies.
  const Case cases[] = {
      {NavKey::Left, false, false, plain, {A::PreviousPage, 0}},
      {NavKey::Left, true, false, plain, {A::ChangePageMargin, -2}},
      {NavKey::Right, false, false, plain, {A::NextPage, 0}},
      {NavKey::Right, true, false, options, {A::ChangePageMargin, 2}},
      {NavKey::Right, false, false, options, {A::None, 0}},
      {NavKey::Up, true, true, plain, {A::ChangeIconSize, 2}},
      {NavKey::Up, true, false, plain, {A::ChangeIconVertSpace, -1}},
      {NavKey::Up, false, false, plain, {A::PreviousPage, 0}},
      {NavKey::Down, true, true, plain, {A::ChangeIconSize, -2}},
      {NavKey::Down, true, false, plain, {A::ChangeIconVertSpace, 1}},
      {NavKey::Down, false, true, plain, {A::NextPage, 0}},
      {NavKey::Down, false, false, search, {A::None, 0}},
      {NavKey::F3, false, false, plain, {A::ToggleEditMode, 0}},
      {NavKey::Escape, false, false, plain, {A::HideLauncher, 0}},
      {NavKey::Escape, false, false, desk, {A::None, 0}},
      {NavKey::Escape, false, false, search, {A::ClearSearch, 0}},
      {NavKey::Escape, false, false, typed, {A::ClearSearch, 0}},
      {NavKey::Escape, false, false, typed_in_desk, {A::ClearSearch, 0}},
      {NavKey::Left, false, false, typed, {A::None, 0}},
      {NavKey::Left, true, false, typed, {A::None, 0}},
      {NavKey::Right, true, false, typed, {A::None, 0}},
      {NavKey::Up, true, true, typed, {A::None, 0}},
      {NavKey::Down, true, false, typed, {A::None, 0}},
      {NavKey::F3, false, false, typed, {A::None, 0}},
      {NavKey::Escape, false, false, options, {A::CloseOptions, 0}},
      {NavKey::Escape, false, false, dialog, {A::None, 0}},
      {NavKey::Right, false, false, dialog, {A::None, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapNavigationKey(c.key, c.ctrl, c.shift, c.state), c.out)
        << static_cast<int>(c.key) << " ctrl " << c.ctrl << " shift " << c.shift;
  }
}

TEST(NavigationKeys, WheelTable) {
  NavState options;
  options.options_showing = true;
  NavState search;
  search.search_visible = true;
  NavState typed;
  typed.search_text = true;
  using A = NavAction;
  struct Case { int delta; bool ctrl; NavState state; NavCommand out; };
  // A negative delta pages forward, and with Ctrl it shrinks the icons by 2. Showing options stops
  // the paging but not the resizing; typed text stops both, and a delta of 0 does nothing.
  const Case cases[] = {
      {-120, false, {}, {A::NextPage, 0}},        {120, false, {}, {A::PreviousPage, 0}},
      {-120, true, {}, {A::ChangeIconSize, -2}},  {120, true, {}, {A::ChangeIconSize, 2}},
      {-120, false, options, {A::None, 0}},       {120, true, options, {A::ChangeIconSize, 2}},
      {-120, false, search, {A::None, 0}},        {0, false, {}, {A::None, 0}},
      {120, true, typed, {A::None, 0}},           {-120, false, typed, {A::None, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapWheel(c.delta, c.ctrl, c.state), c.out) << c.delta << " " << c.ctrl;
  }
}

}  // namespace
}  // namespace nimbril
