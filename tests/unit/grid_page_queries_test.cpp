/*
 * Checks the functions that answer questions about one page of an item list, using bare items that
 * carry just a page and an index, so no grid or scene is needed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "items/item_data.h"
#include "view/page_queries.h"

namespace nimbril {
namespace {

class PageQueries : public testing::Test {
 protected:
  void Add(int page, int index) {
    auto item = std::make_shared<TscItemData>();
    item->page = page;
    item->index = index;
    items.Add(MakeItemKey(page, index), item);
  }
  ItemList items;
};

TEST_F(PageQueries, FirstFreeIndexSkipsUsedSlotsAndDuplicates) {
  for (auto [page, index] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 1}, {0, 3}, {1, 1}}) {
    Add(page, index);
  }
  // Page 0 holds 0, 1, 1 and 3, so 2 is the first gap, while the duplicate still counts towards
  // its four items.
  EXPECT_EQ(FirstFreeIndex(items, 0), 2);
  EXPECT_EQ(FirstFreeIndex(items, 1), 0);
  EXPECT_EQ(FirstFreeIndex(items, 2), 0);
  EXPECT_EQ(CountItemsOnPage(items, 0), 4);
  EXPECT_TRUE(IsPageFull(items, 0, 4));
  EXPECT_FALSE(IsPageFull(items, 1, 4));
  EXPECT_TRUE(IsPageEmpty(items, 2));
  EXPECT_TRUE(IsSlotUsed(items, 1, 1));
  EXPECT_FALSE(IsSlotUsed(items, 0, 2));
  EXPECT_EQ(ItemAt(items, 0, 3)->index, 3);
  const auto on_page = ItemsOnPage(items, 0);
  ASSERT_EQ(on_page.size(), 4u);
  EXPECT_EQ(on_page.back()->index, 3);
}

}  // namespace
}  // namespace nimbril
