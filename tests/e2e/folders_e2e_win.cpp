// Folders as a user meets them: a click on a folder opens its panel under the
// folder's row with the children in it, a child starts from there, the folder's name
// is typed into the panel and saved, and a press on the background closes the panel.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "launcher_e2e_fixture_win.h"
#include "support/icon_fixtures_win.h"
#include "support/screen_capture_win.h"
#include "support/send_input_win.h"
#include "support/start_recorder_win.h"
#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// The folder in slot 0 of page 0 at 1920 x 1080 with the default grid.
constexpr int kFolderX = 130;
constexpr int kFolderY = 140;
// Where the children's row lies when the folder's panel is open: below the first row.
constexpr int kRowsTop = 190;
constexpr int kRowsBottom = 420;

bool Red(std::uint32_t c) {
  const Rgb rgb = ToRgb(c);
  return rgb.r > 150 && rgb.g < 90 && rgb.b < 90;
}

class FoldersEndToEnd : public LauncherEndToEnd {
 protected:
  // A folder holding a red-iconed child (the recorder when given) and a second child,
  // and a shortcut beside the folder.
  void Start(const std::wstring& first_child_path) {
    CreateDirectoryW(Icons().c_str(), nullptr);
    ASSERT_TRUE(WriteBytes(Icons() + L"red.png", SolidPng(64, 0xFFE01010u)));
    ASSERT_TRUE(WriteBytes(
        install_.items_file(),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>"
        "<item text=\"Tools\" isFolder=\"true\" page=\"0\" index=\"0\">"
        "<item text=\"Red\" path=\"" + Narrow(first_child_path) + "\" icon=\"red.png\" index=\"0\"/>"
        "<item text=\"Pad\" path=\"C:\\windows\\notepad.exe\" index=\"1\"/>"
        "</item>"
        "<item text=\"Beside\" path=\"C:\\windows\\regedit.exe\" page=\"0\" index=\"1\"/>"
        "</shortcuts>"));
    MoveMouse(960, 900);
    PumpFor(100ms);
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    PumpUntil([&] { return GetForegroundWindow() == window_; }, 5s);
    PumpFor(1500ms);
  }

  // The red child's icon centre in the open panel's rows, or nullopt.
  static std::optional<POINT> RedChild() {
    const ScreenCapture shot;
    long sx = 0, sy = 0, n = 0;
    for (int y = kRowsTop; y < kRowsBottom; ++y) {
      for (int x = 60; x < 220; ++x) {
        if (Red(shot.At(x, y))) {
          sx += x;
          sy += y;
          ++n;
        }
      }
    }
    if (n < 200) return std::nullopt;
    return POINT{static_cast<LONG>(sx / n), static_cast<LONG>(sy / n)};
  }

  // Clicks the folder until its panel shows (Wine drops a click now and then).
  bool OpenFolder() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      ClickAt(kFolderX, kFolderY);
      if (PumpUntil([] { return RedChild().has_value(); }, 3s)) return true;
    }
    return false;
  }

  // White pixels over the children: the caption's letters, or many more once the
  // light edit box stands in its place.
  static long WhiteAbove(int rows_top) {
    const ScreenCapture shot;
    long n = 0;
    for (int y = kRowsTop - 40; y < rows_top; ++y) {
      for (int x = 70; x < 260; ++x) {
        const Rgb c = ToRgb(shot.At(x, y));
        if (c.r > 235 && c.g > 235 && c.b > 235) ++n;
      }
    }
    return n;
  }
  // The centre of the caption's letters.
  static std::optional<POINT> CaptionText(int rows_top) {
    const ScreenCapture shot;
    long sx = 0, sy = 0, n = 0;
    for (int y = kRowsTop - 40; y < rows_top; ++y) {
      for (int x = 70; x < 260; ++x) {
        const Rgb c = ToRgb(shot.At(x, y));
        if (c.r > 235 && c.g > 235 && c.b > 235) {
          sx += x;
          sy += y;
          ++n;
        }
      }
    }
    if (n < 20) return std::nullopt;
    return POINT{static_cast<LONG>(sx / n), static_cast<LONG>(sy / n)};
  }

  // For a person to look at, beside the portable copy.
  void Shoot(const wchar_t* name) { (void)ScreenCapture().SavePng(install_.folder() + name); }
};

TEST_F(FoldersEndToEnd, AClickOpensThePanelAndAChildStartsFromIt) {
  Recorder recorder(install_.folder() + L"child\\");
  ASSERT_TRUE(recorder.ok());
  ASSERT_NO_FATAL_FAILURE(Start(recorder.path()));
  EXPECT_FALSE(RedChild()) << "the children show before the folder opens";
  ASSERT_TRUE(OpenFolder()) << "the folder's panel did not open";
  PumpFor(500ms);
  Shoot(L"folder_open.png");
  const std::optional<POINT> child = RedChild();
  ASSERT_TRUE(child);
  // A click on the child starts it like any shortcut.
  std::optional<StartRecord> record;
  for (int attempt = 0; attempt < 3 && !record; ++attempt) {
    ClickAt(child->x, child->y);
    record = recorder.WaitForRecord(5000);
  }
  EXPECT_TRUE(record) << "the child did not start";
}

TEST_F(FoldersEndToEnd, TheNameTypedInThePanelIsSavedAndABackgroundPressCloses) {
  ASSERT_NO_FATAL_FAILURE(Start(L"C:\\nimbril-e2e\\Nothing.exe"));
  ASSERT_TRUE(OpenFolder());
  PumpFor(500ms);
  const std::optional<POINT> child = RedChild();
  ASSERT_TRUE(child);
  const std::optional<POINT> caption = CaptionText(child->y - 30);
  ASSERT_TRUE(caption) << "no caption over the children";
  const long letters = WhiteAbove(child->y - 30);
  // A press on the caption turns it into a box holding the name, all selected.
  bool editing = false;
  for (int attempt = 0; attempt < 3 && !editing; ++attempt) {
    ClickAt(caption->x, caption->y);
    editing = PumpUntil([&] { return WhiteAbove(child->y - 30) > 4 * letters; }, 2s);
  }
  ASSERT_TRUE(editing) << "the caption did not turn into an edit box";
  for (WORD key : {'G', 'A', 'M', 'E', 'S'}) {
    PressKey(key);
    PumpFor(50ms);
  }
  PressKey(VK_RETURN);
  PumpFor(300ms);
  Shoot(L"folder_named.png");
  // The background closes the panel, and the close saves the name.
  const auto saved = [&] { return ReadBytes(install_.items_file()).find("text=\"games\"") != std::string::npos; };
  bool closed = false;
  for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
    ClickAt(1500, 950);
    closed = PumpUntil([&] { return !RedChild().has_value() && saved(); }, 3s);
  }
  Shoot(L"folder_closed.png");
  EXPECT_TRUE(closed) << ReadBytes(install_.items_file());
  EXPECT_TRUE(IsWindowVisible(window_)) << "the background press while a folder is open hid the launcher";
}

}  // namespace
}  // namespace nimbril::testing
