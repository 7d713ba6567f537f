/*
 * Checks the decisions made before an item is started, shown in Explorer or given a shell menu,
 * without starting anything. The planners take an item's stored fields and a set of facts about
 * the machine, and return a plan that names the kind of start, the file, its parameters and
 * folder, and a question to ask first. FakeMachine supplies those facts from plain sets and maps,
 * so the tests compare plans with literal paths and do not depend on the computer they run on.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "launch/item_location.h"
#include "launch/start_plan.h"

namespace nimbril {
namespace {

// A machine with a few files and folders, a browser and an environment of its own.
struct FakeMachine {
  std::set<std::wstring> files{L"C:\\Prog\\Tools\\x.exe", L"C:\\Data\\Shortcuts\\Links\\Editor.lnk",
                               L"C:\\Apps\\Browser\\b.exe", L"C:\\Apps\\Real\\app.exe"};
  // Lookups compare whole strings, so case and the trailing backslash matter: "C:\Prog\Tools\" is
  // found and the same path without its last backslash is not.
  std::set<std::wstring> folders{L"C:\\Prog\\",        L"C:\\Prog\\Tools\\",  L"C:\\Apps\\Real\\",
                                 L"D:\\Games\\",       L"C:\\Music\\",        L"C:\\Pictures\\",
                                 L"C:\\Users\\me\\Desktop\\"};
  std::map<std::wstring, std::wstring> env{{L"APPS", L"C:\\Apps"}};
  std::map<std::wstring, std::wstring> shortcuts{{L"C:\\Data\\Shortcuts\\Links\\Editor.lnk", L"C:\\Apps\\Real\\app.exe"}};
  std::wstring browser = L"C:\\Apps\\Browser\\b.exe";
  bool chinese = false;

  // The callbacks point back to this machine, which must outlive the result, and they see later
  // changes to it. The folder strings and simplified_chinese are copied at the time of the call,
  // so a later change to chinese needs a new call.
  MachineFacts Facts() const {
    MachineFacts f;
    f.ProgramFolder = L"C:\\Prog\\";
    f.LinksFolder = L"C:\\Data\\Shortcuts\\Links\\";
    f.MusicFolder = L"C:\\Music\\";
    f.PicturesFolder = L"C:\\Pictures\\";
    f.DesktopFolder = L"C:\\Users\\me\\Desktop\\";
    f.SystemFolder = L"C:\\Windows\\system32";
    f.WindowsFolder = L"C:\\Windows";
    f.simplified_chinese = chinese;
    f.file_exists = [this](const std::wstring& p) { return files.count(p) > 0; };
    f.folder_exists = [this](const std::wstring& p) { return folders.count(p) > 0; };
    f.environment = [this](std::wstring_view name) -> std::optional<std::wstring> {
      const auto it = env.find(std::wstring(name));
      // No value means that the variable is not set, which differs from one set to an empty
      // string.
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    f.default_browser = [this] { return browser; };
    f.shortcut_target = [this](const std::wstring& link) {
      const auto it = shortcuts.find(link);
      // An empty string means that the link's target is not known.
      return it == shortcuts.end() ? std::wstring() : it->second;
    };
    return f;
  }
};

// Collects the facts anew for each call, so a test may change the machine between two plans. A
// temporary machine will do, since it lives until the full expression has ended.
StartPlan Plan(const FakeMachine& machine, std::wstring path, std::wstring arguments = {}, int show = 1) {
  return PlanStart(StartFields{std::move(path), std::move(arguments), show}, machine.Facts());
}

// The first two fields are the item as stored; the other three are what the plan must hold.
struct ShellCase {
  const wchar_t* path;
  const wchar_t* arguments;
  const wchar_t* file;
  const wchar_t* parameters;
  const wchar_t* directory;
};

TEST(StartPlan, ShellStartsTable) {
  const ShellCase cases[] = {
      // System items: names without case or blanks, arguments as one quoted argument.
      {L" recyclebin ", L"", L"::{645FF040-5081-101B-9F08-00AA002F954E}", L"", L""},
      {L"Computer", L"", L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", L"", L""},
      {L"我的文档", L"", L"::{450D8FBA-AD25-11D0-98A8-0800361B1103}", L"", L""},
      {L"网上邻居", L"", L"::{208D2C60-3AEA-1069-A2D7-08002B30309D}", L"", L""},
      {L"MUSIC", L"", L"C:\\Music\\", L"", L""},
      {L"My Pictures", L"", L"C:\\Pictures\\", L"", L""},
      {L"桌面", L"", L"C:\\Users\\me\\Desktop\\", L"", L""},
      {L"ControlPanel", L"", L"C:\\Windows\\system32\\control.exe", L"", L""},
      {L"RasLink", L"", L"C:\\Windows\\system32\\rasphone.exe", L"", L""},
      {L"Computer", L"a b", L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", L"\"a b\"", L""},
      {L"Computer", L"say \"hi\"", L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", L"\"say \\\"hi\\\"\"", L""},
      {L"Computer", L"C:\\dir\\", L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", L"\"C:\\dir\\\\\"", L""},
      // A bare shortcut name found in the links folder.
      {L"Editor.lnk", L"", L"C:\\Data\\Shortcuts\\Links\\Editor.lnk", L"", L""},
      // Files: arguments exactly as stored, the folder of the resolved target.
      {L"Tools\\x.exe", L" -a  \"b c\" ", L"C:\\Prog\\Tools\\x.exe", L" -a  \"b c\" ", L"C:\\Prog\\Tools\\"},
      {L"%APPS%\\Real\\app.exe", L"", L"C:\\Apps\\Real\\app.exe", L"", L"C:\\Apps\\Real\\"},
      {L"D:\\Games\\", L"", L"D:\\Games\\", L"", L"D:\\Games\\"},
      {L"https://example.org/a?b=c", L"", L"https://example.org/a?b=c", L"", L""},
      {L"E:\\Missing\\y.exe", L"   ", L"E:\\Missing\\y.exe", L"", L""},
      // "Run" without a command is a file named Run in the program folder.
      {L"Run", L"  ", L"C:\\Prog\\Run", L"", L"C:\\Prog\\"},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.path);
    // 3 differs from the default of 1, so the check on show proves that the stored value is passed
    // on.
    const StartPlan plan = Plan(FakeMachine{}, c.path, c.arguments, 3);
    ASSERT_EQ(plan.kind, StartKind::kShell);
    EXPECT_EQ(plan.shell.verb, L"");
    EXPECT_EQ(plan.shell.file, c.file);
    EXPECT_EQ(plan.shell.parameters, c.parameters);
    EXPECT_EQ(plan.shell.directory, c.directory);
    EXPECT_EQ(plan.shell.show, 3);
    EXPECT_TRUE(plan.question.empty());
  }
}

TEST(StartPlan, TargetsHoldingAQuoteOrControlCharacterStartNothing) {
  // A quote inside a path would end a quoted file name early and turn the rest into arguments. The
  // second path holds a tab, and the last two are empty once trimmed.
  for (const wchar_t* path : {L"C:\\Apps\\rec.exe\" --injected", L"C:\\Apps\\a\tb.exe", L"", L"   "}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Plan(FakeMachine{}, path).kind, StartKind::kNothing);
  }
}

TEST(StartPlan, BrowserItemFallsBackToTheHomePageOfTheLanguage) {
  FakeMachine machine;
  EXPECT_EQ(Plan(machine, L"Browser").shell.file, L"C:\\Apps\\Browser\\b.exe");
  EXPECT_EQ(Plan(machine, L"ie").shell.file, L"C:\\Apps\\Browser\\b.exe");
  // This path is not among the machine's files, so a registered browser that is gone counts as
  // none, just like the empty string further down.
  machine.browser = L"C:\\Gone\\b.exe";
  EXPECT_EQ(Plan(machine, L"Internet Explorer").shell.file, kHomePageOther);
  machine.browser.clear();
  machine.chinese = true;
  EXPECT_EQ(Plan(machine, L"Browser").shell.file, kHomePageChinese);
}

TEST(StartPlan, ActionsAskFirstAndStartSystemProgramsByFullPath) {
  struct Row {
    const wchar_t* path;
    const wchar_t* question;
    const wchar_t* parameters;
  };
  const Row rows[] = {{L"Shutdown", L"Confirm Shutdown?", L"-s -t 00"},
                      {L" restart", L"Confirm Restart?", L"-r -t 00"},
                      {L"Logout", L"Confirm Logout?", L"-L"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // The item's own arguments must not reach the shutdown command, so the parameters below are
    // fixed for each action.
    const StartPlan plan = Plan(FakeMachine{}, row.path, L"ignored");
    ASSERT_EQ(plan.kind, StartKind::kShell);
    EXPECT_EQ(plan.question, row.question);
    EXPECT_EQ(plan.shell.verb, L"open");
    EXPECT_EQ(plan.shell.file, L"C:\\Windows\\system32\\shutdown.exe");
    EXPECT_EQ(plan.shell.parameters, row.parameters);
    EXPECT_EQ(plan.shell.show, kShowHidden);
  }
  const StartPlan sleep = Plan(FakeMachine{}, L"Sleep");
  EXPECT_EQ(sleep.kind, StartKind::kSleep);
  EXPECT_EQ(sleep.question, L"Confirm Sleep?");
  EXPECT_EQ(Plan(FakeMachine{}, L"Shutdown Dialog").kind, StartKind::kShutdownDialog);
  EXPECT_EQ(Plan(FakeMachine{}, L"显示桌面").kind, StartKind::kToggleDesktop);
  // With a command, the item runs it, unquoted and without a question. The same item with blank
  // arguments is treated as a file, as the table of shell starts shows.
  const StartPlan run = Plan(FakeMachine{}, L"运行", L"notepad \"a b.txt\"");
  EXPECT_EQ(run.kind, StartKind::kRunCommand);
  EXPECT_EQ(run.command, L"notepad \"a b.txt\"");
  EXPECT_TRUE(run.question.empty());
}

TEST(StartPlan, MonitorDelayIsHeldToAMinute) {
  // The delay is kept within 0 to 60, so 90 becomes 60 and -5 becomes 0. The trimmed text must be
  // a number as a whole, so "3s" gives 0 and not 3. A number too large for an int also gives 0,
  // not 60.
  const std::pair<const wchar_t*, int> cases[] = {{L"90", 60}, {L"60", 60}, {L" 5 ", 5}, {L"-5", 0},
                                                  {L"abc", 0}, {L"", 0},    {L"3s", 0},  {L"99999999999", 0}};
  for (const auto& [arguments, seconds] : cases) {
    SCOPED_TRACE(arguments);
    const StartPlan plan = Plan(FakeMachine{}, L"CloseMonitor", arguments);
    ASSERT_EQ(plan.kind, StartKind::kMonitorOff);
    EXPECT_EQ(plan.monitor_delay_seconds, seconds);
  }
}

TEST(StartPlan, QuotedArgumentsSurviveTheCommandLineRules) {
  // Backslashes are doubled only in front of a quote or at the end, and a quote gets one of its
  // own. So a\"b needs three before the quote, two for the one it had and one for the quote
  // itself, while a\b stays as it is. Empty text becomes a pair of quotes, so the argument is not
  // lost.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"", L"\"\""},
      {L"a b", L"\"a b\""},
      {L"a\"b", L"\"a\\\"b\""},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
      {L"C:\\x\\", L"\"C:\\x\\\\\""},
      {L"a\\b", L"\"a\\b\""},
  };
  for (const auto& [argument, quoted] : cases) EXPECT_EQ(QuoteArgument(argument), quoted) << argument;
}

TEST(StartPlan, BrowserIsReadFromTheOpenCommand) {
  // The quotes around the program and the "%1" placeholder go, along with the blank before it,
  // while the switches stay in the result.
  EXPECT_EQ(BrowserFromOpenCommand(L"\"C:\\B\\b.exe\" -osint -url \"%1\""), L"C:\\B\\b.exe -osint -url");
  EXPECT_EQ(BrowserFromOpenCommand(L"\"C:\\B\\b.exe\" \"%1\""), L"C:\\B\\b.exe");
  EXPECT_EQ(BrowserFromOpenCommand(L""), L"");
}

TEST(FindLocation, PlacesAndSelections) {
  FakeMachine machine;
  const MachineFacts facts = machine.Facts();
  auto plan = [&](const wchar_t* path) { return PlanFindLocation(StartFields{path, L"", 1}, facts); };
  EXPECT_EQ(plan(L"controlpanel").shell.file, kControlPanelLocation);
  EXPECT_EQ(plan(L" Computer ").shell.file, kMyComputerLocation);
  EXPECT_EQ(plan(L"回收站").shell.file, kRecycleBinLocation);
  const StartPlan desktop = plan(L"Desktop");
  EXPECT_EQ(desktop.shell.file, L"C:\\Windows\\explorer.exe");
  // The trailing backslash is removed before quoting, since in front of the closing quote it would
  // be read as an escape.
  EXPECT_EQ(desktop.shell.parameters, L"\"C:\\Users\\me\\Desktop\"");
  EXPECT_EQ(plan(L"CloseMonitor").kind, StartKind::kMonitorOff);
  EXPECT_EQ(plan(L"CloseMonitor").monitor_delay_seconds, 0);

  // For a shortcut Explorer selects the file it points to, not the link itself. A folder is
  // selected without its trailing backslash.
  const std::pair<const wchar_t*, const wchar_t*> selections[] = {
      {L"Tools\\x.exe", L"/select,\"C:\\Prog\\Tools\\x.exe\""},
      {L"Editor.lnk", L"/select,\"C:\\Apps\\Real\\app.exe\""},
      {L"D:\\Games\\", L"/select,\"D:\\Games\""},
  };
  for (const auto& [path, parameters] : selections) {
    SCOPED_TRACE(path);
    const StartPlan p = plan(path);
    ASSERT_EQ(p.kind, StartKind::kShell);
    EXPECT_EQ(p.shell.file, L"C:\\Windows\\explorer.exe");
    EXPECT_EQ(p.shell.parameters, parameters);
  }
  // A file that does not exist and a web address have no place that could be opened, so nothing is
  // started.
  EXPECT_EQ(plan(L"E:\\Missing\\y.exe").kind, StartKind::kNothing);
  EXPECT_EQ(plan(L"https://example.org/").kind, StartKind::kNothing);
}

TEST(ItemCommands, TargetAndWhichItemsOfferTheShellMenu) {
  FakeMachine machine;
  const MachineFacts facts = machine.Facts();
  EXPECT_EQ(ItemCommandTarget(L"Editor.lnk", facts), L"C:\\Apps\\Real\\app.exe");
  // A link without a known target stands for itself, as a full path in the links folder. The
  // extension is recognised in upper case too.
  EXPECT_EQ(ItemCommandTarget(L"Broken.LNK", facts), L"C:\\Data\\Shortcuts\\Links\\Broken.LNK");
  EXPECT_EQ(ItemCommandTarget(L"RecycleBin", facts), kRecycleBinLocation);
  EXPECT_EQ(ItemCommandTarget(L"Tools\\x.exe", facts), L"C:\\Prog\\Tools\\x.exe");

  EXPECT_TRUE(ItemHasShellMenu(false, L"C:\\a.exe"));
  // The path is the one that had a menu on the line before, so the first argument alone rules it
  // out.
  EXPECT_FALSE(ItemHasShellMenu(true, L"C:\\a.exe"));
  // These names are matched without regard to case or outer blanks, as they are when started.
  for (const wchar_t* path : {L"Internet Explorer", L" browser", L"IE", L"closemonitor"}) {
    EXPECT_FALSE(ItemHasShellMenu(false, path)) << path;
  }
  // The class id is given in lower case here, so the comparison must ignore case.
  EXPECT_EQ(SpecialMenuFolderOf(L"::{645ff040-5081-101b-9f08-00aa002f954e}"), SpecialMenuFolder::kRecycleBin);
  EXPECT_EQ(SpecialMenuFolderOf(L"Desktop"), SpecialMenuFolder::kDesktop);
  EXPECT_EQ(SpecialMenuFolderOf(L"C:\\x"), SpecialMenuFolder::kNone);
}

}  // namespace
}  // namespace nimbril
