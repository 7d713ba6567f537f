/*
 * Checks which items a query finds and in what order. The fixture fills an item list, Find brings
 * the index up to date with it, folds the query, matches it against the index's candidates and
 * turns the hits back into captions. With tolerance on, initials and near misses follow the plain
 * matches. The last test checks the bounded edit distance against a simple full-table version on
 * random words.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "items/item_data.h"
#include "items/item_list.h"
#include "search/search_index.h"
#include "search/search_match.h"

namespace nimbril::search {
namespace {

struct Named {
  std::wstring caption;
  std::wstring path;
};

class SearchMatchTest : public testing::Test {
 protected:
  // Without a path the item gets one built from its caption, so its file title matches the same
  // queries as the caption. A test that needs the two to differ passes a path. The index is the
  // list size before the add, which keeps the keys distinct and in order.
  std::shared_ptr<TscItemData> AddItem(const std::wstring& caption, const std::wstring& path = L"") {
    auto item = std::make_shared<TscItemData>();
    item->text = caption;
    item->SetPath(path.empty() ? L"C:\\Apps\\" + caption + L".exe" : path);
    item->index = static_cast<int>(items_.size());
    items_.Add(MakeItemKey(0, item->index), item);
    return item;
  }
  std::shared_ptr<TscItemData> AddFolder(const std::wstring& caption,
                                         std::initializer_list<std::wstring> children) {
    auto folder = AddItem(caption, L"");
    // AddItem has just given the folder a default path, as it does for an empty one, so the path
    // is cleared again here.
    folder->isFolder = true;
    folder->SetPath(L"");
    int i = 0;
    for (const std::wstring& name : children) {
      auto child = std::make_shared<TscItemData>();
      child->text = name;
      child->SetPath(L"C:\\Apps\\" + name + L".exe");
      child->ParentFolder = folder.get();
      child->index = i;
      folder->Children.Append(MakeItemKey(0, i++), child);
    }
    return folder;
  }

  // Captions of the results for the query, in order.
  std::vector<std::wstring> Find(const std::wstring& query, bool tolerant = true) {
    // Refreshing before each query lets a test add or rename items between two calls. Hits carry
    // ids only, so each item found must still be in items_.
    index_.Refresh(items_);
    std::vector<std::wstring> found;
    for (const SearchHit& hit : MatchCandidates(index_.Candidates(), FoldForSearch(query), tolerant)) {
      found.push_back(FindItemById(items_, hit.id)->text);
    }
    return found;
  }

  ItemList items_;
  SearchIndex index_;
};

using Captions = std::vector<std::wstring>;

TEST_F(SearchMatchTest, CaptionPositionOrdersTheResults) {
  AddItem(L"Notepad");
  AddItem(L"Paint");
  AddItem(L"Spain");
  // The match position decides: "pa" is at 0 in Paint, at 1 in Spain and at 4 in Notepad.
  EXPECT_EQ(Find(L"pa", false), (Captions{L"Paint", L"Spain", L"Notepad"}));
  EXPECT_EQ(Find(L"PA", false), (Captions{L"Paint", L"Spain", L"Notepad"}));
}

TEST_F(SearchMatchTest, FileTitleOnlyMatchesComeLast) {
  AddItem(L"Text Editor", L"C:\\Windows\\notepad.exe");
  AddItem(L"Notes");
  AddItem(L"My notes");
  EXPECT_EQ(Find(L"note", false), (Captions{L"Notes", L"My notes", L"Text Editor"}));
}

TEST_F(SearchMatchTest, EqualKeysKeepListOrder) {
  AddItem(L"Calc B");
  // The captions are out of alphabetical order, so sorting ties by name would show up here.
  AddItem(L"Calc A");
  AddItem(L"Calc C");
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Find(L"calc", false), (Captions{L"Calc B", L"Calc A", L"Calc C"}));
  }
}

TEST_F(SearchMatchTest, FoldersContributeTheirChildrenInTheirOrder) {
  AddItem(L"Tool one");
  AddFolder(L"Tool box", {L"Tool zwei", L"Tool drei"});
  AddFolder(L"Tool shed", {});
  // A folder with children is replaced by them at its own place and is not found by its own
  // caption, while the empty folder is listed itself.
  EXPECT_EQ(Find(L"tool", false), (Captions{L"Tool one", L"Tool zwei", L"Tool drei", L"Tool shed"}));
  EXPECT_TRUE(Find(L"box", false).empty());
}

TEST_F(SearchMatchTest, CjkNamesAreFoundByTheirOwnLetters) {
  AddItem(L"记事本");
  AddItem(L"Notepad");
  AddItem(L"Блокнот");
  EXPECT_EQ(Find(L"记事", false), (Captions{L"记事本"}));
  EXPECT_EQ(Find(L"блок", false), (Captions{L"Блокнот"}));
  // Letters outside Latin must not have been turned into question marks on the way, and a
  // romanised reading finds nothing.
  EXPECT_EQ(Find(L"??"), Captions{});
  EXPECT_EQ(Find(L"jishi"), Captions{});
}

struct TolerantCase {
  const wchar_t* query;
  Captions expected;
};

TEST_F(SearchMatchTest, SecondGroupFollowsThePlainMatches) {
  AddItem(L"Notepad");
  AddItem(L"Visual Studio Code");
  AddItem(L"GNU Image Manipulation Program", L"C:\\Apps\\gimp-2.10.exe");
  AddItem(L"Microsoft Excel", L"C:\\Office\\EXCEL.EXE");
  AddItem(L"vsc runner");
  AddItem(L"Notepad++");
  // A left-out letter or a swap of two neighbours counts as one slip: "notpad" lacks an e,
  // "ntoepad" swaps o and t. "ntepda" lacks the o and swaps the last two letters, which is too
  // much for six characters. For "vsc" the plain match comes first although it was added later.
  const TolerantCase cases[] = {
      {L"vsc", {L"vsc runner", L"Visual Studio Code"}},
      {L"gimp", {L"GNU Image Manipulation Program"}},
      {L"notpad", {L"Notepad", L"Notepad++"}},
      {L"ntoepad", {L"Notepad", L"Notepad++"}},
      {L"exel", {L"Microsoft Excel"}},
      {L"npd", {}},             // not initials of anything
      {L"vsx", {}},             // a 3-letter slip is not tolerated
      {L"ntepda", {}},          // two slips in a short query
      {L"visaul studoi", {L"Visual Studio Code"}},  // two slips from 8 characters on
  };
  for (const TolerantCase& c : cases) {
    EXPECT_EQ(Find(c.query), c.expected) << testing::PrintToString(std::wstring(c.query));
  }
}

TEST_F(SearchMatchTest, InitialsBeforeTyposAndFewerEditsFirst) {
  // The items are added in the reverse of the expected order, so list order cannot produce the
  // result. The query has eight characters, just enough for two slips to be allowed.
  AddItem(L"Notepda Two Edits");     // "notepad wor" -> two slips
  AddItem(L"Notepad Wordpad");       // one slip at most
  AddItem(L"Nice Old Table Editor Pro Admin Desk Work");  // initials NOTEPADW
  const std::vector<std::wstring> found = Find(L"notepadw");
  EXPECT_EQ(found, (Captions{L"Nice Old Table Editor Pro Admin Desk Work", L"Notepad Wordpad",
                             L"Notepda Two Edits"}));
}

TEST_F(SearchMatchTest, NothingIsListedTwice) {
  AddItem(L"Excel");
  AddItem(L"Exel viewer");
  // "Exel viewer" matches plainly and would also pass as a typo with no edits, but must appear
  // once.
  const Captions found = Find(L"exel");
  EXPECT_EQ(found, (Captions{L"Exel viewer", L"Excel"}));
}

TEST_F(SearchMatchTest, ToleranceOffLeavesOnlyThePlainMatches) {
  AddItem(L"Notepad");
  AddItem(L"Visual Studio Code");
  EXPECT_TRUE(Find(L"notpad", false).empty());
  EXPECT_TRUE(Find(L"vsc", false).empty());
}

TEST_F(SearchMatchTest, NamesAreFoldedOnlyWhenTheyChange) {
  auto item = AddItem(L"Paint");
  AddItem(L"Notepad");
  index_.Refresh(items_);
  EXPECT_EQ(index_.LastFoldCount(), 2u);
  index_.Refresh(items_);
  EXPECT_EQ(index_.LastFoldCount(), 0u);
  item->text = L"Paintbrush";
  EXPECT_EQ(Find(L"brush", false), (Captions{L"Paintbrush"}));
  // Find refreshed the index again, and only the renamed item was folded; Notepad kept its earlier
  // result.
  EXPECT_EQ(index_.LastFoldCount(), 1u);
}

// The banded table against the whole table, on random short words.
int FullPrefixDistance(std::u16string_view q, std::u16string_view t) {
  // d[i][j] is the number of edits between the first i letters of q and the first j of t.
  const std::size_t m = q.size(), n = t.size();
  std::vector<std::vector<int>> d(m + 1, std::vector<int>(n + 1));
  for (std::size_t i = 0; i <= m; ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= n; ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= m; ++i) {
    for (std::size_t j = 1; j <= n; ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (q[i - 1] != t[j - 1])});
      // Swapped neighbours cost one edit: for "ba" against "ab" this gives d[0][0] + 1 = 1 where
      // the line above gives 2. The tests for i and j above 1 keep the indexes in range.
      if (i > 1 && j > 1 && q[i - 1] == t[j - 2] && q[i - 2] == t[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  // The smallest value of the last row lets the text go on after the query at no cost: "ab"
  // against "abcd" is 0, from d[2][2].
  int best = d[m][0];
  for (std::size_t j = 0; j <= n; ++j) best = std::min(best, d[m][j]);
  return best;
}

TEST(PrefixEditDistance, AgreesWithTheWholeTable) {
  // The fixed seed repeats the same words on each run, and an alphabet of four letters makes
  // repeats and swaps frequent.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(0, 3), length(1, 9);
  for (int round = 0; round < 4000; ++round) {
    std::u16string q, t;
    for (int i = length(random); i > 0; --i) q += static_cast<char16_t>(u'a' + letter(random));
    for (int i = length(random); i > 0; --i) t += static_cast<char16_t>(u'a' + letter(random));
    for (int k = 0; k <= 2; ++k) {
      // The bounded version reports k + 1 for anything above k: a true distance of 4 is expected
      // as 3 when k is 2.
      const int expected = std::min(FullPrefixDistance(q, t), k + 1);
      ASSERT_EQ(PrefixEditDistance(q, t, k), expected)
          << "query " << std::string(q.begin(), q.end()) << " text " << std::string(t.begin(), t.end()) << " k " << k;
    }
  }
}

}  // namespace
}  // namespace nimbril::search
