// Pointer interaction as a user meets it: a long press makes the icons jiggle with
// close boxes, a close box asks before it deletes, F3 and the menu command toggle
// edit mode, a click gives off the growing copy of its icon and hides the launcher,
// a click on the empty background leaves edit mode, and captions can show on hover
// only.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "launcher_e2e_fixture_win.h"
#include "support/icon_fixtures_win.h"
#include "support/screen_capture_win.h"
#include "support/send_input_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// The first slot's icon at 1920 x 1080 with the default grid; its close box is
// centred on the icon's top-left corner.
constexpr int kIconLeft = 100;
constexpr int kIconTop = 110;
constexpr int kIconSize = 60;
constexpr int kIconCentreX = kIconLeft + kIconSize / 2;
constexpr int kIconCentreY = kIconTop + kIconSize / 2;
constexpr int kColumnStep = 277;
constexpr WORD kCmdEditMode = 0x7107;
constexpr WORD kCmdAutoArrangeIconsByUsage = 0x7120;

bool Red(std::uint32_t c) {
  const Rgb rgb = ToRgb(c);
  return rgb.r > 150 && rgb.g < 90 && rgb.b < 90;
}

class InteractionEndToEnd : public LauncherEndToEnd {
 protected:
  // Three items, the first with a red picture of its own in the icon cache and a
  // path that starts nothing.
  void Start(const std::string& settings = "") {
    const std::wstring icons = install_.data_root() + L"Shortcuts\\Icons\\";
    CreateDirectoryW(icons.c_str(), nullptr);
    ASSERT_TRUE(WriteBytes(icons + L"red.png", SolidPng(64, 0xFFE01010u)));
    ASSERT_TRUE(WriteBytes(install_.items_file(),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>"
                           "<item text=\"App 0\" path=\"C:\\nimbril-e2e\\App0.exe\" icon=\"red.png\" page=\"0\" index=\"0\"/>"
                           "<item text=\"App 1\" path=\"C:\\windows\\regedit.exe\" page=\"0\" index=\"1\"/>"
                           "<item text=\"App 2\" path=\"C:\\windows\\notepad.exe\" page=\"0\" index=\"2\"/>"
                           "</shortcuts>"));
    // The pointer waits away from the icons, so the launcher appears with none hovered.
    MoveMouse(960, 900);
    PumpFor(100ms);
    if (!settings.empty()) {
      ASSERT_TRUE(WriteBytes(install_.settings_file(), "[Root]\r\n" + settings));
    }
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    PumpUntil([&] { return GetForegroundWindow() == window_; }, 5s);
    PumpFor(1500ms);
  }

  // Presses the icon and holds it until edit mode shows (Wine can drop a press while
  // it activates a window: at most three tries), then lets go.
  bool LongPress(int x, int y) {
    bool shows = false;
    for (int attempt = 0; attempt < 3 && !shows; ++attempt) {
      PressLeft(x, y);
      PumpFor(1600ms);
      shows = PumpUntil([] { return CloseBoxShowsNow(); }, 2s);
      ReleaseLeft(x, y);
      PumpFor(300ms);
    }
    return shows;
  }

  // Clicks the empty background until the condition holds, at most three times.
  static bool ClickBackgroundUntil(const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Click(960, 900);
      if (PumpUntil(condition, 2s)) return true;
    }
    return false;
  }

  // Something other than the background in the close box's corner outside the icon.
  static bool CloseBoxShows(const ScreenCapture& shot) {
    return !shot.OnlyFill(kIconLeft - 10, kIconTop - 10, kIconLeft - 2, kIconTop - 2);
  }
  static bool CloseBoxShowsNow() { return CloseBoxShows(ScreenCapture()); }

  // The confirmation box of the launcher, once it is up.
  HWND WaitForQuestion(std::chrono::milliseconds timeout) {
    HWND box = nullptr;
    PumpUntil([&] { return (box = FindWindowOfProcess(L"#32770", launcher_.id())) && IsWindowVisible(box); },
              timeout);
    return box;
  }
  static std::wstring QuestionText(HWND box) {
    std::wstring found;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
          wchar_t cls[32]{};
          GetClassNameW(child, cls, 32);
          if (lstrcmpiW(cls, L"Static") != 0) return TRUE;
          wchar_t text[256]{};
          GetWindowTextW(child, text, 256);
          if (text[0]) *reinterpret_cast<std::wstring*>(data) = text;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  // A key to the box; the command itself when Wine let the key go elsewhere.
  void Answer(HWND box, WORD key, WPARAM command) {
    SetForegroundWindow(box);
    PumpFor(200ms);
    PressKey(key);
    if (!PumpUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 2s)) {
      PostMessageW(box, WM_COMMAND, command, 0);
      ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5s));
    }
  }
  // Wine can drop a click while it activates a window: click again (at most three
  // times) until the question shows.
  HWND ClickCloseBoxOfFirstIcon() {
    HWND box = nullptr;
    for (int attempt = 0; attempt < 3 && !box; ++attempt) {
      Click(kIconLeft, kIconTop);
      box = WaitForQuestion(2s);
    }
    return box;
  }
};

TEST_F(InteractionEndToEnd, LongPressJigglesWithCloseBoxesAndACloseBoxAsksBeforeDeleting) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_FALSE(CloseBoxShowsNow());
  ASSERT_TRUE(LongPress(kIconCentreX, kIconCentreY)) << "no close box after a long press";

  // The second icon turns: two captures a moment apart differ around it.
  const int left = kIconLeft + kColumnStep;
  bool turned = false;
  const ScreenCapture first;
  for (int i = 0; i < 20 && !turned; ++i) {
    PumpFor(40ms);
    const ScreenCapture later;
    for (int y = kIconTop - 5; y < kIconTop + kIconSize + 5 && !turned; ++y) {
      for (int x = left - 5; x < left + kIconSize + 5 && !turned; ++x) {
        turned = MaxChannelDiff(first.At(x, y), later.At(x, y)) > 60;
      }
    }
  }
  EXPECT_TRUE(turned) << "the icons stand still in edit mode";
  ScreenCapture().SaveBmp(ThisProgramFolder() + L"interaction_e2e_edit_mode.bmp");

  const std::string before = ReadBytes(install_.items_file());
  HWND box = ClickCloseBoxOfFirstIcon();
  ASSERT_NE(box, nullptr) << "no confirmation after a click on the close box";
  EXPECT_EQ(QuestionText(box), L"Delete Shortcut \"App 0\"?");
  ASSERT_NO_FATAL_FAILURE(Answer(box, VK_ESCAPE, IDCANCEL));
  PumpFor(500ms);
  EXPECT_EQ(ReadBytes(install_.items_file()), before);

  box = ClickCloseBoxOfFirstIcon();
  ASSERT_NE(box, nullptr);
  ASSERT_NO_FATAL_FAILURE(Answer(box, VK_RETURN, IDOK));
  // Taken out and saved, then the page closes up and is saved again.
  auto app1_index = [&](const std::string& xml) {
    const auto at = xml.find("App 1");
    if (at == std::string::npos) return -1;
    const std::string element = xml.substr(xml.rfind('<', at), xml.find('>', at) - xml.rfind('<', at));
    const auto index = element.find("index=\"");
    return index == std::string::npos ? 0 : std::atoi(element.c_str() + index + 7);
  };
  ASSERT_TRUE(PumpUntil([&] { return ReadBytes(install_.items_file()).find("App 0") == std::string::npos; }, 5s));
  EXPECT_TRUE(PumpUntil([&] { return app1_index(ReadBytes(install_.items_file())) == 0; }, 5s))
      << "App 1 did not take the first slot";
  const std::string after = ReadBytes(install_.items_file());
  EXPECT_NE(after.find("App 2"), std::string::npos);
  // The cached picture is kept with the backups.
  EXPECT_EQ(GetFileAttributesW((Icons() + L"red.png").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW((install_.data_root() + L"Backup\\Icons\\red.png").c_str()),
            INVALID_FILE_ATTRIBUTES);
  PumpFor(500ms);
  const ScreenCapture gone;
  // The red square filled most of the slot; the next icon in its place may have a
  // little red of its own.
  int red = 0;
  for (int y = kIconTop; y < kIconTop + kIconSize; ++y) {
    for (int x = kIconLeft; x < kIconLeft + kIconSize; ++x) red += Red(gone.At(x, y)) ? 1 : 0;
  }
  EXPECT_LT(red, kIconSize * kIconSize / 4) << "the deleted icon is still drawn";
}

TEST_F(InteractionEndToEnd, F3AndTheMenuCommandToggleEditModeAndABackgroundClickLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // A neighbouring menu command leaves edit mode alone.
  SendMessageW(window_, WM_COMMAND, MAKEWPARAM(kCmdAutoArrangeIconsByUsage, 0), 0);
  PumpFor(500ms);
  EXPECT_FALSE(CloseBoxShowsNow()) << "switching the usage order entered edit mode";
  PressKey(VK_F3);
  EXPECT_TRUE(PumpUntil([] { return CloseBoxShowsNow(); }, 3s)) << "F3 did not enter edit mode";
  PressKey(VK_F3);
  EXPECT_TRUE(PumpUntil([] { return !CloseBoxShowsNow(); }, 3s)) << "F3 did not leave edit mode";

  SendMessageW(window_, WM_COMMAND, MAKEWPARAM(kCmdEditMode, 0), 0);
  EXPECT_TRUE(PumpUntil([] { return CloseBoxShowsNow(); }, 3s)) << "the command did not enter edit mode";
  // A click on the empty background leaves edit mode and keeps the launcher shown.
  const bool left = ClickBackgroundUntil([] { return !CloseBoxShowsNow(); });
  if (!left) ScreenCapture().SaveBmp(ThisProgramFolder() + L"interaction_e2e_background_click.bmp");
  EXPECT_TRUE(left);
  EXPECT_TRUE(IsWindowVisible(window_));
  // The next one hides it.
  EXPECT_TRUE(ClickBackgroundUntil([&] { return !IsWindowVisible(window_); }));
}

TEST_F(InteractionEndToEnd, AClickGivesOffAGrowingCopyOfTheIconAndHides) {
  // A slow effect, so that captures under Wine catch it on its way.
  ASSERT_NO_FATAL_FAILURE(Start("ClickScaleAniDur=2\r\n"));
  // Red beyond the icon's own square: the copy grows from the icon outwards. Wine
  // can drop a click while it activates a window: click again while the launcher
  // still shows, at most three times.
  bool grew = false;
  MoveMouse(kIconCentreX, kIconCentreY);
  PumpFor(300ms);
  for (int attempt = 0; attempt < 3 && !grew && IsWindowVisible(window_); ++attempt) {
    SetForegroundWindow(window_);
    Click(kIconCentreX, kIconCentreY);
    for (int i = 0; i < 40 && !grew; ++i) {
      PumpFor(15ms);
      const ScreenCapture shot;
      for (int y = kIconTop; y < kIconTop + kIconSize && !grew; ++y) {
        for (int x = kIconLeft - 40; x < kIconLeft - 4 && !grew; ++x) grew = Red(shot.At(x, y));
      }
    }
  }
  EXPECT_TRUE(grew) << "no growing copy after the click";
  // The click started the item: the launcher hides once the effect has played.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(window_); }, 5s)) << "the click did not start the item";
}

TEST_F(InteractionEndToEnd, CaptionsShowOnHoverOnlyWhenAskedTo) {
  ASSERT_NO_FATAL_FAILURE(Start("ShowShortcutCaption=0\r\nShowShortcutCaptionWhenMouseEnter=1\r\n"));
  const int caption_top = kIconTop + kIconSize + 3;
  // The caption is white; the icon's shadow below it is dark.
  auto caption_shows = [&] {
    return ScreenCapture()
        .BrightCentreX(kIconLeft - 15, caption_top, kIconLeft + kIconSize + 15, caption_top + 20)
        .has_value();
  };
  MoveMouse(960, 900);
  PumpFor(300ms);
  EXPECT_TRUE(PumpUntil([&] { return !caption_shows(); }, 3s)) << "a caption shows without hover";
  // Wine can drop a move while it activates a window: move again, at most three times.
  bool shows = false;
  for (int attempt = 0; attempt < 3 && !shows; ++attempt) {
    MoveMouse(kIconCentreX + attempt, kIconCentreY);
    shows = PumpUntil(caption_shows, 2s);
  }
  EXPECT_TRUE(shows) << "no caption on hover";
  bool gone = false;
  for (int attempt = 0; attempt < 3 && !gone; ++attempt) {
    MoveMouse(960 + attempt, 900);
    gone = PumpUntil([&] { return !caption_shows(); }, 2s);
  }
  EXPECT_TRUE(gone) << "the caption stayed";
}

}  // namespace
}  // namespace nimbril::testing
