#include "menus/menu_model.h"

#include <initializer_list>

namespace nimbril {
namespace {

// Both members are views that own nothing, and copying an entry copies no list elements. Entries
// have to be built from string literals inside a table of static lifetime, as below.
struct CaptionEntry {
  std::wstring_view key;
  std::initializer_list<std::string_view> components;
};

// Key of the language table → components whose caption it becomes.
const CaptionEntry kCaptionTable[] = {
    {L"Disable Icon Drag and Move", {"DisableIconDragMove1"}},
    {L"ReAlign Icons", {"ReAlignIcons1"}},
    {L"Background Blur", {"BackgroundBlur1"}},
    {L"RealTime Mode", {"RealTimeMode1"}},
    {L"Refresh", {"Refresh1"}},
    {L"&Refresh", {"Refresh2"}},
    {L"&Edit Mode", {"EditMode1"}},
    {L"&Desk Mode", {"DeskMode1", "DeskMode2"}},
    {L"&Settings", {"Options1"}},
    {L"&ReLoad", {"ReLoad1", "Reload2"}},
    {L"&Exit", {"Close1", "Exit1"}},
    {L"&Add", {"Add1"}},
    {L"&New Page", {"AddPage1", "Page1"}},
    {L"&View", {"View1"}},
    {L"&Large Icon", {"LargeIcon1"}},
    {L"&Small Icon", {"SmallIcon1"}},
    {L"&Medium Icon", {"MediumIcon1"}},
    {L"&Custom Size", {"CustomSize1"}},
    {L"&Check New Version", {"Update1", "Update2"}},
    {L"&Shortcut Settings", {"ShortcutSettings1"}},
    {L"&Show Nimbril", {"ShowVeltrane1"}},
    {L"&About", {"About1", "About2"}},
    {L"Refresh Background", {"RefreshBackground1"}},
    {L"Internet Explorer", {"InternetExplorer1"}},
    {L"Browser", {"Browser1"}},
    {L"Shutdown", {"Shutdown1"}},
    {L"Restart", {"Restart1"}},
    {L"Logout", {"Logout1"}},
    {L"Sleep", {"Sleep1"}},
    {L"CloseMonitor", {"CloseMonitor1"}},
    {L"Window Mode(Drag&&Drop to add file/folder)", {"windowMode1"}},
    {L"File", {"File1"}},
    {L"Folder", {"Folder1"}},
    {L"Web URL", {"WebURL1"}},
    {L"Computer", {"Computer1"}},
    {L"Document", {"Document1"}},
    {L"ControlPanel", {"ControlPanel1"}},
    {L"Network", {"Network1"}},
    {L"RecycleBin", {"RecycleBin1"}},
    {L"Music", {"Music1"}},
    {L"Pictures", {"Pictures1"}},
    {L"RasLink", {"RasLink1"}},
    {L"Desktop", {"Desktop1"}},
    {L"Find Location", {"FindLocation1"}},
    {L"&Delete", {"Delete1"}},
    {L"&Open", {"Open1"}},
    {L"Refresh Icon", {"Refreshicon1"}},
    {L"&Auto Arrange Icons", {"AutoArrangeIcons2"}},
    {L"&Hide", {"Hide1"}},
    {L"Full Screen", {"FullScreen1"}},
    {L"&Silence Mode", {"SilenceMode1", "SilenceMode2"}},
    {L"&Clear RecycleBin", {"ClearRecycleBin1"}},
    {L"&System Menu", {"SystemMenu1", "SystemMenu2"}},
    {L"&Properties", {"Properties2", "Properties1"}},
    {L"&Set As Default Page", {"SetAsDefaultPage1"}},
    {L"Backup/Restore", {"BackupRestore1", "BackupRestore2"}},
    {L"&System", {"mSystem"}},
};

// Null menus are skipped and the first menu that has the component wins, so SetCaption reaches one
// row even if two menus used the same name. Rows that share a caption therefore need distinct
// names, such as DeskMode1 and DeskMode2.
MenuRow* FindIn(const std::vector<MenuModel*>& menus, std::string_view component) {
  for (MenuModel* menu : menus) {
    if (MenuRow* row = menu ? menu->Find(component) : nullptr) return row;
  }
  return nullptr;
}

void SetCaption(const std::vector<MenuModel*>& menus, std::string_view component, const std::wstring& caption) {
  if (MenuRow* row = FindIn(menus, component)) row->caption = caption;
}

MenuRow Row(std::string component, std::wstring caption, MenuHandler handler, int tag = 0) {
  MenuRow row;
  row.component = std::move(component);
  row.caption = std::move(caption);
  row.handler = handler;
  row.tag = tag;
  return row;
}

}  // namespace

// Compares the whole name with case, so "Reload2" is found and "ReLoad2" is not. The pointer goes
// into rows_ and dangles once the vector reallocates.
MenuRow* MenuModel::Find(std::string_view component) {
  for (MenuRow& row : rows_) {
    if (row.component == component) return &row;
  }
  return nullptr;
}

const MenuRow* MenuModel::Find(std::string_view component) const {
  return const_cast<MenuModel*>(this)->Find(component);
}

std::vector<std::size_t> ShownRows(const MenuModel& menu, std::string_view parent) {
  const auto& rows = menu.rows();
  std::vector<std::size_t> shown;
  constexpr std::size_t kNoSeparator = static_cast<std::size_t>(-1);
  std::size_t pending_separator = kNoSeparator;  // shown only when a row follows it
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MenuRow& row = rows[i];
    if (row.parent != parent || row.hidden || !row.visible) continue;
    if (row.separator()) {
      if (!shown.empty() && pending_separator == kNoSeparator) pending_separator = i;
      continue;
    }
    if (pending_separator != kNoSeparator) shown.push_back(pending_separator);
    pending_separator = kNoSeparator;
    shown.push_back(i);
  }
  return shown;
}

MenuModel MakeTrayMenu() {
  std::vector<MenuRow> rows;
  rows.push_back(Row("ShowVeltrane1", L"&Show Veltrane", MenuHandler::kShowVeltrane1Click));
  rows.push_back(Row("Options2", L"Options", MenuHandler::kOptions2Click));
  rows.push_back(Row("N6", L"-", MenuHandler::kNone));
  rows.push_back(Row("DeskMode2", L"&Desk Mode", MenuHandler::kDeskMode1Click));
  MenuRow silence = Row("SilenceMode1", L"Silence Mode", MenuHandler::kSilenceMode1Click);
  // The hidden row keeps its place in the vector, position 4, so the positions TrackMenuModel
  // returns count it.
  silence.hidden = true;
  rows.push_back(silence);
  rows.push_back(Row("BackupRestore1", L"Backup/Restore", MenuHandler::kBackupRestore1Click));
  rows.push_back(Row("Update2", L"Online Update", MenuHandler::kUpdate1Click));
  // Shares its handler with Options2 above; the tag, 5 against the default 0, tells the two clicks
  // apart.
  rows.push_back(Row("About1", L"&About", MenuHandler::kOptions2Click, 5));
  rows.push_back(Row("N5", L"-", MenuHandler::kNone));
  rows.push_back(Row("Reload2", L"&Reload", MenuHandler::kReLoad1Click));
  rows.push_back(Row("Exit1", L"&Exit", MenuHandler::kClose1Click));
  return MenuModel(std::move(rows));
}

TranslatedShellTexts TranslateMenus(const std::vector<MenuModel*>& menus, const MenuTranslator& translator) {
  // Both functions of the translator must be set, since calling an empty one throws
  // std::bad_function_call. By the first call of entry the table's captions have already been
  // changed.
  const auto& tr = translator.translate;
  for (const CaptionEntry& entry : kCaptionTable) {
    const std::wstring caption = tr(entry.key);
    for (std::string_view component : entry.components) SetCaption(menus, component, caption);
  }
  SetCaption(menus, "Options2", tr(L"&Settings") + L"...");
  SetCaption(menus, "AutoArrangeIconsByUsage1", L"&" + tr(L"Auto Arrange Icons By App Usage"));
  // Must follow the loop, since it copies the translated caption; run earlier, windowMode2 would
  // get the untranslated one.
  if (const MenuRow* window_mode = FindIn(menus, "windowMode1")) {
    SetCaption(menus, "windowMode2", window_mode->caption);
  }
  TranslatedShellTexts texts;
  texts.desktop_menu_caption = translator.entry(L"DesktopRightClickMenuItemName", L"Veltrane");
  texts.send_to_caption = tr(L"SendTo Nimbril");
  texts.new_folder_name = tr(L"NewFolder");
  texts.language_name = translator.entry(L"LangName", L"LangName");
  return texts;
}

void PrepareTrayMenu(MenuModel& tray, bool launcher_showing, bool desk_mode,
                     const std::function<std::wstring(std::wstring_view key)>& translate) {
  if (MenuRow* show = tray.Find("ShowVeltrane1")) {
    // The caption names the opposite of the present state: a launcher that is showing offers Hide.
    show->caption = translate(launcher_showing ? L"&Hide Nimbril" : L"&Show Nimbril");
  }
  // Assigned both ways, so a mark left from an earlier opening is cleared when desk mode is off.
  if (MenuRow* desk = tray.Find("DeskMode2")) desk->checked = desk_mode;
}

}  // namespace nimbril
