/*
 * Judges a backup from its bytes alone and supplies the refusal sentence for each verdict. The
 * tests run from cheap to costly, so empty or oversized input does not reach the parser.
 * CheckBackupBytes does not return kUnreadable itself; the code that reads the file reports that.
 */
#include "backup/backup_check.h"

#include "items/items_document.h"

namespace nimbril {

BackupCheck CheckBackupBytes(std::string_view bytes, std::size_t max_bytes) {
  if (bytes.empty()) return BackupCheck::kEmpty;
  if (bytes.size() > max_bytes) return BackupCheck::kTooLarge;
  ItemsDocument document;
  // A parse that yields no root counts as damaged too, so the root may be dereferenced below.
  if (!document.Parse(bytes) || !document.root()) return BackupCheck::kNotWellFormed;
  if (document.root()->name() != "shortcuts") return BackupCheck::kForeignRoot;
  return BackupCheck::kValid;
}

std::wstring_view BackupRefusalText(BackupCheck check) {
  switch (check) {
    case BackupCheck::kValid:
      return {};
    case BackupCheck::kUnreadable:
      return L"The backup \"%s\" cannot be read. Nothing was restored.";
    case BackupCheck::kEmpty:
      return L"The backup \"%s\" is empty. Nothing was restored.";
    case BackupCheck::kTooLarge:
      return L"The backup \"%s\" is too large to be an arrangement. Nothing was restored.";
    case BackupCheck::kNotWellFormed:
      return L"The backup \"%s\" is damaged. Nothing was restored.";
    case BackupCheck::kForeignRoot:
      return L"The backup \"%s\" does not hold an arrangement. Nothing was restored.";
  }
  return {};
}

std::wstring WithBackupName(std::wstring_view text, std::wstring_view name) {
  std::wstring result(text);
  const std::size_t at = result.find(L"%s");
  if (at == std::wstring::npos) return result + L"\r\n\r\n" + std::wstring(name);
  // The 2 is the length of "%s"; a marker inside the name itself is not expanded.
  result.replace(at, 2, name);
  return result;
}

}  // namespace nimbril
