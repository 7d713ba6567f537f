#pragma once
// ReorderByUsage: the used shortcuts of a list come first, most used first, and
// every other item follows in its previous order. Only the first shortcut with a
// counted path moves; folders never move.
#include <vector>

#include "usage/usage_counts.h"

namespace nimbril {

class TscItemData;

void ReorderByUsage(std::vector<TscItemData*>& items, const UsageRanking& ranking);

}  // namespace nimbril
