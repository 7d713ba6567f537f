// The options dialog as a user meets it: opened by the window message, the command
// channel and the menus as one dialog on the asked tab, centred and above the
// launcher; typed numbers reaching Settings.ini and the screen only when they are
// numbers; "Apply" keeping an item added meanwhile; a hotkey another program holds
// refused with a message; Esc closing it and removing the items snapshot.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "dialogs/options_pages_win.h"
#include "launcher_e2e_fixture_win.h"
#include "support/screen_capture_win.h"
#include "support/send_input_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

constexpr UINT kMsgOpenOptions = 41057;
constexpr UINT kMsgToggleLauncher = 41056;
constexpr wchar_t kOptionsClass[] = L"TfrmOptions";
constexpr int kDialogWidth = 600;  // client area, which the borderless window is
constexpr int kDialogHeight = 500;
using dialogs::kTabControl;
constexpr int kHorzBox = dialogs::kHudNumberBox3;
constexpr int kHorzSlider = dialogs::kHudTrackBar4;
constexpr int kPerRowBox = dialogs::kHudNumberBox1;
constexpr int kApplyAlign = dialogs::kBtApplyAlign;
constexpr int kHotKeyBox = dialogs::kHotKey1;
// The first row of icons at 1920 x 1080 with the default grid.
constexpr int kIconSize = 60;
constexpr int kIconTop = 110;
constexpr int kFirstIconLeft = 100;

std::string ItemsXml(int count) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>";
  for (int i = 0; i < count; ++i) {
    xml += "<item text=\"App " + std::to_string(i) + "\" path=\"C:\\windows\\notepad.exe\" page=\"0\" index=\"" +
           std::to_string(i) + "\"/>";
  }
  return xml + "</shortcuts>";
}

struct Found {
  int id;
  HWND window;
};

// A control of the dialog anywhere under it (they sit on the tab pages).
HWND ControlOf(HWND dialog, int id) {
  Found found{id, nullptr};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM param) -> BOOL {
        auto* f = reinterpret_cast<Found*>(param);
        if (GetDlgCtrlID(child) != f->id) return TRUE;
        f->window = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.window;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000, nullptr);
  return text;
}

// The texts of a message box's static controls.
std::wstring TextOfBox(HWND box) {
  std::wstring texts;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM param) -> BOOL {
        *reinterpret_cast<std::wstring*>(param) += TextOf(child) + L"\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

int CountOwnWindows(const wchar_t* window_class, DWORD process) {
  int count = 0;
  for (HWND w = FindWindowExW(nullptr, nullptr, window_class, nullptr); w;
       w = FindWindowExW(nullptr, w, window_class, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == process) ++count;
  }
  return count;
}

class OptionsEndToEnd : public LauncherEndToEnd {
 protected:
  void Start(const std::string& extra_settings = "") {
    if (!extra_settings.empty()) {
      ASSERT_TRUE(WriteBytes(install_.settings_file(),
                             "\xFF\xFE" + Utf16Le("[Root]\r\nAutoCheckNewVersion=0\r\n" + extra_settings)));
    }
    ASSERT_TRUE(WriteBytes(install_.items_file(), ItemsXml(6)));
    MoveMouse(960, 1000);
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    PumpFor(1500ms);
  }

  HWND WaitForOptions(std::chrono::milliseconds timeout = 10s) {
    HWND found = nullptr;
    PumpUntil([&] {
      found = FindWindowOfProcess(kOptionsClass, launcher_.id());
      return found && IsWindowVisible(found);
    }, timeout);
    return found;
  }

  HWND OpenByMessage() {
    PostMessageW(window_, kMsgOpenOptions, 0, 0);
    HWND dialog = WaitForOptions();
    if (dialog) {
      SetForegroundWindow(dialog);
      PumpFor(300ms);
    }
    return dialog;
  }

  static int SelectedTab(HWND dialog) {
    return static_cast<int>(SendMessageW(ControlOf(dialog, kTabControl), TCM_GETCURSEL, 0, 0));
  }

  // Ctrl+Tab until the tab shows (Wine drops a key now and then under load).
  static bool GoToTab(HWND dialog, int tab) {
    for (int attempt = 0; attempt < 3 * 6 && SelectedTab(dialog) != tab; ++attempt) {
      SetForegroundWindow(dialog);
      SendKeys({VK_CONTROL, VK_TAB});
      PumpUntil([&] { return SelectedTab(dialog) == tab; }, 400ms);
    }
    return SelectedTab(dialog) == tab;
  }

  // Clicks into the box, replaces its text and presses Enter.
  static void TypeInto(HWND box, const std::wstring& text) {
    const POINT at = CentreOf(box);
    ClickAt(at.x, at.y);
    PumpFor(200ms);
    SendMessageW(box, EM_SETSEL, 0, -1);
    TypeText(text);
    PressKey(VK_RETURN);
    PumpFor(300ms);
  }

  std::string Settings() const { return ReadBytes(install_.settings_file()); }
  bool SettingsHold(const std::string& line) const { return Settings().find(Utf16Le(line)) != std::string::npos; }
  std::wstring Snapshot() const { return install_.data_root() + L"Shortcuts\\items.~"; }

  HWND WaitForMessageBox(std::chrono::milliseconds timeout) {
    HWND box = nullptr;
    PumpUntil([&] { return (box = FindWindowOfProcess(L"#32770", launcher_.id())) && IsWindowVisible(box); },
              timeout);
    return box;
  }

  // The launcher in front of the capture: under a loaded Wine it is now and then
  // found hidden behind the dialog after a change (the change itself is in place,
  // as Settings.ini shows), so it is shown again before the screen is read.
  void ShowLauncherForCapture() {
    if (IsWindowVisible(window_)) return;
    std::printf("the launcher was hidden behind the options dialog; showing it again\n");
    PostMessageW(window_, kMsgToggleLauncher, 0, 0);
    PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 5s);
    PumpFor(1500ms);
  }

  void CloseWithEsc(HWND dialog) {
    for (int attempt = 0; attempt < 3 && IsWindow(dialog); ++attempt) {
      SetForegroundWindow(dialog);
      PumpFor(200ms);
      PressKey(VK_ESCAPE);
      PumpUntil([&] { return !IsWindow(dialog); }, 3s);
    }
  }
};

TEST_F(OptionsEndToEnd, MessageAndCommandGiveOneCentredTopmostDialogThatKeepsItsTabAndEscCloses) {
  ASSERT_NO_FATAL_FAILURE(Start());
  LARGE_INTEGER frequency{}, asked{}, shown{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&asked);
  PostMessageW(window_, kMsgOpenOptions, 0, 0);
  HWND dialog = nullptr;
  PumpUntil([&] {
    dialog = FindWindowOfProcess(kOptionsClass, launcher_.id());
    return dialog && IsWindowVisible(dialog);
  }, 10s);
  QueryPerformanceCounter(&shown);
  ASSERT_NE(dialog, nullptr) << "41057 opened no options dialog";
  // An indication for the README, not a check: Wine's timing varies with the load.
  std::printf("41057 to a visible options dialog: %.1f ms\n",
              1000.0 * static_cast<double>(shown.QuadPart - asked.QuadPart) / static_cast<double>(frequency.QuadPart));
  SetForegroundWindow(dialog);
  PumpFor(300ms);
  EXPECT_EQ(SelectedTab(dialog), 0);
  RECT r{};
  GetWindowRect(dialog, &r);
  EXPECT_EQ(r.right - r.left, kDialogWidth);
  EXPECT_EQ(r.left, (1920 - kDialogWidth) / 2);
  EXPECT_EQ(r.top, (1080 - kDialogHeight) / 2);
  EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(ReadBytes(Snapshot()).empty()) << "no items snapshot while the dialog is open";

  ASSERT_TRUE(GoToTab(dialog, 1)) << "Ctrl+Tab did not turn the page";
  SendCopyData(window_, "options");
  PumpFor(1s);
  EXPECT_EQ(CountOwnWindows(kOptionsClass, launcher_.id()), 1);
  EXPECT_EQ(FindWindowOfProcess(kOptionsClass, launcher_.id()), dialog);
  EXPECT_EQ(SelectedTab(dialog), 1) << "an open dialog keeps its tab";

  CloseWithEsc(dialog);
  EXPECT_FALSE(IsWindow(dialog)) << "Esc left the dialog open";
  EXPECT_TRUE(PumpUntil([&] { return GetFileAttributesW(Snapshot().c_str()) == INVALID_FILE_ATTRIBUTES; }, 5s))
      << "the items snapshot outlived the dialog";
}

TEST_F(OptionsEndToEnd, TrayAboutOpensTheAboutTabAndTheMainMenuTheFirst) {
  // Hidden, so that the task bar with the tray icon shows.
  ASSERT_TRUE(WriteBytes(install_.items_file(), ItemsXml(6)));
  ASSERT_TRUE(launcher_.Start(install_.exe(), L"start"));
  window_ = launcher_.WaitForWindow();
  ASSERT_NE(window_, nullptr);
  PumpFor(2s);
  HWND dialog = nullptr;
  for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
    RightClick(1910, 1070);  // the tray icon in Wine's virtual desktop
    if (!PumpUntil(&PopupMenuShows, 2s)) continue;
    PumpFor(300ms);
    PressKey('A');  // "&About"
    dialog = WaitForOptions(3s);
  }
  ASSERT_NE(dialog, nullptr) << "the tray's About opened no dialog";
  EXPECT_EQ(SelectedTab(dialog), 5);
  CloseWithEsc(dialog);
  ASSERT_FALSE(IsWindow(dialog));

  PostMessageW(window_, kMsgToggleLauncher, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 10s));
  SetForegroundWindow(window_);
  PumpFor(1500ms);
  dialog = nullptr;
  for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
    RightClick(960, 1000);  // the background
    if (!PumpUntil(&PopupMenuShows, 2s)) continue;
    PumpFor(300ms);
    PressKey('S');  // "&Settings"
    dialog = WaitForOptions(3s);
  }
  ASSERT_NE(dialog, nullptr) << "the main menu's Settings opened no dialog";
  EXPECT_EQ(SelectedTab(dialog), 0);
}

TEST_F(OptionsEndToEnd, InDeskModeTheDialogStaysAnOrdinaryWindow) {
  ASSERT_NO_FATAL_FAILURE(Start("IsDeskMode=1\r\n"));
  HWND dialog = OpenByMessage();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(OptionsEndToEnd, ATypedMarginReachesTheFileAndTheScreenWhileTextThatIsNoNumberWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND dialog = OpenByMessage();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(GoToTab(dialog, 1));
  HWND box = ControlOf(dialog, kHorzBox);
  ASSERT_NE(box, nullptr);

  TypeInto(box, L"abc");
  EXPECT_EQ(TextOf(box), L"100") << "the box shows the value in use again";
  PumpFor(500ms);
  EXPECT_EQ(Settings().find(Utf16Le("pageMargins")), std::string::npos) << "text that is no number was written";

  for (int attempt = 0; attempt < 3 && !SettingsHold("pageMargins.Left=250"); ++attempt) {
    TypeInto(box, L"250");
    PumpUntil([&] { return SettingsHold("pageMargins.Left=250"); }, 3s);
  }
  ASSERT_TRUE(SettingsHold("pageMargins.Left=250"));
  PumpFor(500ms);
  ShowLauncherForCapture();
  PumpUntil([] { return ScreenCapture().BrightCentreX(240, kIconTop - 5, 330, kIconTop + kIconSize + 5).has_value(); },
            5s);
  const ScreenCapture shot;
  const std::optional<double> centre = shot.BrightCentreX(240, kIconTop - 5, 330, kIconTop + kIconSize + 5);
  ASSERT_TRUE(centre.has_value()) << "no icon at the new margin";
  EXPECT_NEAR(*centre, 250 + kIconSize / 2.0, 3.0);
  EXPECT_FALSE(shot.BrightCentreX(kFirstIconLeft - 5, kIconTop - 5, kFirstIconLeft + kIconSize + 5,
                                  kIconTop + kIconSize + 5)
                   .has_value())
      << "an icon stayed at the old margin";
}

TEST_F(OptionsEndToEnd, FiftyStepsOfTheMarginSliderEachReachTheFileAndTheLauncherKeepsAnswering) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND dialog = OpenByMessage();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(GoToTab(dialog, 1));
  HWND slider = ControlOf(dialog, kHorzSlider);
  HWND box = ControlOf(dialog, kHorzBox);
  ASSERT_NE(slider, nullptr);
  const POINT at = CentreOf(slider);
  ClickAt(at.x, at.y);  // a click on the track moves the thumb a page: start from where it lands
  PumpFor(300ms);
  SetFocus(slider);
  const int start = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
  const int goal = start + 50;

  // Another thread asks the launcher's window for an answer the whole time: the
  // longest wait is the longest stall the user would feel while dragging.
  std::atomic<bool> stepping{true};
  std::atomic<long long> longest_us{0};
  std::thread pinger([&] {
    while (stepping) {
      const auto asked = std::chrono::steady_clock::now();
      DWORD_PTR answer = 0;
      SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
      const long long waited =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - asked).count();
      if (waited > longest_us) longest_us = waited;
      std::this_thread::sleep_for(2ms);
    }
  });
  // One arrow step at a time, as a user drags by a pixel; a key Wine drops is pressed again.
  for (int presses = 0; presses < 100 && SendMessageW(slider, TBM_GETPOS, 0, 0) < goal; ++presses) {
    SetForegroundWindow(dialog);
    PressKey(VK_RIGHT);
    PumpFor(30ms);
  }
  stepping = false;
  pinger.join();
  // Arrow keys Wine still holds back must land here, not in the next test's launcher.
  PumpFor(1s);
  ASSERT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), goal);
  EXPECT_EQ(TextOf(box), std::to_wstring(goal)) << "the number box follows the slider";
  EXPECT_TRUE(PumpUntil([&] { return SettingsHold("pageMargins.Left=" + std::to_string(goal)); }, 3s));
  std::printf("50 margin steps: the launcher's longest stall %.1f ms\n", longest_us / 1000.0);
}

TEST_F(OptionsEndToEnd, ApplyWithFourColumnsLaysOutAndKeepsAnItemAddedMeanwhile) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND dialog = OpenByMessage();
  ASSERT_NE(dialog, nullptr);
  SendCopyData(window_, "C:\\windows\\regedit.exe");
  ASSERT_TRUE(PumpUntil([&] { return ReadBytes(install_.items_file()).find("regedit") != std::string::npos; }, 10s))
      << "the channel's item never reached the items file";

  SetForegroundWindow(dialog);
  ASSERT_TRUE(GoToTab(dialog, 1));
  HWND box = ControlOf(dialog, kPerRowBox);
  HWND apply = ControlOf(dialog, kApplyAlign);
  ASSERT_TRUE(box && apply);
  for (int attempt = 0; attempt < 3 && !IsWindowEnabled(apply); ++attempt) TypeInto(box, L"2");
  EXPECT_EQ(TextOf(box), L"4") << "the slider's range wins";
  for (int attempt = 0; attempt < 3 && !SettingsHold("itemCountEveryRow=4"); ++attempt) {
    const POINT at = CentreOf(apply);
    ClickAt(at.x, at.y);
    PumpUntil([&] { return SettingsHold("itemCountEveryRow=4"); }, 3s);
  }
  ASSERT_TRUE(SettingsHold("itemCountEveryRow=4"));
  EXPECT_NE(ReadBytes(install_.items_file()).find("regedit"), std::string::npos)
      << "Apply threw away the item added while the dialog was open";
  // Four columns over 1720 pixels: the second one starts at 100 + 553. The reloaded
  // icons come from the cache a moment after the layout, later on a loaded machine.
  const auto second_column = [] {
    return ScreenCapture().BrightCentreX(640, kIconTop - 5, 730, kIconTop + kIconSize + 5);
  };
  std::optional<double> second;
  ShowLauncherForCapture();
  PumpUntil([&] { return (second = second_column()).has_value(); }, 10s);
  PumpFor(500ms);  // the slide into the new slots ends
  second = second_column();
  const ScreenCapture shot;
  shot.SaveBmp(ThisProgramFolder() + L"options_e2e_apply.bmp");
  ASSERT_TRUE(second.has_value()) << "no icon in the second of four columns";
  EXPECT_NEAR(*second, 653 + kIconSize / 2.0, 4.0);
  EXPECT_FALSE(shot.BrightCentreX(370, kIconTop - 5, 440, kIconTop + kIconSize + 5).has_value())
      << "an icon still sits in the second of seven columns";
}

TEST_F(OptionsEndToEnd, AHotkeyAnotherProgramHoldsIsRefusedWithAMessageAndAFreeOneIsStored) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, 'K'));
  HWND dialog = OpenByMessage();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(GoToTab(dialog, 2));
  HWND hotkey = ControlOf(dialog, kHotKeyBox);
  ASSERT_NE(hotkey, nullptr);

  // Keys of a combination another program holds go to that program, not to the
  // box: the box is given the combination and reports it as it does for keys.
  SendMessageW(hotkey, HKM_SETHOTKEY, MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
  PostMessageW(GetParent(hotkey), WM_COMMAND, MAKEWPARAM(kHotKeyBox, EN_CHANGE), reinterpret_cast<LPARAM>(hotkey));
  HWND box = WaitForMessageBox(5s);
  ASSERT_NE(box, nullptr) << "no message for a combination another program holds";
  EXPECT_NE(TextOfBox(box).find(L"already used by another program"), std::wstring::npos);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 5s));
  EXPECT_EQ(Settings().find(Utf16Le("CustomHotkey")), std::string::npos);
  EXPECT_EQ(SendMessageW(hotkey, HKM_GETHOTKEY, 0, 0), 0) << "the box kept the refused combination";
  UnregisterHotKey(nullptr, 1);

  for (int attempt = 0; attempt < 3 && !SettingsHold("CustomHotkey=Ctrl+Alt+J"); ++attempt) {
    SetForegroundWindow(dialog);
    const POINT at = CentreOf(hotkey);
    ClickAt(at.x, at.y);
    PumpFor(200ms);
    SendKeys({VK_CONTROL, VK_MENU, 'J'});
    PumpUntil([&] { return SettingsHold("CustomHotkey=Ctrl+Alt+J"); }, 3s);
  }
  EXPECT_TRUE(SettingsHold("CustomHotkey=Ctrl+Alt+J"));
}

}  // namespace
}  // namespace nimbril::testing
