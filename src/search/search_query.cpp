/*
 * Trims before folding and compares only folded forms; a forced call also replaces the remembered
 * query, even with an equal one.
 */
#include "search/search_query.h"

#include "base/text.h"
#include "search/search_fold.h"

namespace nimbril::search {

std::optional<std::u16string> SearchQuery::Next(std::wstring_view text, bool force) {
  std::u16string query = FoldForSearch(TrimView(text));
  if (!force && query == last_) return std::nullopt;
  last_ = query;
  return query;
}

}  // namespace nimbril::search
