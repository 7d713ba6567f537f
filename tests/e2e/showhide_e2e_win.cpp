// Showing and hiding the launcher as a user sees it: the toggle message, the "Show"
// command and Esc; the appear effect caught half way; silence in front of a
// full-screen program; desk and window mode; the autostart value the launcher keeps;
// and the blurred background from the user's picture and from the wallpaper file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/registry_win.h"
#include "shell/shell_entries.h"
#include "launcher_e2e_fixture_win.h"
#include "support/screen_capture_win.h"
#include "support/send_input_win.h"
#include "support/wallpaper_scope_win.h"
#include "view/launcher_commands.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// What the page shows over a plain background: the horizontal extent of everything
// that stands out from it in the icon rows, and how strongly it stands out in all.
struct PageInk {
  int left = 0;
  int right = -1;
  double ink = 0;
  int width() const { return right - left + 1; }
};

// Inside `area`; the background is read at `ref`.
PageInk MeasureArea(const ScreenCapture& shot, RECT area, POINT ref) {
  const std::uint32_t background = shot.At(ref.x, ref.y);
  PageInk page;
  page.left = area.right;
  for (int y = area.top; y < area.bottom; y += 2) {
    for (int x = area.left; x < area.right; ++x) {
      const int d = MaxChannelDiff(shot.At(x, y), background);
      if (d <= 40) continue;
      page.left = std::min(page.left, x);
      page.right = std::max(page.right, x);
      page.ink += d;
    }
  }
  return page;
}

// The icon rows of a full-screen launcher.
PageInk MeasurePage(const ScreenCapture& shot) { return MeasureArea(shot, {0, 60, shot.width(), 800}, {5, 5}); }
// Its first row only.
PageInk MeasureFirstRow(const ScreenCapture& shot) {
  return MeasureArea(shot, {0, 100, shot.width(), 200}, {5, 5});
}

std::string ItemsXml(int count) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>";
  for (int i = 0; i < count; ++i) {
    xml += "<item text=\"App " + std::to_string(i) +
           "\" path=\"C:\\windows\\notepad.exe\" page=\"0\" index=\"" + std::to_string(i) + "\"/>";
  }
  return xml + "</shortcuts>";
}

std::optional<std::wstring> RunValue() {
  const UniqueRegKey key = OpenUserKey(kRunKey);
  if (!key) return std::nullopt;
  return ReadStringValue(key.get(), kShellEntryName);
}

void SetRunValue(const std::wstring& value) {
  const UniqueRegKey key = CreateUserKey(kRunKey);
  ASSERT_TRUE(key);
  ASSERT_TRUE(WriteStringValue(key.get(), kShellEntryName, value));
}

void DeleteRunValue() {
  if (const UniqueRegKey key = CreateUserKey(kRunKey)) DeleteValue(key.get(), kShellEntryName);
}

// A plain top-level window of the test's own, of any class name.
class TestWindow {
 public:
  TestWindow(const wchar_t* class_name, RECT r) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = class_name;
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, class_name, L"", WS_POPUP | WS_VISIBLE, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_) SetForegroundWindow(window_);
    PumpFor(300ms);
  }
  ~TestWindow() {
    if (window_) DestroyWindow(window_);
    PumpFor(100ms);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

class ShowHideEndToEnd : public LauncherEndToEnd {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteBytes(install_.items_file(), ItemsXml(35)));
    DeleteRunValue();
  }
  void TearDown() override {
    LauncherEndToEnd::TearDown();
    DeleteRunValue();
  }
  // Settings.ini lines under [Root], then the launcher started with `argument`.
  void Start(const std::string& settings, const std::wstring& argument) {
    ASSERT_TRUE(WriteBytes(install_.settings_file(), "[Root]\r\n" + settings));
    ASSERT_TRUE(launcher_.Start(install_.exe(), argument));
    window_ = launcher_.WaitForWindow();
    ASSERT_NE(window_, nullptr);
  }
  bool Visible() const { return IsWindowVisible(window_) != FALSE; }
  bool BecomesVisible() {
    return PumpUntil([&] { return Visible(); }, 10s);
  }
  bool BecomesHidden() {
    return PumpUntil([&] { return !Visible(); }, 10s);
  }
  void Toggle() { PostMessageW(window_, kMsgToggleLauncher, 0, 0); }
  void Command(WORD id) { PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  std::wstring QuotedExe() const { return L"\"" + install_.exe() + L"\""; }
};

TEST_F(ShowHideEndToEnd, ToggleMessageShowCommandAndEscShowAndHide) {
  Start("FullAppSilenceMode=0\r\n", L"start");
  EXPECT_FALSE(Visible());
  Toggle();
  ASSERT_TRUE(BecomesVisible()) << "41056 shows a hidden launcher";
  PumpFor(1s);
  Toggle();
  ASSERT_TRUE(BecomesHidden()) << "41056 hides a shown launcher";

  SendCopyData(window_, "Show");
  ASSERT_TRUE(BecomesVisible());
  PumpFor(1s);
  SetForegroundWindow(window_);
  PumpFor(300ms);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(BecomesHidden()) << "Esc hides the launcher";
  EXPECT_TRUE(launcher_.running());
}

TEST_F(ShowHideEndToEnd, AnotherProgramTakingTheFocusHidesTheLauncherUnlessCtrlIsHeld) {
  Start("FullAppSilenceMode=0\r\n", L"");
  ASSERT_TRUE(BecomesVisible());
  PumpFor(1s);
  {
    SetKeyDown(VK_CONTROL, true);
    PumpFor(200ms);
    TestWindow other(L"ShowHideTestFocus", {100, 100, 500, 400});
    PumpFor(1s);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_TRUE(Visible()) << "Ctrl held keeps the launcher";
  }
  SetForegroundWindow(window_);
  PumpFor(500ms);
  TestWindow other(L"ShowHideTestFocus", {100, 100, 500, 400});
  EXPECT_TRUE(BecomesHidden()) << "the launcher stayed over the program that took the focus";
}

TEST_F(ShowHideEndToEnd, TheAppearEffectBringsThePageForwardWhileItFadesIn) {
  // A long effect so that a capture falls inside it.
  Start("FullAppSilenceMode=0\r\nOrbitelFadInDur=3\r\n", L"start");
  PumpFor(2s);  // icons loaded
  Toggle();
  ASSERT_TRUE(BecomesVisible());
  PumpFor(1s);
  const PageInk during = MeasurePage(ScreenCapture());
  PumpFor(4s);
  const PageInk after = MeasurePage(ScreenCapture());
  ASSERT_GT(after.width(), 1000) << "the page's icons are not on screen";
  EXPECT_LT(during.width(), after.width() - 40) << "the page is not smaller during the effect";
  EXPECT_GT(during.left, after.left + 20);
  EXPECT_LT(during.ink, after.ink * 0.8) << "the page is not fainter during the effect";
}

// The system's "show animations" preference, set for the test and put back afterwards.
class ClientAreaAnimationScope {
 public:
  explicit ClientAreaAnimationScope(bool on) {
    SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &previous_, 0);
    Set(on ? TRUE : FALSE);
  }
  ~ClientAreaAnimationScope() { Set(previous_); }
  ClientAreaAnimationScope(const ClientAreaAnimationScope&) = delete;
  ClientAreaAnimationScope& operator=(const ClientAreaAnimationScope&) = delete;

 private:
  static void Set(BOOL value) {
    SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                          reinterpret_cast<void*>(static_cast<INT_PTR>(value)), SPIF_UPDATEINIFILE);
  }
  BOOL previous_ = TRUE;
};

// The window's layered alpha, or 255 when it is not layered.
int WindowAlpha(HWND window) {
  if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return 255;
  BYTE alpha = 255;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return 255;
  return alpha;
}

TEST_F(ShowHideEndToEnd, TheSmoothStyleFadesTheWholeWindowInAndOut) {
  Start("FullAppSilenceMode=0\r\nFadeInAnimationStyle=2\r\nOrbitelFadInDur=3\r\nOrbitelFadOutDur=3\r\n",
        L"start");
  Toggle();
  ASSERT_TRUE(BecomesVisible());
  PumpFor(1500ms);
  const int rising = WindowAlpha(window_);
  EXPECT_GT(rising, 10);
  EXPECT_LT(rising, 245);
  ASSERT_TRUE(PumpUntil([&] { return WindowAlpha(window_) == 255; }, 10s));
  EXPECT_EQ(GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "the alpha stays on";
  // Full alpha comes with the effect's last frame; a toggle during the effect is dropped.
  PumpFor(500ms);

  Toggle();
  PumpFor(1500ms);
  EXPECT_TRUE(Visible());
  const int falling = WindowAlpha(window_);
  EXPECT_GT(falling, 10);
  EXPECT_LT(falling, 245);
  EXPECT_TRUE(BecomesHidden());
}

TEST_F(ShowHideEndToEnd, WithoutEffectThePageIsWholeFromTheFirstFrame) {
  struct Case {
    const char* style;
    bool animations;
  };
  // Long effects: had any of them played, the first frame would show a small page and
  // the launcher would stay visible long after the hide request.
  const Case cases[] = {
      {"FadeInAnimationStyle=0\r\n", true},
      {"FadeInAnimationStyle=1\r\n", false},  // animations switched off in Windows
      {"FadeInAnimationStyle=2\r\n", false},
  };
  for (const Case& c : cases) {
    ClientAreaAnimationScope animations(c.animations);
    Start(std::string("FullAppSilenceMode=0\r\nOrbitelFadInDur=3\r\nOrbitelFadOutDur=30\r\n") +
              c.style,
          L"start");
    PumpFor(2s);
    Toggle();
    ASSERT_TRUE(BecomesVisible()) << c.style;
    PageInk first;
    ASSERT_TRUE(PumpUntil(
        [&] {
          first = MeasurePage(ScreenCapture());
          return first.width() > 0;
        },
        5s));
    PumpFor(1500ms);
    const PageInk later = MeasurePage(ScreenCapture());
    EXPECT_NEAR(first.left, later.left, 3) << c.style;
    EXPECT_NEAR(first.right, later.right, 3) << c.style;
    Toggle();
    EXPECT_TRUE(BecomesHidden()) << c.style;
    SendCopyData(window_, "exit");
    ASSERT_TRUE(launcher_.WaitForExit(10s));
    window_ = nullptr;
  }
}

TEST_F(ShowHideEndToEnd, SilentInFrontOfAFullScreenProgramButNotInFrontOfTheDesktop) {
  Start("FadeInAnimationStyle=0\r\n", L"start");
  {
    TestWindow video(L"ShowHideTestVideo", {0, 0, 1920, 1080});
    ASSERT_EQ(GetForegroundWindow(), video.get());
    Toggle();
    PumpFor(1500ms);
    EXPECT_FALSE(Visible()) << "the launcher covered a full-screen program";
  }
  TestWindow desktop(L"Progman", {0, 0, 1920, 1080});
  ASSERT_EQ(GetForegroundWindow(), desktop.get());
  Toggle();
  EXPECT_TRUE(BecomesVisible()) << "the desktop in front must not silence the launcher";
}

TEST_F(ShowHideEndToEnd, DeskModeStaysUnderOtherWindowsAndIgnoresEsc) {
  Start("FullAppSilenceMode=0\r\nFadeInAnimationStyle=0\r\n", L"");
  ASSERT_TRUE(BecomesVisible());
  ASSERT_TRUE(PumpUntil([&] { return RunValue() == QuotedExe() + L" start"; }, 5s))
      << "outside desk mode the autostart line carries start";

  Command(kCmdDeskMode);
  ASSERT_TRUE(PumpUntil([&] { return RunValue() == QuotedExe(); }, 10s))
      << "in desk mode the autostart line has no argument";
  EXPECT_TRUE(Visible());
  EXPECT_NE(ReadBytes(install_.settings_file()).find(Utf16Le("DeskMode=1")), std::string::npos);

  TestWindow other(L"ShowHideTestOther", {100, 100, 500, 400});
  EXPECT_TRUE(Visible()) << "in desk mode losing the focus does not hide the launcher";
  // Clicking the launcher does not lift it over the other window.
  ClickAt(1500, 900);
  PumpFor(500ms);
  const POINT inside{300, 250};
  EXPECT_EQ(WindowFromPoint(inside), other.get());
  const POINT outside{1500, 900};
  EXPECT_EQ(GetAncestor(WindowFromPoint(outside), GA_ROOT), window_);

  PressKey(VK_ESCAPE);
  PumpFor(1s);
  EXPECT_TRUE(Visible()) << "Esc hid the launcher in desk mode";
}

TEST_F(ShowHideEndToEnd, WindowModeIsAHalfSizeWindowThatClosingLeaves) {
  Start("FullAppSilenceMode=0\r\nFadeInAnimationStyle=0\r\n", L"");
  ASSERT_TRUE(BecomesVisible());
  PumpFor(2s);
  // The first row of icons, on the whole screen.
  const PageInk full = MeasureFirstRow(ScreenCapture());
  ASSERT_GT(full.width(), 1000);
  Command(kCmdWindowMode);
  ASSERT_TRUE(PumpUntil(
      [&] { return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_CAPTION) == WS_CAPTION && Visible(); },
      10s));
  PumpFor(300ms);
  RECT outer{}, client{};
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  EXPECT_EQ(outer.left, 480);
  EXPECT_EQ(outer.top, 270);
  EXPECT_EQ(client.right, 960);
  EXPECT_EQ(client.bottom, 540);
  // The same row at half scale inside the client area.
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  const PageInk half = MeasureArea(ScreenCapture(), {origin.x, origin.y + 50, origin.x + 960, origin.y + 100},
                                   {origin.x + 5, origin.y + 5});
  EXPECT_NEAR(half.left - origin.x, full.left / 2.0, 3);
  EXPECT_NEAR(half.width(), full.width() / 2.0, 4);

  // In window mode the toggle only brings the window forward.
  Toggle();
  PumpFor(500ms);
  EXPECT_TRUE(Visible());

  PostMessageW(window_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil(
      [&] { return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_CAPTION) == 0 && Visible(); }, 10s));
  PumpFor(300ms);
  EXPECT_TRUE(launcher_.running()) << "closing the small window ended the program";
  GetWindowRect(window_, &outer);
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(outer.right, 1920);
  EXPECT_EQ(outer.bottom, 1080);
  const PageInk again = MeasureFirstRow(ScreenCapture());
  EXPECT_NEAR(again.left, full.left, 2);
  EXPECT_NEAR(again.right, full.right, 2);
}

TEST_F(ShowHideEndToEnd, RealTimeModeShowsTheFrameRate) {
  ASSERT_TRUE(WriteBytes(install_.items_file(), ItemsXml(0)));
  Start("FullAppSilenceMode=0\r\nFadeInAnimationStyle=0\r\n", L"");
  ASSERT_TRUE(BecomesVisible());
  PumpFor(1s);
  // The frame-rate text at the left end of the indicator strip, white on the backdrop.
  const auto text_pixels = [] {
    const ScreenCapture shot;
    const std::uint32_t backdrop = shot.At(400, 1065);
    int count = 0;
    for (int y = 1052; y < 1080; ++y) {
      for (int x = 0; x < 220; ++x) count += MaxChannelDiff(shot.At(x, y), backdrop) > 60;
    }
    return count;
  };
  EXPECT_EQ(text_pixels(), 0);
  Command(kCmdRealTimeMode);
  EXPECT_TRUE(PumpUntil([&] { return text_pixels() > 20; }, 5s)) << "no frame rate shown";
  Command(kCmdRealTimeMode);
  EXPECT_TRUE(PumpUntil([&] { return text_pixels() == 0; }, 5s)) << "the frame rate stays";
}

TEST_F(ShowHideEndToEnd, AutostartValueFollowsTheSettingAtStart) {
  struct Case {
    const char* settings;
    std::optional<std::wstring> stored;  // before the start
    std::optional<std::wstring> expected;
  };
  std::wstring upper = QuotedExe() + L" START";
  std::transform(upper.begin(), upper.end(), upper.begin(), towupper);
  const Case cases[] = {
      {"", std::nullopt, QuotedExe() + L" start"},
      {"isDeskMode=1\r\n", QuotedExe() + L" start", QuotedExe()},
      // The same line in other letters and with blanks around is left as it is.
      {"", L"  " + upper + L" ", L"  " + upper + L" "},
      {"AutoStart=0\r\n", QuotedExe() + L" start", std::nullopt},
  };
  for (const Case& c : cases) {
    DeleteRunValue();
    if (c.stored) SetRunValue(*c.stored);
    Start(std::string("FullAppSilenceMode=0\r\n") + c.settings, L"start");
    PumpFor(1s);
    EXPECT_EQ(RunValue(), c.expected) << c.settings;
    SendCopyData(window_, "exit");
    ASSERT_TRUE(launcher_.WaitForExit(10s));
    window_ = nullptr;
  }
}

TEST_F(ShowHideEndToEnd, TheBackgroundIsABlurredCopyOfTheUsersPicture) {
  ASSERT_TRUE(WriteBytes(install_.items_file(), ItemsXml(0)));
  const std::wstring picture = install_.folder() + L"backdrop.bmp";
  // Left half red, right half blue, with a sharp edge between them.
  ASSERT_TRUE(WriteBytes(picture, Bmp(400, 225, [](int x, int) {
                           return x < 200 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
                         })));
  Start("FullAppSilenceMode=0\r\nFadeInAnimationStyle=0\r\nCustomBackgroundPicture=1\r\n"
        "BackgroundPicture=" + Narrow(picture) + "\r\n",
        L"");
  ASSERT_TRUE(BecomesVisible());
  PumpFor(1500ms);
  const ScreenCapture shot;
  const int y = 540;
  // 10 % darker than the picture at the far ends.
  const Rgb left = ToRgb(shot.At(20, y));
  const Rgb right = ToRgb(shot.At(1900, y));
  EXPECT_NEAR(left.r, 230, 12);
  EXPECT_LT(left.b, 20);
  EXPECT_NEAR(right.b, 230, 12);
  EXPECT_LT(right.r, 20);
  // The edge is gone: a gradual change across the middle, mixed colour at the centre.
  const Rgb centre = ToRgb(shot.At(960, y));
  EXPECT_GT(centre.r, 60);
  EXPECT_GT(centre.b, 60);
  int steepest = 0;
  for (int x = 0; x + 1 < shot.width(); ++x) {
    steepest = std::max(steepest, MaxChannelDiff(shot.At(x, y), shot.At(x + 1, y)));
  }
  EXPECT_LT(steepest, 12) << "the background has a sharp edge";
}

TEST_F(ShowHideEndToEnd, AWallpaperReplacedInPlaceIsPickedUpWithinTwoTicks) {
  ASSERT_TRUE(WriteBytes(install_.items_file(), ItemsXml(0)));
  TempDir dir;
  const std::wstring file = dir / L"wallpaper.bmp";
  ASSERT_TRUE(WriteBytes(file, Bmp(160, 90, [](int, int) { return Rgb{0, 200, 0}; })));
  WallpaperScope scope;
  ASSERT_TRUE(WallpaperScope::Set(file));
  Start("FullAppSilenceMode=0\r\nFadeInAnimationStyle=0\r\n", L"");
  ASSERT_TRUE(BecomesVisible());
  PumpFor(1s);
  const Rgb before = ToRgb(ScreenCapture().At(960, 540));
  ASSERT_NEAR(before.g, 180, 12) << "the background is not the wallpaper";

  // The same file, another picture of another size.
  ASSERT_TRUE(WriteBytes(file, Bmp(320, 180, [](int, int) { return Rgb{200, 0, 200}; })));
  // Two ticks of 1.5 s, and time for the new picture to be drawn.
  PumpFor(3500ms);
  const Rgb after = ToRgb(ScreenCapture().At(960, 540));
  EXPECT_NEAR(after.r, 180, 12);
  EXPECT_NEAR(after.b, 180, 12);
  EXPECT_LT(after.g, 20);
}

}  // namespace
}  // namespace nimbril::testing
