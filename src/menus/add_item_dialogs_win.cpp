#include "menus/add_item_dialogs_win.h"

#include <shobjidl.h>

#include "base/handles_win.h"

namespace nimbril {
namespace {

struct CoTaskText {
  PWSTR text = nullptr;
  ~CoTaskText() { CoTaskMemFree(text); }
};

std::optional<std::wstring> FileSystemPath(IShellItem* item) {
  CoTaskText path;
  if (!item || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path.text)) || !path.text) return std::nullopt;
  return std::wstring(path.text);
}

ComPtr<IFileOpenDialog> MakeOpenDialog(const std::wstring& title, FILEOPENDIALOGOPTIONS extra) {
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                              dialog.put_void()))) {
    return {};
  }
  FILEOPENDIALOGOPTIONS options = 0;
  if (FAILED(dialog->GetOptions(&options))) options = 0;
  dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | extra);
  dialog->SetTitle(title.c_str());
  return dialog;
}

// Opens the dialog on the folder when it exists.
void StartIn(IFileOpenDialog* dialog, const std::wstring& folder) {
  if (folder.empty()) return;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  ComPtr<IShellItem> start;
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem, start.put_void()))) {
    dialog->SetFolder(start.get());
  }
}

}  // namespace

std::optional<std::wstring> ChooseOneFile(HWND owner, const FileChoice& choice) {
  ComPtr<IFileOpenDialog> dialog =
      MakeOpenDialog(choice.title, FOS_FORCESHOWHIDDEN | FOS_NODEREFERENCELINKS | FOS_FILEMUSTEXIST);
  if (!dialog) return std::nullopt;
  std::vector<COMDLG_FILTERSPEC> filters;
  for (const auto& [caption, patterns] : choice.filters) filters.push_back({caption.c_str(), patterns.c_str()});
  if (!filters.empty()) dialog->SetFileTypes(static_cast<UINT>(filters.size()), filters.data());
  StartIn(dialog.get(), choice.start_folder);
  if (dialog->Show(owner) != S_OK) return std::nullopt;
  ComPtr<IShellItem> item;
  if (FAILED(dialog->GetResult(item.put()))) return std::nullopt;
  return FileSystemPath(item.get());
}

std::vector<std::wstring> ChooseFiles(HWND owner, const std::wstring& title) {
  std::vector<std::wstring> chosen;
  ComPtr<IFileOpenDialog> dialog =
      MakeOpenDialog(title, FOS_ALLOWMULTISELECT | FOS_FORCESHOWHIDDEN | FOS_NODEREFERENCELINKS | FOS_FILEMUSTEXIST);
  if (!dialog) return chosen;
  const COMDLG_FILTERSPEC filter{L"All File(*.*)", L"*.*"};
  dialog->SetFileTypes(1, &filter);
  if (dialog->Show(owner) != S_OK) return chosen;  // cancelled or failed
  ComPtr<IShellItemArray> items;
  if (FAILED(dialog->GetResults(items.put()))) return chosen;
  DWORD count = 0;
  if (FAILED(items->GetCount(&count))) return chosen;
  for (DWORD i = 0; i < count; ++i) {
    ComPtr<IShellItem> item;
    if (FAILED(items->GetItemAt(i, item.put()))) continue;
    if (std::optional<std::wstring> path = FileSystemPath(item.get())) chosen.push_back(std::move(*path));
  }
  return chosen;
}

std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& title, const std::wstring& start_folder) {
  ComPtr<IFileOpenDialog> dialog = MakeOpenDialog(title, FOS_PICKFOLDERS);
  if (!dialog) return std::nullopt;
  StartIn(dialog.get(), start_folder);
  if (dialog->Show(owner) != S_OK) return std::nullopt;
  ComPtr<IShellItem> item;
  if (FAILED(dialog->GetResult(item.put()))) return std::nullopt;
  return FileSystemPath(item.get());
}

std::optional<std::wstring> ChoosePictureFile(HWND owner, const std::wstring& title) {
  ComPtr<IFileOpenDialog> dialog = MakeOpenDialog(title, FOS_FILEMUSTEXIST);
  if (!dialog) return std::nullopt;
  const COMDLG_FILTERSPEC filters[] = {
      {L"All (*.jpg;*.jpeg;*.bmp)", L"*.jpg;*.jpeg;*.bmp"},
      {L"JPEG Image File (*.jpg)", L"*.jpg"},
      {L"JPEG Image File (*.jpeg)", L"*.jpeg"},
      {L"Bitmaps (*.bmp)", L"*.bmp"},
  };
  dialog->SetFileTypes(static_cast<UINT>(std::size(filters)), filters);
  dialog->SetDefaultExtension(L"jpg");
  if (dialog->Show(owner) != S_OK) return std::nullopt;
  ComPtr<IShellItem> item;
  if (FAILED(dialog->GetResult(item.put()))) return std::nullopt;
  return FileSystemPath(item.get());
}

}  // namespace nimbril
