#include "launch/start_plan.h"

#include <limits>

#include "base/text.h"

namespace nimbril {
namespace {

bool Exists(const std::function<bool(const std::wstring&)>& test, const std::wstring& path) {
  return test && !path.empty() && test(path);
}

std::wstring SystemFile(const MachineFacts& facts, std::wstring_view name) {
  return WithTrailingBackslash(facts.SystemFolder) + std::wstring(name);
}

std::wstring DefaultBrowserOrHomePage(const MachineFacts& facts) {
  const std::wstring browser = facts.default_browser ? Trim(facts.default_browser()) : std::wstring();
  if (Exists(facts.file_exists, browser)) return browser;
  return std::wstring(facts.simplified_chinese ? kHomePageChinese : kHomePageOther);
}

bool HasControlCharacter(std::wstring_view text) {
  for (wchar_t c : text) {
    if (static_cast<unsigned>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

StartPlan ShellPlan(std::wstring verb, std::wstring file, std::wstring parameters, std::wstring directory,
                    int show) {
  StartPlan plan;
  if (!IsSafeStartTarget(file)) return plan;
  plan.kind = StartKind::kShell;
  plan.shell = ShellStart{std::move(verb), std::move(file), std::move(parameters), std::move(directory), show};
  return plan;
}

StartPlan Asking(StartPlan plan, std::wstring_view question) {
  if (plan.kind != StartKind::kNothing) plan.question = question;
  return plan;
}

StartPlan Action(StartKind kind) {
  StartPlan plan;
  plan.kind = kind;
  return plan;
}

// Rows of the action table, tried in order after the system items.
std::optional<StartPlan> PlanAction(const StartFields& fields, const MachineFacts& facts) {
  const std::wstring_view path = fields.path;
  if (IsItemName(path, {L"Run", L"运行"}) && !IsBlank(fields.arguments)) {
    StartPlan plan = Action(StartKind::kRunCommand);
    plan.command = fields.arguments;
    return plan;
  }
  if (IsItemName(path, {L"Shutdown Dialog"})) return Action(StartKind::kShutdownDialog);
  if (IsItemName(path, {L"ShowDesktop", L"显示桌面"})) return Action(StartKind::kToggleDesktop);
  const std::wstring shutdown = SystemFile(facts, L"shutdown.exe");
  if (IsItemName(path, {L"Shutdown"})) {
    return Asking(ShellPlan(L"open", shutdown, L"-s -t 00", {}, kShowHidden), L"Confirm Shutdown?");
  }
  if (IsItemName(path, {L"Restart"})) {
    return Asking(ShellPlan(L"open", shutdown, L"-r -t 00", {}, kShowHidden), L"Confirm Restart?");
  }
  if (IsItemName(path, {L"Logout"})) {
    return Asking(ShellPlan(L"open", shutdown, L"-L", {}, kShowHidden), L"Confirm Logout?");
  }
  if (IsItemName(path, {L"Sleep"})) return Asking(Action(StartKind::kSleep), L"Confirm Sleep?");
  if (IsItemName(path, {L"CloseMonitor"})) {
    StartPlan plan = Action(StartKind::kMonitorOff);
    plan.monitor_delay_seconds = ParseMonitorDelay(fields.arguments);
    return plan;
  }
  return std::nullopt;
}

}  // namespace

bool IsItemName(std::wstring_view path, std::initializer_list<std::wstring_view> names) {
  const std::wstring_view trimmed = TrimView(path);
  for (std::wstring_view name : names) {
    if (EqualsNoCase(trimmed, name)) return true;
  }
  return false;
}

std::wstring ResolveSystemItem(std::wstring_view path, const MachineFacts& facts) {
  const std::wstring name = Trim(path);
  if (name.empty()) return {};
  if (!facts.LinksFolder.empty()) {
    const std::wstring link = facts.LinksFolder + name;
    if (Exists(facts.file_exists, link)) return link;
  }
  if (IsItemName(name, {L"My Music", L"Music"})) return facts.MusicFolder;
  if (IsItemName(name, {L"My Pictures", L"Pictures"})) return facts.PicturesFolder;
  if (IsItemName(name, {L"RasLink", L"OpenRasLink"})) return SystemFile(facts, L"rasphone.exe");
  if (IsItemName(name, {L"My Computer", L"Computer", L"我的电脑"})) return std::wstring(kMyComputerLocation);
  if (IsItemName(name, {L"My Document", L"Document", L"我的文档"})) return std::wstring(kMyDocumentsLocation);
  if (IsItemName(name, {L"RecycleBin", L"回收站"})) return std::wstring(kRecycleBinLocation);
  if (IsItemName(name, {L"ControlPanel", L"控制面板"})) return SystemFile(facts, L"control.exe");
  if (IsItemName(name, {L"Network", L"网络", L"网上邻居"})) return std::wstring(kNetworkLocation);
  if (IsItemName(name, {L"Desktop", L"桌面"})) return facts.DesktopFolder;
  if (IsItemName(name, {L"Internet Explorer", L"Browser", L"IE"})) return DefaultBrowserOrHomePage(facts);
  return {};
}

std::wstring ResolveItemPathWith(std::wstring_view path, std::wstring_view base, const MachineFacts& facts) {
  const std::wstring expanded =
      facts.environment ? ExpandEnvVarsWith(path, facts.environment) : std::wstring(path);
  return CombinePath(base.empty() ? std::wstring_view(facts.ProgramFolder) : base, expanded);
}

StartPlan PlanStart(const StartFields& fields, const MachineFacts& facts) {
  const std::wstring system_target = ResolveSystemItem(fields.path, facts);
  if (!system_target.empty()) {
    // One argument, whatever blanks or quotes it holds.
    const std::wstring parameters = fields.arguments.empty() ? std::wstring() : QuoteArgument(fields.arguments);
    return ShellPlan({}, system_target, parameters, {}, fields.showCmd);
  }
  if (std::optional<StartPlan> action = PlanAction(fields, facts)) return *std::move(action);

  const std::wstring target = ResolveItemPathWith(fields.path, {}, facts);
  // The folder of what is started, not of the stored text, which may be relative
  // or hold a variable.
  std::wstring directory = FolderPart(target);
  if (!Exists(facts.folder_exists, directory)) directory.clear();
  const std::wstring parameters = IsBlank(fields.arguments) ? std::wstring() : fields.arguments;
  return ShellPlan({}, target, parameters, directory, fields.showCmd);
}

std::wstring QuoteArgument(std::wstring_view argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

bool IsSafeStartTarget(std::wstring_view file) {
  return !IsBlank(file) && file.find(L'"') == std::wstring_view::npos && !HasControlCharacter(file);
}

int ParseMonitorDelay(std::wstring_view arguments) {
  std::wstring_view text = TrimView(arguments);
  bool negative = false;
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  long long value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return 0;
    value = value * 10 + (c - L'0');
    if (value > std::numeric_limits<int>::max()) return 0;
  }
  if (negative) return 0;
  return value > kMaxMonitorDelaySeconds ? kMaxMonitorDelaySeconds : static_cast<int>(value);
}

std::wstring BrowserFromOpenCommand(std::wstring_view command) {
  std::wstring text;
  for (wchar_t c : command) {
    if (c != L'"') text.push_back(c);
  }
  const std::size_t percent = text.find(L'%');
  if (percent != std::wstring::npos) text.resize(percent);
  return Trim(text);
}

std::wstring FolderPart(std::wstring_view path) {
  const std::size_t last = path.find_last_of(L"\\:");
  if (last == std::wstring_view::npos) return {};
  return std::wstring(path.substr(0, last + 1));
}

}  // namespace nimbril
