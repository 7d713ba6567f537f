#pragma once
// Putting what the item settings dialog holds into the item and its element of the
// items document, when the user pressed OK. The caller saves the document and
// shows the new picture and caption.
#include <string>

#include "items/item_data.h"
#include "items/items_document.h"

namespace nimbril {

// The dialog's boxes and icon state.
struct ItemSettingsValues {
  std::wstring path;
  std::wstring name;
  std::wstring arguments;
  std::wstring icon_path;  // full path; empty after "Clear"
  bool icon_changed = false;
};

// Shortcut mode: path (and FileTitle), text, arguments and icon (relative to the
// icon folder when it lies inside it), then the attributes "text", "path", "icon",
// "arguments", "description", "hotkey", "folderGUID" (removed), "showCmd" (always
// written) and "customfolderIcon". False when the item has no element any more.
bool ApplyShortcutSettings(ItemsDocument& document, TscItemData& item, const ItemSettingsValues& values,
                           const std::wstring& icons_folder);

// Folder mode: text, and when the icon changed "customfolderIcon" = a picture was
// chosen. True when the folder's picture must be composed again from its children
// (the custom picture was cleared).
bool ApplyFolderSettings(ItemsDocument& document, TscItemData& folder, const ItemSettingsValues& values);

}  // namespace nimbril
