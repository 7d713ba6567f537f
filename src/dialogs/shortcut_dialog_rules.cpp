/*
 * Decides from paths and the dialog's mode what a chosen or dropped file should change, and
 * returns the decision as plain values. Each IconStep says which file to read, where the icon
 * should end up, and whether a free name or a mirror copy is wanted. One fixed table of rows
 * serves both building and translating the "Select" menu, matched by component name.
 */
#include "dialogs/shortcut_dialog_rules.h"

#include "base/path_util.h"
#include "base/text.h"
#include "items/icon_rules.h"
#include "items/item_data.h"

namespace nimbril {
namespace {

struct SelectRowText {
  const char* component;
  const wchar_t* caption;
  SelectTag tag;
  bool place;  // a system place: its hint is the system item name, its caption
  bool hidden;
};

// MakeShortcutSelectMenu relies on this order: entries 0 and 1 go above the separator, the rest
// below it.
constexpr SelectRowText kSelectRows[] = {
    {"File1", L"Select &File", SelectTag::kFile, false, false},
    {"Folder1", L"Select F&older", SelectTag::kFolder, false, false},
    {"MyComputer1", L"Computer", SelectTag::kComputer, true, false},
    {"MyDocument1", L"Document", SelectTag::kDocument, true, false},
    {"myMusic1", L"Music", SelectTag::kMusic, true, false},
    {"MyPictures1", L"Pictures", SelectTag::kPictures, true, false},
    {"RecycleBin1", L"RecycleBin", SelectTag::kRecycleBin, true, false},
    {"ControlPanel1", L"ControlPanel", SelectTag::kControlPanel, true, false},
    {"Desktop1", L"Desktop", SelectTag::kDesktop, true, true},
    {"ShutdownDialog1", L"Shutdown Dialog", SelectTag::kShutdownDialog, true, true},
    {"Run1", L"Run", SelectTag::kRun, true, true},
    {"ShowDesktop1", L"ShowDesktop", SelectTag::kShowDesktop, true, true},
    {"OpenRasLink1", L"RasLink", SelectTag::kRasLink, true, false},
};

MenuRow MakeRow(const SelectRowText& text) {
  MenuRow row;
  row.component = text.component;
  row.caption = text.caption;
  row.tag = static_cast<int>(text.tag);
  // The hint takes the untranslated caption, and TranslateShortcutSelectMenu leaves hints alone,
  // so a place keeps its item name in any language.
  if (text.place) row.hint = text.caption;
  row.hidden = text.hidden;
  return row;
}

bool HasExtension(std::wstring_view path, std::wstring_view extension) {
  // The size test keeps substr in range for a path shorter than the extension; case is ignored, so
  // A.PNG passes for .png.
  return path.size() >= extension.size() && EqualsNoCase(path.substr(path.size() - extension.size()), extension);
}

std::wstring Joined(std::wstring_view folder, std::wstring_view name) {
  std::wstring path(folder);
  path += name;
  return path;
}

}  // namespace

MenuModel MakeShortcutSelectMenu() {
  std::vector<MenuRow> rows;
  rows.push_back(MakeRow(kSelectRows[0]));
  rows.push_back(MakeRow(kSelectRows[1]));
  MenuRow separator;
  separator.component = "N1";
  separator.caption = L"-";
  rows.push_back(separator);
  for (std::size_t i = 2; i < std::size(kSelectRows); ++i) rows.push_back(MakeRow(kSelectRows[i]));
  return MenuModel(std::move(rows));
}

void TranslateShortcutSelectMenu(MenuModel& pm, const std::function<std::wstring(std::wstring_view)>& translate) {
  for (const SelectRowText& text : kSelectRows) {
    // The text to translate comes from the table, not from the row's current caption, so this can
    // run again after a language change.
    if (MenuRow* row = pm.Find(text.component)) row->caption = translate(text.caption);
  }
}

std::wstring_view ShortcutDialogTitle(bool folder_mode) {
  return folder_mode ? L"Folder Setting" : L"Shortcut Setting";
}

std::wstring_view ShortcutPathLabel(bool folder_mode) { return folder_mode ? L"Folder Path" : L"Shortcut Path"; }

bool IsPngFile(std::wstring_view path) { return HasExtension(path, L".png"); }

bool IsLinkFile(std::wstring_view path) { return HasExtension(path, L".lnk"); }

std::wstring FolderOwnName(std::wstring_view folder) {
  while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/')) folder.remove_suffix(1);
  return std::wstring(FileNamePart(folder));
}

TargetFill PlanTargetFill(std::wstring_view file, std::wstring_view path_text, std::wstring_view name_box,
                          TargetSource source, std::wstring_view icons_folder) {
  TargetFill fill;
  fill.path = std::wstring(path_text);
  // For a chosen file, a name box that is not blank leaves fill.name unset, which means no change.
  if (source == TargetSource::kDropped || IsBlank(name_box)) fill.name = ItemFileTitle(file);
  if (IsHttpAddress(file) || IsFtpAddress(file)) {
    fill.icon.kind = IconStep::Kind::kUse;
    fill.icon.target = Joined(icons_folder, IsHttpAddress(file) ? L"Default\\http.png" : L"Default\\ftp.png");
    fill.icon.source = fill.icon.target;
    return fill;
  }
  // The icon's name comes from path_text but its image from file: once a link has been copied the
  // two differ, and extraction still reads the file the user picked.
  const std::wstring icon_name =
      source == TargetSource::kChosen ? ItemFileTitle(path_text) + L".png" : DefaultIconName(path_text);
  fill.icon.kind = IconStep::Kind::kExtract;
  fill.icon.source = std::wstring(file);
  fill.icon.target = Joined(icons_folder, icon_name);
  fill.icon.mirror = source == TargetSource::kDropped;
  return fill;
}

IconStep PlanDroppedPicture(std::wstring_view file, std::wstring_view icons_folder) {
  IconStep step;
  step.source = std::wstring(file);
  if (IsInsideIconCache(step.source, IconFolders{std::wstring(icons_folder), {}, {}})) {
    step.kind = IconStep::Kind::kUse;
    step.target = step.source;
    return step;
  }
  step.kind = IconStep::Kind::kCopy;
  step.target = Joined(icons_folder, FileNamePart(file));
  // RunIconStep may then return another name than target, so its result is the path to use. Unlike
  // a chosen PNG, this copy is not mirrored.
  step.free_name = true;
  return step;
}

IconStep PlanChosenIcon(std::wstring_view file, bool folder_mode, std::wstring_view icons_folder,
                        std::wstring_view folder_picture) {
  IconStep step;
  step.source = std::wstring(file);
  if (folder_mode) {
    step.kind = IsPngFile(file) ? IconStep::Kind::kCopy : IconStep::Kind::kExtract;
    // free_name and mirror stay false: the picture must end up under exactly this name, and no
    // copy goes to the backup.
    step.target = std::wstring(folder_picture);
    return step;
  }
  if (IsInsideIconCache(step.source, IconFolders{std::wstring(icons_folder), {}, {}})) {
    step.kind = IconStep::Kind::kUse;
    step.target = step.source;
    return step;
  }
  step.mirror = true;
  if (IsPngFile(file)) {
    step.kind = IconStep::Kind::kCopy;
    step.target = Joined(icons_folder, FileNamePart(file));
    step.free_name = true;
  } else {
    step.kind = IconStep::Kind::kExtract;
    // The old extension is kept, so app.exe gives app.exe.png and app.dll gives app.dll.png
    // instead of both claiming app.png.
    step.target = Joined(icons_folder, FileNamePart(file)) + L".png";
  }
  return step;
}

bool AcceptsDroppedFile(std::wstring_view file, bool folder_mode) {
  return !file.empty() && (!folder_mode || IsPngFile(file));
}

}  // namespace nimbril
