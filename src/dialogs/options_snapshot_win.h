#pragma once
// The items snapshot of the options dialog on disk: taken when the dialog opens,
// laid back over the items file by the grid numbers' "Apply" only while it holds the
// same items, and removed when the dialog closes.
#include <string>

#include "dialogs/options_rules.h"

namespace nimbril::dialogs {

// Copies the items file (as saved) to its snapshot, replacing an older one.
[[nodiscard]] bool TakeItemsSnapshot(const std::wstring& items_file);
// Writes the snapshot back over the items file when the items are the same ones
// (places aside) and says which arrangement to lay out. Without a readable snapshot,
// or when it is no items document or the items changed, the items file stays as it is.
ApplyItemsSource RestoreItemsSnapshot(const std::wstring& items_file);
void DeleteItemsSnapshot(const std::wstring& items_file) noexcept;

}  // namespace nimbril::dialogs
