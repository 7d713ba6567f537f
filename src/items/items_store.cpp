#include "items/items_store.h"

namespace nimbril {

ItemsStore::ItemsStore(ItemsFileAccess& files, std::wstring items_file)
    : files_(files), items_file_(std::move(items_file)) {}

bool IsCompleteItemsFile(std::string_view bytes) {
  ItemsDocument document;
  return document.Parse(bytes);
}

ItemsOpenResult ItemsStore::Open(const std::function<void(ItemsDocument&)>& fill_default) {
  open_result_ = OpenFile(fill_default);
  return open_result_;
}

ItemsOpenResult ItemsStore::OpenFile(const std::function<void(ItemsDocument&)>& fill_default) {
  saving_blocked_ = false;
  create_new_ = false;
  kept_aside_path_.clear();
  document_.Clear();

  files_.RecoverInterruptedSave(items_file_, &IsCompleteItemsFile);
  const FileState state = files_.Probe(items_file_);
  if (state != FileState::kMissing) return OpenExisting(state);

  if (fill_default) fill_default(document_);
  document_.MarkModified();
  create_new_ = true;
  // A failure keeps the mark, so a later save retries.
  if (SaveItemsIfModified() || !saving_blocked_) return ItemsOpenResult::kCreatedDefault;
  // The file appeared while the content was made (a folder that came back): it is
  // the user's, so it is read instead.
  document_.Clear();
  saving_blocked_ = false;
  create_new_ = false;
  return OpenExisting(files_.Probe(items_file_));
}

ItemsOpenResult ItemsStore::OpenExisting(FileState state) {
  if (state == FileState::kPresent) {
    const ItemsFileAccess::ReadResult read = files_.ReadFile(items_file_);
    if (read.bytes) {
      if (document_.Parse(*read.bytes)) return ItemsOpenResult::kLoaded;
      return StartFresh();
    }
    if (read.too_large) return StartFresh();
  }
  // Locked, denied, or a folder that cannot be reached: whatever the file holds must
  // not be replaced by an empty set.
  document_.Clear();
  saving_blocked_ = true;
  return ItemsOpenResult::kUnreadable;
}

ItemsOpenResult ItemsStore::StartFresh() {
  document_.Clear();
  kept_aside_path_ = files_.MoveAside(items_file_);
  if (kept_aside_path_.empty()) {
    saving_blocked_ = true;
    return ItemsOpenResult::kUnreadable;
  }
  document_.MarkModified();
  (void)SaveItemsIfModified();  // a failure keeps the mark, so a later save retries
  return ItemsOpenResult::kKeptAside;
}

bool ItemsStore::SaveItemsIfModified() {
  if (!document_.modified()) return true;
  if (saving_blocked_ || saves_stopped_ || !document_.OnOwnerThread()) return false;
  const std::string bytes = document_.Serialize();
  if (create_new_) {
    if (!files_.CreateFileAtomic(items_file_, bytes)) {
      // A file that has appeared since the start is the user's: read, never replaced.
      if (files_.Probe(items_file_) != FileState::kMissing) saving_blocked_ = true;
      return false;
    }
    create_new_ = false;
  } else if (!files_.WriteFileAtomic(items_file_, bytes)) {
    return false;
  }
  document_.MarkSaved();
  return true;
}

bool ItemsStore::UnreadFileCanBeReadNow() {
  if (!saving_blocked_) return false;
  switch (files_.Probe(items_file_)) {
    case FileState::kMissing:
      return true;
    case FileState::kUnknown:
      return false;
    case FileState::kPresent:
      break;
  }
  const ItemsFileAccess::ReadResult read = files_.ReadFile(items_file_);
  return read.bytes.has_value() || read.too_large;
}

}  // namespace nimbril
