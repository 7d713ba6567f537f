// Calling the launcher from anywhere, as a user does: F12 and the custom hotkey with
// another program in front, silence in front of a full-screen program, the
// background double-click in desk mode, and nothing left behind at exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher_e2e_fixture_win.h"
#include "support/send_input_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// Key-downs seen by the KeyWindow objects, in order of arrival. Global because the window
// procedure is handed no object to store them in.
std::vector<WPARAM> g_keys;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) g_keys.push_back(wp);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// A program in front of the launcher that records the keys it gets.
class KeyWindow {
 public:
  KeyWindow(RECT r, bool activate) {
    // The static makes the registration run once per process; registering the same class name
    // again would fail.
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = RecordingProc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = L"ActivationKeyWindow";
      return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    // A borderless WS_POPUP window covers exactly r, which the full-screen test relies on.
    window_ = CreateWindowExW(0, L"ActivationKeyWindow", L"", WS_POPUP, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window_, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    if (activate) {
      SetForegroundWindow(window_);
      SetFocus(window_);
    }
    // The list outlives each window, so keys of an earlier one are dropped before this one starts
    // counting.
    g_keys.clear();
    PumpFor(300ms);
  }
  ~KeyWindow() {
    DestroyWindow(window_);
    PumpFor(100ms);
  }
  KeyWindow(const KeyWindow&) = delete;
  KeyWindow& operator=(const KeyWindow&) = delete;
  HWND get() const { return window_; }
  // Auto-repeat of a held key counts again, as each repeat is a key-down of its own.
  int Count(WPARAM key) const {
    int n = 0;
    for (WPARAM k : g_keys) n += k == key;
    return n;
  }

 private:
  HWND window_ = nullptr;
};

class ActivationEndToEnd : public LauncherEndToEnd {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteBytes(install_.items_file(),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts><item text=\"Notepad\" "
                           "path=\"C:\\windows\\notepad.exe\" page=\"0\" index=\"0\"/></shortcuts>"));
  }
  void Start(const std::string& settings, const std::wstring& argument) {
    // The caller's settings land inside [Root], so they must be whole key=value lines ending in
    // \r\n.
    ASSERT_TRUE(WriteBytes(install_.settings_file(), "[Root]\r\nFadeInAnimationStyle=0\r\nHotScreenCorner=0\r\n" + settings));
    ASSERT_TRUE(launcher_.Start(install_.exe(), argument));
    window_ = launcher_.WaitForWindow();
    ASSERT_NE(window_, nullptr);
    PumpFor(1s);
  }
  bool Visible() const { return IsWindowVisible(window_) != FALSE; }
  bool BecomesVisible() { return PumpUntil([&] { return Visible(); }, 5s); }
  bool BecomesHidden() { return PumpUntil([&] { return !Visible(); }, 5s); }
  void Tap(WORD key) {
    SetKeyDown(key, true);
    // Pumping between press and release lets a KeyWindow take the key-down while the key is still
    // held.
    PumpFor(80ms);
    SetKeyDown(key, false);
  }
};

TEST_F(ActivationEndToEnd, F12ShowsAndHidesAndTheProgramInFrontStillGetsIt) {
  Start("FullAppSilenceMode=0\r\n", L"start");
  {
    KeyWindow front({100, 100, 600, 500}, true);
    Tap(VK_F12);
    ASSERT_TRUE(BecomesVisible()) << "F12 did not show the launcher";
    EXPECT_GE(front.Count(VK_F12), 1) << "F12 was taken from the program in front";
  }
  PumpFor(500ms);
  // The launcher is shown at this point. One toggle hides it and a second would show it again, so
  // it must still be hidden half a second after it vanished.
  SetKeyDown(VK_F12, true);
  PumpFor(2s);
  SetKeyDown(VK_F12, false);
  EXPECT_TRUE(BecomesHidden()) << "F12 held for 2 s should hide it once";
  PumpFor(500ms);
  EXPECT_FALSE(Visible()) << "F12 held toggled more than once";
  // The launcher is hidden now, so a Ctrl+F12 mistaken for plain F12 would show it.
  SendKeys({VK_CONTROL, VK_F12});
  PumpFor(600ms);
  EXPECT_FALSE(Visible()) << "Ctrl+F12 showed the launcher";
}

TEST_F(ActivationEndToEnd, SilentInFrontOfAFullScreenProgramButF12StillHides) {
  Start("", L"start");
  KeyWindow video({0, 0, 1920, 1080}, true);
  // Unless this window really is in front, the silence checked below would prove nothing.
  ASSERT_EQ(GetForegroundWindow(), video.get());
  Tap(VK_F12);
  PumpFor(800ms);
  EXPECT_FALSE(Visible()) << "F12 showed the launcher over a full-screen program";
  // The order by message shows the launcher in spite of the full-screen window, which gives the
  // next F12 something to hide.
  SendCopyData(window_, "Show");
  ASSERT_TRUE(BecomesVisible());
  PumpFor(500ms);
  Tap(VK_F12);
  EXPECT_TRUE(BecomesHidden()) << "F12 must still hide a shown launcher";
}

TEST_F(ActivationEndToEnd, CustomHotkeyShowsWhileEnabledAndIsGoneAfterExit) {
  Start("CustomHotkey=Ctrl+Alt+L\r\nEnableCustomHotkey=1\r\nFullAppSilenceMode=0\r\n", L"start");
  {
    KeyWindow front({100, 100, 600, 500}, true);
    SendKeys({VK_CONTROL, VK_MENU, 'L'});
    EXPECT_TRUE(BecomesVisible()) << "the custom hotkey did not show the launcher";
  }
  SendCopyData(window_, "exit");
  ASSERT_TRUE(launcher_.WaitForExit(10s));
  KeyWindow after({100, 100, 200, 200}, false);
  // RegisterHotKey fails while another window holds the same combination, so success shows that
  // the launcher's registration is gone.
  EXPECT_TRUE(RegisterHotKey(after.get(), 1, MOD_CONTROL | MOD_ALT, 'L')) << "the hotkey outlived the launcher";
  UnregisterHotKey(after.get(), 1);
}

TEST_F(ActivationEndToEnd, CustomHotkeyDisabledLeavesTheKeysToTheProgramInFront) {
  Start("CustomHotkey=Ctrl+Alt+L\r\nEnableCustomHotkey=0\r\nFullAppSilenceMode=0\r\n", L"start");
  KeyWindow front({100, 100, 600, 500}, true);
  SendKeys({VK_CONTROL, VK_MENU, 'L'});
  PumpFor(600ms);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(front.Count('L'), 1) << "the disabled combination was taken from the program in front";
}

TEST_F(ActivationEndToEnd, InDeskModeADoubleClickOnTheBackgroundToggles) {
  Start("isDeskMode=1\r\n", L"");
  ASSERT_TRUE(BecomesVisible());
  PumpFor(1s);
  RECT r{};
  GetWindowRect(window_, &r);
  const int x = (r.left + r.right) / 2;
  // For a window from 0,0 to 1920,1080 this gives the point 960,930, far from the first slot,
  // where the only item sits.
  const int y = r.bottom - 150;
  MoveMouse(x, y);
  PumpFor(200ms);
  ClickAt(x, y);
  // Both clicks hit the same point about 60 ms apart, well inside the usual double-click time of
  // 500 ms.
  PumpFor(60ms);
  ClickAt(x, y);
  EXPECT_TRUE(BecomesHidden()) << "the background double-click did not toggle";
}

}  // namespace
}  // namespace nimbril::testing
