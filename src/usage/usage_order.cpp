/*
 * Reorders a list in place by giving each ranked path a slot in by_rank and collecting all other
 * items, null ones included, in rest.
 */
#include "usage/usage_order.h"

#include "items/item_data.h"

namespace nimbril {

void ReorderByUsage(std::vector<TscItemData*>& items, const UsageRanking& ranking) {
  if (ranking.empty() || items.empty()) return;
  // One lookup per item: the first shortcut of each ranked path claims its rank.
  std::vector<TscItemData*> by_rank(ranking.size(), nullptr);
  std::vector<TscItemData*> rest;
  rest.reserve(items.size());
  bool any = false;
  for (TscItemData* item : items) {
    const int rank = item && !item->isFolder ? ranking.RankOf(item->path) : -1;
    if (rank >= 0 && !by_rank[static_cast<std::size_t>(rank)]) {
      by_rank[static_cast<std::size_t>(rank)] = item;
      any = true;
    } else {
      rest.push_back(item);
    }
  }
  if (!any) return;
  std::size_t out = 0;
  for (TscItemData* item : by_rank) {
    // Overwriting items is possible here because each pointer already sits in exactly one of
    // by_rank and rest; unclaimed ranks are skipped.
    if (item) items[out++] = item;
  }
  for (TscItemData* item : rest) items[out++] = item;
}

}  // namespace nimbril
