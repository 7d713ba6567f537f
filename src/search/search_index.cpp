/*
 * Keeps folded names in step with the item list while reusing earlier results. Refresh first asks
 * Unchanged and stops if every entry still matches; otherwise it rebuilds both vectors in list
 * order, with Contribute moving over old entries that still fit. candidates_ and sources_ run in
 * parallel, so one index must mean the same item in both.
 */
#include "search/search_index.h"

#include <unordered_map>
#include <utility>

#include "items/item_data.h"
#include "items/item_list.h"

namespace nimbril::search {

void SearchIndex::Contribute(const std::shared_ptr<TscItemData>& shared,
                             std::vector<SearchCandidate>& candidates, std::vector<Source>& sources) {
  const TscItemData& item = *shared;
  // Reuse goes by position: an item inserted at the front shifts the others, and they are folded
  // again.
  const std::size_t at = candidates.size();
  // The same item at the same place as last time: compare, do not fold.
  if (at < candidates_.size() && candidates_[at].id == item.id && sources_[at].caption == item.text &&
      sources_[at].title == item.FileTitle) {
    candidates.push_back(std::move(candidates_[at]));
    sources.push_back(std::move(sources_[at]));
    // The moves have emptied this slot, so it must not pass for an entry under its old id.
    candidates_[at].id = 0;
    return;
  }
  candidates.push_back({item.id, shared, FoldName(item.text), FoldName(item.FileTitle)});
  sources.push_back({item.text, item.FileTitle});
  ++last_folds_;
}

// Walks the items in the same order as Refresh; the two loops must change together.
bool SearchIndex::Unchanged(const ItemList& items) const {
  std::size_t at = 0;
  auto same = [&](const TscItemData& item) {
    const bool kept = at < candidates_.size() && candidates_[at].id == item.id &&
                      sources_[at].caption == item.text && sources_[at].title == item.FileTitle;
    ++at;
    return kept;
  };
  for (const auto& entry : items) {
    const TscItemData* item = entry.item.get();
    if (!item) continue;
    if (item->isFolder && !item->Children.empty()) {
      for (const auto& child : item->Children) {
        if (child.item && !same(*child.item)) return false;
      }
    } else if (!same(*item)) {
      return false;
    }
  }
  // Catches items removed from the end: with 4 left of 5 every comparison passes, but at is 4, not
  // 5.
  return at == candidates_.size();
}

void SearchIndex::Refresh(const ItemList& items) {
  last_folds_ = 0;
  if (Unchanged(items)) return;
  std::vector<SearchCandidate> candidates;
  std::vector<Source> sources;
  candidates.reserve(candidates_.size());
  sources.reserve(sources_.size());
  for (const auto& entry : items) {
    const TscItemData* item = entry.item.get();
    if (!item) continue;
    if (item->isFolder && !item->Children.empty()) {
      for (const auto& child : item->Children) {
        if (child.item) Contribute(child.item, candidates, sources);
      }
    } else {
      Contribute(entry.item, candidates, sources);
    }
  }
  candidates_ = std::move(candidates);
  sources_ = std::move(sources);
}

}  // namespace nimbril::search
