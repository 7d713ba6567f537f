// The page grid as a user sees it: a known items file on a 1920 x 1080 desktop,
// icons at their pixel positions, pages sliding by wheel and dot, and the margin
// keys persisting their value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/launcher_process_win.h"
#include "toolkit/image_codec_win.h"
#include "toolkit/raster/bitmap.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kFill = 0x303030;  // the scene's fill where nothing is drawn
constexpr int kIconSize = 60;
constexpr int kFirstIconLeft = 100;
constexpr int kIconTop = 110;
constexpr int kColumnStep = 277;

// The whole screen as 0x00RRGGBB, row by row from the top.
class ScreenShot {
 public:
  ScreenShot() {
    width_ = GetSystemMetrics(SM_CXSCREEN);
    height_ = GetSystemMetrics(SM_CYSCREEN);
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits) {
      HGDIOBJ old = SelectObject(memory, dib);
      BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
      GdiFlush();
      const auto* src = static_cast<const std::uint32_t*>(bits);
      for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = src[i] & 0xFFFFFF;
      SelectObject(memory, old);
      DeleteObject(dib);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }

  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  // Where nothing is drawn the background shows: a plain desktop colour here, since
  // the virtual desktop has no wallpaper. The top-right corner is never covered.
  std::uint32_t Fill() const { return At(width_ - 1, 0); }
  static bool Bright(std::uint32_t c) {
    return ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) > 150 && (c & 0xFF) > 150;
  }
  // Horizontal centre of the bright pixels inside the box, or nullopt when none.
  std::optional<double> BrightCentreX(int left, int top, int right, int bottom) const {
    int min_x = right, max_x = left - 1;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (Bright(At(x, y))) {
          min_x = std::min(min_x, x);
          max_x = std::max(max_x, x);
        }
      }
    }
    if (max_x < min_x) return std::nullopt;
    return (min_x + max_x + 1) / 2.0;
  }
  bool OnlyFill(int left, int top, int right, int bottom) const {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (At(x, y) != Fill()) return false;
      }
    }
    return true;
  }
  // Saves a 32-bit bottom-up BMP for a person to look at.
  void Save(const std::wstring& path) const {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER head{};
    head.biSize = sizeof(head);
    head.biWidth = width_;
    head.biHeight = height_;
    head.biPlanes = 1;
    head.biBitCount = 32;
    const std::size_t bytes = pixels_.size() * 4;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(head);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + bytes);
    std::string out(reinterpret_cast<const char*>(&file), sizeof(file));
    out.append(reinterpret_cast<const char*>(&head), sizeof(head));
    for (int y = height_ - 1; y >= 0; --y) {
      out.append(reinterpret_cast<const char*>(&pixels_[static_cast<std::size_t>(y) * width_]),
                 static_cast<std::size_t>(width_) * 4);
    }
    WriteBytes(path, out);
  }
  // Saves an opaque PNG.
  bool SavePng(const std::wstring& path) const {
    raster::Bitmap picture(width_, height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) picture.At(x, y) = 0xFF000000u | At(x, y);
    }
    return nimbril::SavePng(picture.View(), path);
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

std::string ItemsXml(int count) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<shortcuts>";
  for (int i = 0; i < count; ++i) {
    xml += "<item text=\"App " + std::to_string(i) + "\" path=\"C:\\windows\\notepad.exe\" page=\"" +
           std::to_string(i / 35) + "\" index=\"" + std::to_string(i % 35) + "\"/>";
  }
  return xml + "</shortcuts>";
}

void SendKeys(std::initializer_list<WORD> down_then_up) {
  std::vector<INPUT> inputs;
  for (WORD key : down_then_up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    inputs.push_back(in);
  }
  for (auto it = down_then_up.end(); it != down_then_up.begin();) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = *--it;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void MoveMouse(int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(in));
}

void Wheel(int delta) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.mouseData = static_cast<DWORD>(delta);
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  SendInput(1, &in, sizeof(in));
}

void Click(int x, int y) {
  MoveMouse(x, y);
  PumpFor(100ms);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
}

std::string Utf16Le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

class GridEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryW((install_.data_root() + L"Shortcuts").c_str(), nullptr);
    ASSERT_TRUE(WriteBytes(install_.items_file(), ItemsXml(40)));
    ASSERT_TRUE(launcher_.Start(install_.exe()));
    window_ = launcher_.WaitForWindow();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 10s));
    SetForegroundWindow(window_);
    PumpFor(1500ms);  // the appear effect and first frames
  }
  void TearDown() override {
    if (window_) SendCopyData(window_, "exit");
    launcher_.WaitForExit(10s);
  }
  // Page 0 shows all seven columns; page 1 holds only five items.
  static bool ShowsFirstPage(const ScreenShot& shot) {
    return shot.BrightCentreX(1750, kIconTop - 5, 1840, kIconTop + kIconSize + 5).has_value();
  }

  PortableInstall install_;
  LauncherProcess launcher_;
  HWND window_ = nullptr;
};

TEST_F(GridEndToEnd, IconsSitAtTheirSlotsAndPagesSlideByWheelAndDot) {
  ScreenShot shot;
  ASSERT_EQ(shot.width(), 1920);
  shot.Save(ThisProgramFolder() + L"grid_e2e_launcher.bmp");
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
  const ScreenShot second_page;
  EXPECT_FALSE(ShowsFirstPage(second_page)) << "the wheel did not slide to page 2";
  EXPECT_TRUE(second_page.BrightCentreX(95, kIconTop - 5, 165, kIconTop + kIconSize + 5).has_value());

  // The first dot of the indicator strip at the bottom.
  int dot_x = -1;
  for (int x = 0; x < 1920 && dot_x < 0; ++x) {
    for (int y = 1050; y < 1080; ++y) {
      if (ScreenShot::Bright(second_page.At(x, y)) || second_page.At(x, y) != second_page.Fill()) {
        dot_x = x + 4;
        break;
      }
    }
  }
  ASSERT_GE(dot_x, 0) << "no page dots";
  Click(dot_x, 1065);
  PumpFor(1500ms);
  EXPECT_TRUE(ShowsFirstPage(ScreenShot())) << "the first dot did not slide back to page 1";
}

TEST_F(GridEndToEnd, CtrlRightWidensTheMarginsAndPersistsThem) {
  SendKeys({VK_CONTROL, VK_RIGHT});
  ASSERT_TRUE(PumpUntil(
      [&] {
        return ReadBytes(install_.settings_file()).find(Utf16Le("pageMargins.left=102")) !=
               std::string::npos;
      },
      10s));
  PumpFor(500ms);
  const ScreenShot shot;
  const auto centre = shot.BrightCentreX(kFirstIconLeft - 5, kIconTop - 5,
                                         kFirstIconLeft + kIconSize + 10, kIconTop + kIconSize + 5);
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(*centre, 102 + kIconSize / 2.0, 3.0);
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

std::string Narrow(const std::wstring& ascii) {
  std::string out;
  for (wchar_t c : ascii) out.push_back(static_cast<char>(c));
  return out;
}

class GridScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryW((install_.data_root() + L"Shortcuts").c_str(), nullptr);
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
    ASSERT_TRUE(launcher_.Start(install_.exe()));
    window_ = launcher_.WaitForWindow();
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window_) != FALSE; }, 10s));
    SetForegroundWindow(window_);
  }
  void TearDown() override {
    if (window_) SendCopyData(window_, "exit");
    launcher_.WaitForExit(10s);
  }

  std::wstring Icons() const { return install_.data_root() + L"Shortcuts\\Icons\\"; }

  PortableInstall install_;
  LauncherProcess launcher_;
  HWND window_ = nullptr;
};

TEST_F(GridScreenshot, LauncherWithRealProgramsIsSavedForALook) {
  // The icons come from the background worker; the last one cached means the
  // page has its pictures (a slow prefix still gets its screenshot).
  PumpUntil([&] { return GetFileAttributesW((Icons() + L"dxdiag.exe.png").c_str()) != INVALID_FILE_ATTRIBUTES; },
            60s);
  PumpFor(1500ms);
  const ScreenShot shot;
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
    const ScreenShot typed;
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
