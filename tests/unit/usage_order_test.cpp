/*
 * Checks how ReorderByUsage rearranges a list of shortcut pointers by a ranking parsed from the
 * text of a usage file. The fixture builds the list, the function reorders it in place, and Order
 * joins the item labels so that a whole arrangement compares as one string.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "items/item_data.h"
#include "usage/usage_counts.h"
#include "usage/usage_order.h"

namespace nimbril {
namespace {

UsageRanking RankingOf(const std::wstring& apps) {
  // The parser is given the bytes of a real file: a UTF-16 little-endian mark, then the [apps]
  // section with the caller's lines.
  return UsageCounts::Parse("\xFF\xFE" + WideToUtf16LeBytes(L"[apps]\r\n" + apps)).ReadUsageRanking();
}

class ReorderByUsageTest : public testing::Test {
 protected:
  TscItemData* Add(const std::wstring& text, const std::wstring& path, bool folder = false) {
    auto item = std::make_unique<TscItemData>();
    item->text = text;
    item->SetPath(path);
    item->isFolder = folder;
    owned_.push_back(std::move(item));
    // The list holds plain pointers that get reordered, while owned_ keeps the items alive and is
    // never rearranged.
    list_.push_back(owned_.back().get());
    return owned_.back().get();
  }
  std::wstring Order() const {
    std::wstring out;
    for (const TscItemData* item : list_) out += item->text;
    return out;
  }

  std::vector<std::unique_ptr<TscItemData>> owned_;
  std::vector<TscItemData*> list_;
};

TEST_F(ReorderByUsageTest, UsedShortcutsFirstTheRestInTheirOrder) {
  Add(L"A", L"C:\\a.exe");
  Add(L"B", L"C:\\b.exe");
  Add(L"C", L"C:\\c.exe");
  Add(L"D", L"C:\\d.exe");
  Add(L"E", L"C:\\e.exe");
  // Paths match without regard to case, so D counts 2 and follows B with 9. The 20 of gone.exe has
  // no item and leaves no gap; A, C and E keep their order behind.
  ReorderByUsage(list_, RankingOf(L"c:\\D.EXE=2\r\nC:\\b.exe=9\r\nC:\\gone.exe=20\r\n"));
  EXPECT_EQ(Order(), L"BDACE");
}

TEST_F(ReorderByUsageTest, OnlyTheFirstOfTwoShortcutsWithOnePathMoves) {
  Add(L"A", L"C:\\a.exe");
  // The spaces around this path do not stop it from matching the counted one.
  Add(L"X1", L" C:\\x.exe ");
  Add(L"B", L"C:\\b.exe");
  Add(L"X2", L"C:\\x.exe");
  ReorderByUsage(list_, RankingOf(L"C:\\x.exe=3\r\n"));
  EXPECT_EQ(Order(), L"X1ABX2");
}

TEST_F(ReorderByUsageTest, FoldersNeverMoveEvenWithACountedPath) {
  Add(L"A", L"C:\\a.exe");
  Add(L"F", L"C:\\x.exe", /*folder=*/true);
  Add(L"X", L"C:\\x.exe");
  ReorderByUsage(list_, RankingOf(L"C:\\x.exe=3\r\n"));
  EXPECT_EQ(Order(), L"XAF");
}

TEST_F(ReorderByUsageTest, NothingRankedKeepsTheOrder) {
  Add(L"A", L"C:\\a.exe");
  Add(L"B", L"C:\\b.exe");
  ReorderByUsage(list_, RankingOf(L""));
  ReorderByUsage(list_, RankingOf(L"C:\\zzz.exe=4\r\n"));
  EXPECT_EQ(Order(), L"AB");
}

}  // namespace
}  // namespace nimbril
