#include "dialogs/item_settings_apply.h"

#include "base/path_util.h"

namespace nimbril {

bool ApplyShortcutSettings(ItemsDocument& document, TscItemData& item, const ItemSettingsValues& values,
                           const std::wstring& icons_folder) {
  XmlElement* e = item.ItemNode;
  if (!e) return false;
  item.SetPath(values.path);
  item.text = values.name;
  item.arguments = values.arguments;
  const std::wstring icon = MakeRelativePath(icons_folder, values.icon_path);
  // The field reads as the loader would read the attribute back.
  item.icon = icon.empty() ? DefaultIconName(item.path) : icon;
  document.WriteAttrString(e, "text", item.text, L"");
  document.WriteAttrString(e, "path", item.path, L"");
  document.WriteAttrString(e, "icon", icon, DefaultIconName(item.path));
  document.WriteAttrString(e, "arguments", item.arguments, L"");
  document.WriteAttrString(e, "description", item.description, L"");
  document.WriteAttrString(e, "hotkey", item.hotkey, L"");
  item.folderGUID.clear();
  document.WriteAttrString(e, "folderGUID", L"", L"");
  document.WriteAttrInt(e, "showCmd", item.showCmd, ItemsDocument::kAlwaysWrite);
  document.WriteAttrBool(e, "customfolderIcon", item.customfolderIcon, false);
  return true;
}

bool ApplyFolderSettings(ItemsDocument& document, TscItemData& folder, const ItemSettingsValues& values) {
  XmlElement* e = folder.ItemNode;
  if (!e) return false;
  folder.text = values.name;
  document.WriteAttrString(e, "text", folder.text, L"");
  if (!values.icon_changed) return false;
  folder.customfolderIcon = !values.icon_path.empty();
  document.WriteAttrBool(e, "customfolderIcon", folder.customfolderIcon, false);
  return !folder.customfolderIcon;
}

}  // namespace nimbril
