#pragma once
// What starting an item means, decided without touching the system: the item's
// path, arguments and show state plus a few facts about the machine give a plan
// (a shell start, a system action with its question, or a monitor switch-off), which
// the Windows side then only carries out.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/path_util.h"

namespace nimbril {

// The three fields of an item a start needs, copied on the main thread.
struct StartFields {
  std::wstring path;
  std::wstring arguments;
  int showCmd = 1;
};

// The well-known locations and look-ups the plan depends on. Folders end with a
// backslash.
struct MachineFacts {
  std::wstring ProgramFolder;
  std::wstring LinksFolder;
  std::wstring MusicFolder;
  std::wstring PicturesFolder;
  std::wstring DesktopFolder;
  std::wstring SystemFolder;   // GetSystemDirectoryW
  std::wstring WindowsFolder;  // GetWindowsDirectoryW
  bool simplified_chinese = false;
  std::function<bool(const std::wstring&)> file_exists;
  std::function<bool(const std::wstring&)> folder_exists;
  EnvLookup environment;
  // The default browser's program, asked for only when a browser item needs it.
  std::function<std::wstring()> default_browser;
  // The target of a shortcut file; empty when it cannot be read.
  std::function<std::wstring(const std::wstring&)> shortcut_target;
};

// The pages "Browser" opens when no browser program is known.
inline constexpr std::wstring_view kHomePageChinese = L"https://www.baidu.com/";
inline constexpr std::wstring_view kHomePageOther = L"https://www.bing.com/";

// Shell locations started by their class identifiers.
inline constexpr std::wstring_view kMyComputerLocation = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
inline constexpr std::wstring_view kMyDocumentsLocation = L"::{450D8FBA-AD25-11D0-98A8-0800361B1103}";
inline constexpr std::wstring_view kRecycleBinLocation = L"::{645FF040-5081-101B-9F08-00AA002F954E}";
inline constexpr std::wstring_view kControlPanelLocation = L"::{21EC2020-3AEA-1069-A2DD-08002B30309D}";
inline constexpr std::wstring_view kNetworkLocation = L"::{208D2C60-3AEA-1069-A2D7-08002B30309D}";

// The system's show states used by the plans.
inline constexpr int kShowHidden = 0;  // SW_HIDE
inline constexpr int kShowNormal = 1;  // SW_SHOWNORMAL

// One call of the shell's start service. An empty verb is the default verb; file
// is passed alone, never quoted; parameters are the command-line text as it goes.
struct ShellStart {
  std::wstring verb;
  std::wstring file;
  std::wstring parameters;
  std::wstring directory;  // empty: none
  int show = kShowNormal;
};

enum class StartKind {
  kNothing,         // not startable (nothing happens, silently)
  kShell,           // a shell start
  kRunCommand,      // WScript.Shell's Run with `command`
  kShutdownDialog,  // Shell.Application's ShutdownWindows
  kToggleDesktop,   // Shell.Application's ToggleDesktop
  kSleep,           // suspend (not hibernate)
  kMonitorOff,      // after `monitor_delay_seconds`
};

struct StartPlan {
  StartKind kind = StartKind::kNothing;
  // English text of the OK/Cancel question asked first; empty: none.
  std::wstring question;
  ShellStart shell;
  std::wstring command;
  int monitor_delay_seconds = 0;
};

inline constexpr int kMaxMonitorDelaySeconds = 60;

// Names compare without case and without the blanks around them.
bool IsItemName(std::wstring_view path, std::initializer_list<std::wstring_view> names);

// The location a system item name stands for, or empty when it is none.
std::wstring ResolveSystemItem(std::wstring_view path, const MachineFacts& facts);

// ExpandEnvVars with the facts' environment, then CombinePath with base (the
// program folder when base is empty).
std::wstring ResolveItemPathWith(std::wstring_view path, std::wstring_view base, const MachineFacts& facts);

// The plan of ExecuteItem for one item.
StartPlan PlanStart(const StartFields& fields, const MachineFacts& facts);

// One command-line argument quoted so that CommandLineToArgvW gives it back whole:
// quotes escaped, backslashes before a quote (and at the end) doubled.
std::wstring QuoteArgument(std::wstring_view argument);

// A file to start must be a plain name: one holding a quote or a control character
// would split into file and arguments.
bool IsSafeStartTarget(std::wstring_view file);

// The delay of "CloseMonitor": a whole number of seconds held to 0..60; anything
// that is not one gives 0.
int ParseMonitorDelay(std::wstring_view arguments);

// The program named by an "open" command of the http protocol: quotes removed,
// everything from the first "%" dropped, trimmed.
std::wstring BrowserFromOpenCommand(std::wstring_view command);

// The folder part of a path: up to and including its last backslash or colon.
std::wstring FolderPart(std::wstring_view path);

}  // namespace nimbril
