/*
 * Checks where SlotForNewItem puts a new item when pages hold four slots. The fixture fills an
 * ItemList with bare items, and each test passes that list with the current page, the page count
 * and the slots per page. The search runs from the current page forwards and may end on a page
 * still to be added, which adds_page reports. An empty result means there is no place.
 */
#include <gtest/gtest.h>

#include <memory>

#include "items/item_data.h"
#include "items/item_limits.h"
#include "view/new_item_slot.h"

namespace nimbril {
namespace {

constexpr int kPerPage = 4;

class NewItemSlotTest : public testing::Test {
 protected:
  void Fill(int page, int count) {
    for (int i = 0; i < count; ++i) Add(page, i);
  }
  void Add(int page, int index) {
    auto item = std::make_shared<TscItemData>();
    item->page = page;
    item->index = index;
    // The key is built from the same page and index as the item's fields, so the two agree.
    items.Add(MakeItemKey(page, index), item);
  }
  ItemList items;
};

TEST_F(NewItemSlotTest, TakesTheFirstFreeSlotOfTheCurrentPage) {
  Add(1, 0);
  // Slots 0 and 2 are taken, so the answer is the gap at 1, not slot 3 after the last item.
  Add(1, 2);
  const auto slot = SlotForNewItem(items, 1, 3, kPerPage);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->page, 1);
  EXPECT_EQ(slot->index, 1);
  EXPECT_FALSE(slot->adds_page);
}

TEST_F(NewItemSlotTest, AFullPageSendsTheItemToTheNextPageWithRoom) {
  Fill(0, kPerPage);
  Fill(1, kPerPage);
  Add(2, 0);
  const auto slot = SlotForNewItem(items, 0, 3, kPerPage);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->page, 2);
  EXPECT_EQ(slot->index, 1);
  EXPECT_FALSE(slot->adds_page);
}

TEST_F(NewItemSlotTest, AFullLastPageAddsAPage) {
  Fill(0, kPerPage);
  const auto slot = SlotForNewItem(items, 0, 1, kPerPage);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->page, 1);
  EXPECT_EQ(slot->index, 0);
  EXPECT_TRUE(slot->adds_page);
}

TEST_F(NewItemSlotTest, PagesBeforeTheCurrentOneAreNotUsed) {
  Fill(1, kPerPage);
  // Page 0 is empty here, yet the item goes to a new page 2, since the search does not turn back.
  const auto slot = SlotForNewItem(items, 1, 2, kPerPage);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->page, 2);
}

TEST_F(NewItemSlotTest, NineFullPagesTakeNothing) {
  for (int page = 0; page < kMaxPages; ++page) Fill(page, kPerPage);
  EXPECT_FALSE(SlotForNewItem(items, 0, kMaxPages, kPerPage));
  // Starting on the last permitted page gives the same refusal: no page may be added beyond
  // kMaxPages.
  EXPECT_FALSE(SlotForNewItem(items, kMaxPages - 1, kMaxPages, kPerPage));
}

// Zero slots per page means the grid has no size yet, so even an empty list offers no place.
TEST_F(NewItemSlotTest, NoGridTakesNothing) { EXPECT_FALSE(SlotForNewItem(items, 0, 1, 0)); }

}  // namespace
}  // namespace nimbril
