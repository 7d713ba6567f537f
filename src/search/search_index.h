#pragma once
// The names a search runs over, folded once: every top-level item in list
// order, a folder with children by its children in the folder's order (the
// folder itself is not a result), an empty folder by itself. A name is folded
// again only when its text changed since the last refresh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "search/search_match.h"

namespace nimbril {

class ItemList;
class TscItemData;

namespace search {

class SearchIndex {
 public:
  // Brings the candidates in line with the items as they are now.
  void Refresh(const ItemList& items);
  const std::vector<SearchCandidate>& Candidates() const { return candidates_; }
  // How many names were folded by the last refresh (the rest were kept).
  std::size_t LastFoldCount() const { return last_folds_; }

 private:
  struct Source {
    std::wstring caption;
    std::wstring title;
  };
  bool Unchanged(const ItemList& items) const;
  void Contribute(const std::shared_ptr<TscItemData>& item, std::vector<SearchCandidate>& candidates,
                  std::vector<Source>& sources);

  std::vector<SearchCandidate> candidates_;
  std::vector<Source> sources_;
  std::size_t last_folds_ = 0;
};

}  // namespace search
}  // namespace nimbril
