#include "items/items_store.h"

#include <cstdio>

namespace nimbril {

ItemsStore::ItemsStore(ItemsFileAccess& files, std::wstring items_file)
    : files_(files), items_file_(std::move(items_file)) {}

ItemsOpenResult ItemsStore::Open(const std::function<void(ItemsDocument&)>& fill_default) {
  saving_blocked_ = false;
  kept_aside_path_.clear();
  document_.Clear();

  if (!files_.FileExists(items_file_)) {
    if (fill_default) fill_default(document_);
    document_.MarkModified();
    SaveItemsIfModified();  // a failure keeps the mark, so a later save retries
    return ItemsOpenResult::kCreatedDefault;
  }

  const ItemsFileAccess::ReadResult read = files_.ReadFile(items_file_);
  if (read.bytes) {
    if (document_.Parse(*read.bytes)) return ItemsOpenResult::kLoaded;
  } else if (!read.too_large) {
    // Locked or denied: whatever it holds must not be replaced by an empty set.
    document_.Clear();
    saving_blocked_ = true;
    return ItemsOpenResult::kUnreadable;
  }
  return StartFresh();
}

ItemsOpenResult ItemsStore::StartFresh() {
  document_.Clear();
  kept_aside_path_ = files_.MoveAside(items_file_);
  if (kept_aside_path_.empty()) {
    saving_blocked_ = true;
    return ItemsOpenResult::kUnreadable;
  }
  document_.MarkModified();
  SaveItemsIfModified();
  return ItemsOpenResult::kKeptAside;
}

bool ItemsStore::SaveItemsIfModified() {
  if (!document_.modified()) return true;
  if (saving_blocked_ || !document_.OnOwnerThread()) return false;
  if (!files_.WriteFileAtomic(items_file_, document_.Serialize())) return false;
  document_.MarkSaved();
  return true;
}

std::wstring UnreadableItemsFileName(const std::wstring& items_file, const LocalTimeParts& t,
                                     int attempt) {
  wchar_t stamp[64];
  std::swprintf(stamp, sizeof stamp / sizeof stamp[0], L".unreadable-%04d-%02d-%02d_%02d-%02d-%02d",
                t.year, t.month, t.day, t.hour, t.minute, t.second);
  std::wstring name = items_file + stamp;
  if (attempt > 1) name += L"-" + std::to_wstring(attempt);
  return name;
}

}  // namespace nimbril
