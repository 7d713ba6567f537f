// Search as the user types: 2,000 items (a tenth of them folder children, some
// with accented, Cyrillic or Chinese names), one query per iteration cycling
// through queries of 1, 2, 4 and 8 characters. Each includes the walk over the
// items, both groups of matches and the sort, as one keystroke does.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "items/item_data.h"
#include "items/item_list.h"
#include "search/search_fold.h"
#include "search/search_index.h"
#include "search/search_match.h"

namespace nimbril {
namespace {

constexpr const wchar_t* kWords[] = {
    L"Visual", L"Studio", L"Code", L"Notepad", L"Paint", L"Office", L"Word", L"Excel", L"Player",
    L"Media", L"Browser", L"Mail", L"Photo", L"Editor", L"Manager", L"Café", L"Über", L"Tools",
    L"Калькулятор", L"记事本", L"Terminal", L"Studio", L"Reader", L"Viewer", L"Sync", L"Backup",
};

std::wstring SyntheticName(unsigned n) {
  const unsigned count = std::size(kWords);
  std::wstring name = kWords[n % count];
  name += L' ';
  name += kWords[(n / count + n * 7) % count];
  if (n % 3 == 0) name += L" " + std::to_wstring(n % 100);
  return name;
}

void AddSyntheticItems(ItemList& items, int count) {
  const int folder_children = count / 10;
  const int folders = folder_children / 5;
  int made = 0;
  for (int i = 0; made < count; ++i) {
    auto item = std::make_shared<TscItemData>();
    item->index = i;
    if (i < folders) {
      item->isFolder = true;
      item->text = L"Folder " + std::to_wstring(i);
      for (int c = 0; c < 5; ++c) {
        auto child = std::make_shared<TscItemData>();
        child->text = SyntheticName(static_cast<unsigned>(made));
        child->SetPath(L"C:\\Programs\\child" + std::to_wstring(made) + L".exe");
        child->ParentFolder = item.get();
        item->Children.Append(MakeItemKey(0, c), child);
        ++made;
      }
    } else {
      item->text = SyntheticName(static_cast<unsigned>(made));
      item->SetPath(L"C:\\Programs\\app" + std::to_wstring(made) + L".exe");
      ++made;
    }
    items.Add(MakeItemKey(i / 35, i % 35), item);
  }
}

void BM_SearchFilter(benchmark::State& state) {
  ItemList items;
  AddSyntheticItems(items, static_cast<int>(state.range(0)));
  search::SearchIndex index;
  index.Refresh(items);
  const std::array<std::u16string, 6> queries = {
      search::FoldForSearch(L"e"),    search::FoldForSearch(L"vs"),
      search::FoldForSearch(L"note"), search::FoldForSearch(L"notpad"),
      search::FoldForSearch(L"studio c"), search::FoldForSearch(L"калк"),
  };
  std::size_t next = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    index.Refresh(items);
    const auto found = search::MatchCandidates(index.Candidates(), queries[next], true);
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
    next = (next + 1) % queries.size();
  }
  state.counters["candidates"] = static_cast<double>(index.Candidates().size());
  state.counters["hits_per_query"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchFilter)->Arg(2000)->Unit(benchmark::kMicrosecond);


}  // namespace
}  // namespace nimbril
