#pragma once
// The query as the search keeps it: the box text trimmed and folded. A text that
// folds to the last query is not searched again unless forced (an item was
// deleted or the items were reloaded under the results).
#include <optional>
#include <string>
#include <string_view>

namespace nimbril::search {

class SearchQuery {
 public:
  // The folded query to search for now, or nullopt when nothing changed.
  std::optional<std::u16string> Next(std::wstring_view text, bool force);
  // LastQuery: empty at start and after the box was emptied.
  const std::u16string& Last() const { return last_; }

 private:
  std::u16string last_;
};

}  // namespace nimbril::search
