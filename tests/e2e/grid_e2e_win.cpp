// The page grid as a user sees it: a known items file on a 1920 x 1080 desktop,
// icons at their pixel positions, pages sliding by wheel and dot, and the margin
// keys persisting their value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher_e2e_fixture_win.h"
#include "support/screen_capture_win.h"
#include "support/send_input_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kFill = 0x303030;  // the scene's fill where nothing is drawn
constexpr int kIconSize = 60;
constexpr int kFirstIconLeft = 100;
constexpr int kIconTop = 110;
constexpr int kColumnStep = 277;

std::string ItemsXml(int count) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>";
  for (int i = 0; i < count; ++i) {
    xml += "<item text=\"App " + std::to_string(i) + "\" path=\"C:\\windows\\notepad.exe\" page=\"" +
           std::to_string(i / 35) + "\" index=\"" + std::to_string(i % 35) + "\"/>";
  }
  return xml + "</shortcuts>";
}

class GridEndToEnd : public LauncherEndToEnd {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteBytes(install_.items_file(), ItemsXml(40)));
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
    PumpFor(1500ms);  // the appear effect and first frames
  }
  // Page 0 shows all seven columns; page 1 holds only five items.
  static bool ShowsFirstPage(const ScreenCapture& shot) {
    return shot.BrightCentreX(1750, kIconTop - 5, 1840, kIconTop + kIconSize + 5).has_value();
  }
};

TEST_F(GridEndToEnd, IconsSitAtTheirSlotsAndPagesSlideByWheelAndDot) {
  ScreenCapture shot;
  ASSERT_EQ(shot.width(), 1920);
  shot.SaveBmp(ThisProgramFolder() + L"grid_e2e_launcher.bmp");
  for (int col = 0; col < 7; ++col) {
    const int left = kFirstIconLeft + col * kColumnStep;
    const auto centre = shot.BrightCentreX(left - 5, kIconTop - 5, left + kIconSize + 5,
                                           kIconTop + kIconSize + 5);
    ASSERT_TRUE(centre.has_value()) << "no icon in column " << col;
    EXPECT_NEAR(*centre, left + kIconSize / 2.0, 3.0) << "column " << col;
  }
  // Nothing between the first two icons, nor right of the last margin.
  EXPECT_TRUE(shot.OnlyFill(kFirstIconLeft + 75, kIconTop, kFirstIconLeft + 260, kIconTop + 50));
  EXPECT_TRUE(shot.OnlyFill(1835, 0, 1920, 700));

  MoveMouse(960, 700);
  PumpFor(200ms);
  Wheel(-WHEEL_DELTA);
  PumpFor(1500ms);
  const ScreenCapture second_page;
  EXPECT_FALSE(ShowsFirstPage(second_page)) << "the wheel did not slide to page 2";
  EXPECT_TRUE(second_page.BrightCentreX(95, kIconTop - 5, 165, kIconTop + kIconSize + 5).has_value());

  // The first dot of the indicator strip at the bottom.
  int dot_x = -1;
  for (int x = 0; x < 1920 && dot_x < 0; ++x) {
    for (int y = 1050; y < 1080; ++y) {
      if (ScreenCapture::Bright(second_page.At(x, y)) || second_page.At(x, y) != second_page.Fill()) {
        dot_x = x + 4;
        break;
      }
    }
  }
  ASSERT_GE(dot_x, 0) << "no page dots";
  // Wine on a virtual X server now and then drops a click; a second click on the
  // dot of the page already shown does nothing, so one more try tells a dropped
  // click from a dot that does not work.
  bool back_on_first = false;
  for (int attempt = 0; attempt < 3 && !back_on_first; ++attempt) {
    Click(dot_x, 1065);
    back_on_first = PumpUntil([] { return ShowsFirstPage(ScreenCapture()); }, 1500ms);
  }
  EXPECT_TRUE(back_on_first) << "the first dot did not slide back to page 1";
}

TEST_F(GridEndToEnd, CtrlRightWidensTheMarginsAndPersistsThem) {
  SendKeys({VK_CONTROL, VK_RIGHT});
  ASSERT_TRUE(PumpUntil(
      [&] {
        return ReadBytes(install_.settings_file()).find(Utf16Le("pageMargins.Left=102")) !=
               std::string::npos;
      },
      10s));
  PumpFor(500ms);
  const ScreenCapture shot;
  const auto centre = shot.BrightCentreX(kFirstIconLeft - 5, kIconTop - 5,
                                         kFirstIconLeft + kIconSize + 10, kIconTop + kIconSize + 5);
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(*centre, 102 + kIconSize / 2.0, 3.0);
}

TEST_F(GridEndToEnd, KeysTypedIntoTheSearchBoxStayThereAndEscClearsTheSearchFirst) {
  const int frame_left = (1920 - 268) / 2;
  const int frame_mid_y = 20 + 25;
  const auto text_shows = [&] {
    return ScreenCapture().BrightCentreX(frame_left + 32, frame_mid_y - 9, frame_left + 250, frame_mid_y + 9)
        .has_value();
  };
  ASSERT_FALSE(text_shows()) << "the empty search box already looks typed in";
  // Wine can drop a click while it activates a window: click again until the text shows.
  for (int attempt = 0; attempt < 3 && !text_shows(); ++attempt) {
    Click(frame_left + 134, frame_mid_y);
    PumpFor(300ms);
    for (WORD key : {'N', 'O', 'T', 'E'}) SendKeys({key});
    PumpFor(500ms);
  }
  ASSERT_TRUE(text_shows()) << "the typed text does not show in the search box";

  // The arrows move the caret; the page, the margins and the icon size stay. Esc
  // empties the box and keeps the launcher; once the box shows empty, every key
  // before it has been handled.
  SendKeys({VK_LEFT});
  SendKeys({VK_RIGHT});
  SendKeys({VK_CONTROL, VK_LEFT});
  SendKeys({VK_CONTROL, VK_RIGHT});
  SendKeys({VK_CONTROL, VK_SHIFT, VK_UP});
  SendKeys({VK_ESCAPE});
  EXPECT_TRUE(PumpUntil([&] { return !text_shows(); }, 10s)) << "Esc left the search text";
  PumpFor(1000ms);  // a slide, had one started, would be under way
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_TRUE(ShowsFirstPage(ScreenCapture())) << "the page slid while the search box had the keys";
  const std::string settings = ReadBytes(install_.settings_file());
  EXPECT_EQ(settings.find(Utf16Le("pageMargins")), std::string::npos);
  EXPECT_EQ(settings.find(Utf16Le("Iconsize")), std::string::npos);

  // The next Esc hides it.
  SendKeys({VK_ESCAPE});
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) == FALSE; }, 5s));
}

// A launcher as a user would fill it: programs of the system, a document and a
// folder of three, with a second page.
std::string RealisticItemsXml(const std::string& document_path) {
  struct Entry {
    const char* text;
    const char* path;
  };
  const Entry first_page[] = {
      {"Notepad", "C:\\windows\\notepad.exe"},
      {"Registry Editor", "C:\\windows\\regedit.exe"},
      {"Wine Configuration", "C:\\windows\\system32\\winecfg.exe"},
      {"WordPad", "C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe"},
      {"Command Prompt", "C:\\windows\\system32\\cmd.exe"},
      {"Task Manager", "C:\\windows\\system32\\taskmgr.exe"},
      {"Internet Explorer", "C:\\Program Files\\Internet Explorer\\iexplore.exe"},
      {"Control Panel", "C:\\windows\\system32\\control.exe"},
  };
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>";
  int index = 0;
  for (const Entry& e : first_page) {
    xml += "<item text=\"" + std::string(e.text) + "\" path=\"" + e.path + "\" page=\"0\" index=\"" +
           std::to_string(index++) + "\"/>";
  }
  xml += "<item text=\"Games\" isFolder=\"true\" folderGUID=\"{6B1D2A40-93C4-4E0B-A7F1-2C5D8E9F0A31}\" "
         "page=\"0\" index=\"" + std::to_string(index++) + "\">"
         "<item text=\"Minesweeper\" path=\"C:\\windows\\system32\\winemine.exe\" index=\"0\"/>"
         "<item text=\"Clock\" path=\"C:\\windows\\system32\\clock.exe\" index=\"1\"/>"
         "<item text=\"File Manager\" path=\"C:\\windows\\system32\\winefile.exe\" index=\"2\"/>"
         "</item>";
  xml += "<item text=\"Read Me\" path=\"" + document_path + "\" page=\"0\" index=\"" +
         std::to_string(index++) + "\"/>";
  xml += "<item text=\"Help\" path=\"C:\\windows\\hh.exe\" page=\"0\" index=\"" +
         std::to_string(index++) + "\"/>";
  xml += "<item text=\"DirectX Diagnostics\" path=\"C:\\windows\\system32\\dxdiag.exe\" page=\"0\" "
         "index=\"" + std::to_string(index++) + "\"/>";
  xml += "<item text=\"Uninstaller\" path=\"C:\\windows\\system32\\uninstaller.exe\" page=\"1\" "
         "index=\"0\"/>";
  return xml + "</shortcuts>";
}

class GridScreenshot : public LauncherEndToEnd {
 protected:
  void SetUp() override {
    const std::wstring document = install_.folder() + L"Read Me.txt";
    ASSERT_TRUE(WriteBytes(document, "Nimbril keeps the programs you use one keystroke away.\r\n"));
    ASSERT_TRUE(WriteBytes(install_.items_file(), RealisticItemsXml(Narrow(document))));
    // A landscape of the machine's stand-in user behind the icons, as their own
    // background picture, so the screenshot shows the blur over real colours (half
  // size is plenty for a blurred backdrop and quick to read).
    const std::wstring picture = install_.folder() + L"Evening Lake.bmp";
    LauncherProcess painter;
    ASSERT_TRUE(painter.Start(ThisProgramFolder() + L"make_wallpaper.exe", L"\"" + picture + L"\" 960 540"));
    DWORD painted = 1;
    ASSERT_TRUE(painter.WaitForExit(60s, &painted));
    ASSERT_EQ(painted, 0u);
    ASSERT_TRUE(WriteBytes(install_.settings_file(),
                           "[Root]\r\nCustomBackgroundPicture=1\r\nBackgroundPicture=" + Narrow(picture) + "\r\n"));
    ASSERT_NO_FATAL_FAILURE(StartShown());
    SetForegroundWindow(window_);
  }
};

TEST_F(GridScreenshot, LauncherWithRealProgramsIsSavedForALook) {
  // The icons come from the background worker; the last one cached means the
  // page has its pictures (a slow prefix still gets its screenshot).
  PumpUntil([&] { return GetFileAttributesW((Icons() + L"dxdiag.exe.png").c_str()) != INVALID_FILE_ATTRIBUTES; },
            60s);
  PumpFor(1500ms);
  const ScreenCapture shot;
  ASSERT_EQ(shot.width(), 1920);
  const std::wstring folder = ThisProgramFolder() + L"..\\screenshots\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  EXPECT_TRUE(shot.SavePng(folder + L"launcher.png"));

  // The search box: a translucent frame 268 wide centred 20 px below the top,
  // lighter than the backdrop beside it, with the magnifier at its left.
  const int frame_left = (1920 - 268) / 2;
  const int frame_mid_y = 20 + 25;
  const auto brightness = [&](int x, int y) {
    const std::uint32_t c = shot.At(x, y);
    return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
  };
  const int backdrop = brightness(frame_left - 40, frame_mid_y);
  const auto lighter = [&](int x, int y) { return brightness(x, y) > backdrop + 30; };
  EXPECT_TRUE(lighter(frame_left + 60, frame_mid_y - 10)) << "no search box frame";
  EXPECT_TRUE(lighter(frame_left + 268 - 30, frame_mid_y + 10)) << "no search box frame";
  EXPECT_FALSE(lighter(frame_left - 8, frame_mid_y)) << "the frame is wider than it should be";
  EXPECT_FALSE(lighter(frame_left + 100, frame_mid_y - 20)) << "the frame is taller than it should be";
  EXPECT_TRUE(shot.BrightCentreX(frame_left + 4, frame_mid_y - 13, frame_left + 30, frame_mid_y + 13).has_value())
      << "no magnifier";
  // The box takes typed text.
  const int text_left = frame_left + 32;
  const int text_right = frame_left + 250;
  ASSERT_FALSE(shot.BrightCentreX(text_left, frame_mid_y - 9, text_right, frame_mid_y + 9).has_value());
  // Wine can drop a click while it activates a window: click again (at most three
  // times) until the typed text shows.
  bool text_shows = false;
  for (int attempt = 0; attempt < 3 && !text_shows; ++attempt) {
    Click(frame_left + 134, frame_mid_y);
    PumpFor(300ms);
    SendKeys({'N'});
    SendKeys({'O'});
    SendKeys({'T'});
    SendKeys({'E'});
    PumpFor(500ms);
    const ScreenCapture typed;
    typed.SavePng(folder + L"launcher_typed.png");
    text_shows = typed.BrightCentreX(text_left, frame_mid_y - 9, text_right, frame_mid_y + 9).has_value();
  }
  EXPECT_TRUE(text_shows) << "the typed text does not show in the search box";

  // Captions under the icons of the first row.
  for (int col = 0; col < 7; ++col) {
    const int left = kFirstIconLeft + col * kColumnStep;
    EXPECT_TRUE(shot.BrightCentreX(left - 20, kIconTop + kIconSize + 3, left + kIconSize + 20,
                                   kIconTop + kIconSize + 30)
                    .has_value())
        << "no caption in column " << col;
  }
}

}  // namespace
}  // namespace nimbril::testing
