#pragma once
// The items file on a real disk, and the other machine services the items need.
#include <optional>
#include <string>

#include "items/item_edit.h"
#include "items/items_store.h"

namespace nimbril {

class WinItemsFileAccess : public ItemsFileAccess {
 public:
  bool FileExists(const std::wstring& path) override;
  FileState Probe(const std::wstring& path) override;
  ReadResult ReadFile(const std::wstring& path) override;
  [[nodiscard]] bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) override;
  [[nodiscard]] bool CreateFileAtomic(const std::wstring& path, std::string_view bytes) override;
  // Renames to "<file>.unreadable-<local date and time>[-N]"; when the file cannot be
  // renamed, copies it to that name instead (the original is then safe to replace).
  [[nodiscard]] std::wstring MoveAside(const std::wstring& path) override;
  void RecoverInterruptedSave(const std::wstring& path,
                              const std::function<bool(std::string_view)>& is_complete) override;
};

// A new GUID in the form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
std::wstring NewFolderGuid();

// The first-run content: discovers the programs and fills the document, placing
// items_per_page to a page; the accessories folder gets the translated caption.
void CreateDefaultItemsFile(ItemsDocument& document, int items_per_page);

// Copies a file into folder under file_name; a different file of that name is kept
// and the copy takes a free numbered name ("Name (2).png"), an identical one is
// reused, and a file already lying there under that name is taken as it is. The
// name it lies under, or nullopt when the copy failed.
std::optional<std::wstring> CopyFileUnderFreeName(const std::wstring& source, const std::wstring& folder,
                                                  const std::wstring& file_name);

// Copies a dropped shortcut file into links_folder under file_name; a different
// file of that name is kept and the copy takes a free numbered name, an identical
// one is reused. The name it lies under, or nullopt when the copy failed.
std::optional<std::wstring> CopyLinkIntoFolder(const std::wstring& source, const std::wstring& links_folder,
                                               const std::wstring& file_name);

// The environment AddItem uses on this machine.
AddItemEnvironment MakeAddItemEnvironment(const std::wstring& links_folder);

}  // namespace nimbril
