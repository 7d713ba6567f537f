#pragma once
// The first-run content of the items file, from the discovered programs.
#include <string_view>
#include <vector>

#include "items/discovery.h"
#include "items/items_document.h"

namespace nimbril {

// Same on every machine, so the accessories folder keeps its cached picture.
inline constexpr wchar_t kAccessoriesFolderGuid[] = L"{9DCD9A26-6890-4009-B368-B7047E35856D}";

// Appends the top-level programs (numbered on across pages, items_per_page to a
// page) and, when there are any accessories, one folder holding them, captioned
// accessories_caption.
void FillDefaultItems(ItemsDocument& document, int items_per_page,
                      const std::vector<TXShortcut>& top_level,
                      const std::vector<TXShortcut>& accessories,
                      std::wstring_view accessories_caption);

}  // namespace nimbril
