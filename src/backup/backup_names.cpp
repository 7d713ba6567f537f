/*
 * Builds and recognises the stamped names of backups and finds a free variant of a taken one.
 * BackupStamp and IsBackupStamp must keep to the same layout, because pruning accepts only names
 * that pass the latter. The disk is seen only through the callback given to UniqueFileName.
 */
#include "backup/backup_names.h"

#include <cstdio>

namespace nimbril {
namespace {

constexpr int kMaxNameAttempts = 100000;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

std::wstring BackupStamp(const LocalTimeParts& time) {
  wchar_t text[40] = {};
  // Zero padding keeps each field at a fixed width, which is what makes text order match time
  // order.
  std::swprintf(text, 40, L"%04d-%02d-%02d_%02d-%02d-%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  return text;
}

bool IsBackupStamp(std::wstring_view text) {
  if (text.size() != kBackupStampLength) return false;
  // Only the shape is checked, not the ranges: "2024-99-99_99-99-99" passes.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    switch (i) {
      case 4:
      case 7:
      case 13:
      case 16:
        if (c != L'-') return false;
        break;
      case 10:
        if (c != L'_') return false;
        break;
      default:
        if (!IsDigit(c)) return false;
    }
  }
  return true;
}

std::wstring BackupFileName(const LocalTimeParts& time, BackupKind kind) {
  std::wstring name = BackupStamp(time);
  switch (kind) {
    case BackupKind::kManual:
      name += kBackupExtension;
      break;
    case BackupKind::kAutomatic:
      name += kAutoBackupSuffix;
      break;
    case BackupKind::kBeforeRestore:
      name += kBeforeRestoreSuffix;
      break;
  }
  return name;
}

std::wstring UniqueFileName(const std::wstring& path, const PathExists& exists) {
  if (!exists(path)) return path;
  const std::size_t name_start = path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/") + 1;
  std::size_t dot = path.rfind(L'.');
  // A dot in a folder name is no extension: "C:\a.b\file" becomes "C:\a.b\file (1)".
  if (dot == std::wstring::npos || dot < name_start) dot = path.size();
  const std::wstring stem = path.substr(0, dot);
  const std::wstring extension = path.substr(dot);
  for (int n = 1; n <= kMaxNameAttempts; ++n) {
    // "x.auto.vtb" becomes "x.auto (1).vtb", which no longer has the automatic ending and so
    // escapes pruning.
    std::wstring candidate = stem + L" (" + std::to_wstring(n) + L")" + extension;
    if (!exists(candidate)) return candidate;
  }
  return {};
}

}  // namespace nimbril
