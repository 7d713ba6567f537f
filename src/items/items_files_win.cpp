/*
 * Connects the items code to Windows. The file access methods forward to the shared file
 * functions, with kXmlMaxBytes limiting reads and recovery. The free functions make folder
 * identities, fill a new document from the applications found on the machine, and copy files into
 * a folder under a name that is free or already holds the same bytes. MakeAddItemEnvironment packs
 * that copying and a folder test into the callbacks used when an item is added.
 */
#include "items/items_files_win.h"

#include <windows.h>
#include <objbase.h>

#include "app/language.h"
#include "base/file_io.h"
#include "base/text.h"
#include "base/xml.h"
#include "items/default_items.h"
#include "items/link_names.h"

namespace nimbril {

// The namespace qualifier is needed: the unqualified name would find this method and call it
// without end.
bool WinItemsFileAccess::FileExists(const std::wstring& path) { return nimbril::FileExists(path); }

FileState WinItemsFileAccess::Probe(const std::wstring& path) { return ProbeFile(path); }

ItemsFileAccess::ReadResult WinItemsFileAccess::ReadFile(const std::wstring& path) {
  ReadResult result;
  result.bytes = ReadFileBytes(path, kXmlMaxBytes);
  // The size is looked up only after a failed read, to tell a file over the limit from one that
  // failed for another reason.
  if (!result.bytes) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
      // The high half is widened before the shift, since shifting a 32-bit value by 32 is
      // undefined. High 1 and low 0 give 4294967296 bytes.
      const unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      result.too_large = size > kXmlMaxBytes;
    }
  }
  return result;
}

bool WinItemsFileAccess::WriteFileAtomic(const std::wstring& path, std::string_view bytes) {
  return nimbril::WriteFileAtomic(path, bytes);
}

bool WinItemsFileAccess::CreateFileAtomic(const std::wstring& path, std::string_view bytes) {
  return nimbril::WriteFileAtomic(path, bytes, WriteMode::kCreateNew);
}

std::wstring WinItemsFileAccess::MoveAside(const std::wstring& path) { return KeepFileAside(path); }

void WinItemsFileAccess::RecoverInterruptedSave(const std::wstring& path,
                                                const std::function<bool(std::string_view)>& is_complete) {
  nimbril::RecoverInterruptedSave(path, is_complete, kXmlMaxBytes);
}

// Returns an empty string when no identity could be made. The braced text needs 39 characters with
// its terminator, so 64 is enough.
std::wstring NewFolderGuid() {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid))) return L"";
  wchar_t text[64] = {};
  if (StringFromGUID2(guid, text, 64) == 0) return L"";
  return UpperCase(text);
}

void CreateDefaultItemsFile(ItemsDocument& document, int items_per_page) {
  const std::vector<TXShortcut> top = DiscoverApplications(DiscoverySet::kTopLevel);
  const std::vector<TXShortcut> accessories = DiscoverApplications(DiscoverySet::kAccessories);
  FillDefaultItems(document, items_per_page, top, accessories, Translate(L"Accessories"));
}

// The folder must end in a backslash, because names are appended to it directly. The result is the
// name the file lies under, which can differ from file_name, so callers must use the returned one.
std::optional<std::wstring> CopyFileUnderFreeName(const std::wstring& source, const std::wstring& folder,
                                                  const std::wstring& file_name) {
  // The source already lies at its destination, so its existence is enough and neither the size
  // limit nor a comparison applies.
  if (EqualsNoCase(source, folder + file_name)) {
    if (nimbril::FileExists(source)) return file_name;
    return std::nullopt;
  }
  // Shortcut files and icons are small; a larger file is not taken.
  constexpr std::size_t kMaxCompareBytes = 32 * 1024 * 1024;
  // Read once and kept, so that each candidate name can be compared with the same bytes. An
  // unreadable source ends the copy here.
  const std::optional<std::string> wanted = ReadFileBytes(source, kMaxCompareBytes);
  if (!wanted) return std::nullopt;
  const std::optional<LinkNameChoice> choice = ChooseLinkName(file_name, [&](const std::wstring& name) {
    const std::wstring target = folder + name;
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) return LinkNameState::kFree;
    const std::optional<std::string> present = ReadFileBytes(target, kMaxCompareBytes);
    // A taken name that cannot be read, such as a folder or a file over the limit, counts as
    // different and is not reused.
    return present && *present == *wanted ? LinkNameState::kIdentical : LinkNameState::kDifferent;
  });
  if (!choice) return std::nullopt;
  // With an identical file in place nothing is copied, so adding the same shortcut twice does not
  // pile up numbered duplicates.
  if (choice->copy_needed) {
    const std::wstring target = folder + choice->name;
    // Never over a file that appeared meanwhile.
    if (!CopyFileW(source.c_str(), target.c_str(), TRUE)) return std::nullopt;
  }
  return choice->name;
}

std::optional<std::wstring> CopyLinkIntoFolder(const std::wstring& source, const std::wstring& links_folder,
                                               const std::wstring& file_name) {
  return CopyFileUnderFreeName(source, links_folder, file_name);
}

AddItemEnvironment MakeAddItemEnvironment(const std::wstring& links_folder) {
  AddItemEnvironment env;
  // The folder is captured by value because the callback outlives this call and its reference
  // parameter.
  env.copy_into_links = [links_folder](const std::wstring& source, const std::wstring& name) {
    return CopyLinkIntoFolder(source, links_folder, name);
  };
  env.folder_exists = [](const std::wstring& path) { return FolderExists(path); };
  return env;
}

}  // namespace nimbril
