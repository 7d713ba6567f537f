/*
 * Works out where an item lives and which target the icon menu's commands act on. PlanFindLocation
 * tries the special names before the path, so a file that shares such a name is not looked for.
 * File, folder and shortcut lookups go through the callbacks in MachineFacts. A plan or target is
 * only returned here; the caller carries it out.
 */
#include "launch/item_location.h"

#include "base/text.h"

namespace nimbril {
namespace {

// A callback that is not set, or an empty path, counts as "does not exist", so partly filled facts
// do no harm.
bool Exists(const std::function<bool(const std::wstring&)>& test, const std::wstring& path) {
  return test && !path.empty() && test(path);
}

StartPlan OpenPlan(std::wstring verb, std::wstring file, std::wstring parameters) {
  StartPlan plan;
  // Must come before file is moved into the plan below. A refused target returns the plan with its
  // default kind.
  if (!IsSafeStartTarget(file)) return plan;
  plan.kind = StartKind::kShell;
  plan.shell = ShellStart{std::move(verb), std::move(file), std::move(parameters), {}, kShowNormal};
  return plan;
}

std::wstring ExplorerProgram(const MachineFacts& facts) {
  return WithTrailingBackslash(facts.WindowsFolder) + L"explorer.exe";
}

std::wstring WithoutTrailingBackslash(std::wstring path) {
  // "C:\Games\" becomes "C:\Games", but the three characters of "C:\" stay whole: a bare "C:"
  // means the current folder of that drive.
  if (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

bool EndsWithLnk(std::wstring_view path) { return EqualsNoCase(ExtensionPart(TrimView(path)), L".lnk"); }

// Falls back to the link itself, so a shortcut whose target cannot be determined can still be
// located.
std::wstring ShortcutTargetOr(const std::wstring& link, const MachineFacts& facts) {
  const std::wstring target = facts.shortcut_target ? facts.shortcut_target(link) : std::wstring();
  return target.empty() ? link : target;
}

}  // namespace

StartPlan PlanFindLocation(const StartFields& fields, const MachineFacts& facts) {
  const std::wstring_view path = fields.path;
  if (IsItemName(path, {L"My Computer", L"Computer", L"我的电脑"})) {
    return OpenPlan({}, std::wstring(kMyComputerLocation), {});
  }
  if (IsItemName(path, {L"My Document", L"Document", L"我的文档"})) {
    return OpenPlan({}, std::wstring(kMyDocumentsLocation), {});
  }
  if (IsItemName(path, {L"RecycleBin", L"回收站"})) return OpenPlan({}, std::wstring(kRecycleBinLocation), {});
  if (IsItemName(path, {L"ControlPanel", L"控制面板"})) return OpenPlan({}, std::wstring(kControlPanelLocation), {});
  if (IsItemName(path, {L"Desktop", L"桌面"})) {
    if (facts.DesktopFolder.empty()) return {};
    return OpenPlan(L"open", ExplorerProgram(facts),
                    QuoteArgument(WithoutTrailingBackslash(facts.DesktopFolder)));
  }
  if (IsItemName(path, {L"CloseMonitor"})) {
    StartPlan plan;
    plan.kind = StartKind::kMonitorOff;
    return plan;
  }

  // The path is tried as written, then resolved, then inside the links folder. These tries accept
  // files only; when all fail, location keeps the written path, which may still be a folder.
  std::wstring location = fields.path;
  if (!Exists(facts.file_exists, location)) {
    const std::wstring resolved = ResolveItemPathWith(fields.path, {}, facts);
    if (Exists(facts.file_exists, resolved)) {
      location = resolved;
    } else if (!facts.LinksFolder.empty() && Exists(facts.file_exists, facts.LinksFolder + fields.path)) {
      location = facts.LinksFolder + fields.path;
    }
  }
  // Has to come before the two checks below, so that they judge the shortcut's target and not the
  // link file.
  if (EndsWithLnk(location)) location = ShortcutTargetOr(location, facts);
  if (!IsSafeStartTarget(location)) return {};
  // Folders are accepted here, which lets a folder written as a full path, or one a shortcut
  // points to, be selected as well.
  if (!Exists(facts.file_exists, location) && !Exists(facts.folder_exists, location)) return {};
  return OpenPlan({}, ExplorerProgram(facts), L"/select," + ExplorerSelectParameter(location));
}

std::wstring ItemCommandTarget(std::wstring_view path, const MachineFacts& facts) {
  // Shortcuts are resolved against the links folder and then followed. Other paths are first tried
  // as system items and otherwise resolved without a base folder.
  if (EndsWithLnk(path)) return ShortcutTargetOr(ResolveItemPathWith(path, facts.LinksFolder, facts), facts);
  std::wstring system_target = ResolveSystemItem(path, facts);
  if (!system_target.empty()) return system_target;
  return ResolveItemPathWith(path, {}, facts);
}

bool ItemHasShellMenu(bool is_folder, std::wstring_view path) {
  return !is_folder && !IsItemName(path, {L"Internet Explorer", L"Browser", L"IE", L"CloseMonitor"});
}

SpecialMenuFolder SpecialMenuFolderOf(std::wstring_view target) {
  // The whole trimmed text is compared without regard to case: "Desktop" gives kDesktop, while a
  // path that merely lies inside one of these places gives kNone.
  const std::wstring_view t = TrimView(target);
  if (EqualsNoCase(t, kMyComputerLocation)) return SpecialMenuFolder::kDrives;
  if (EqualsNoCase(t, kRecycleBinLocation)) return SpecialMenuFolder::kRecycleBin;
  if (EqualsNoCase(t, kMyDocumentsLocation)) return SpecialMenuFolder::kPersonal;
  if (EqualsNoCase(t, kControlPanelLocation)) return SpecialMenuFolder::kControls;
  if (EqualsNoCase(t, kNetworkLocation)) return SpecialMenuFolder::kNetwork;
  if (EqualsNoCase(t, L"desktop")) return SpecialMenuFolder::kDesktop;
  return SpecialMenuFolder::kNone;
}

std::wstring ExplorerSelectParameter(std::wstring_view path) {
  return L"\"" + WithoutTrailingBackslash(std::wstring(path)) + L"\"";
}

}  // namespace nimbril
