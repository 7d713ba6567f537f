// A click on the frame's close button: the page collapses into the button (its far
// corner empties first), other clicks, Escape and WM_CLOSE meanwhile start nothing,
// and at the end the window is gone and the page freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <chrono>
#include <vector>
#include <memory>

#include "dialogs/dialog_keeper_win.h"
#include "support/send_input_win.h"
#include "support/test_support_win.h"
#include "test_dialog_win.h"
#include "toolkit/timer.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// Takes wide margins instead of one exact colour: 0xC02020 (192, 32, 32) counts, while 0xFF8080
// does not, because its green of 128 is over the limit.
bool Reddish(std::uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r > 100 && g < 70 && b < 70;
}

// One rectangle of the screen, quick enough to catch the collapse between frames.
struct ScreenPart {
  RECT box{};
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row

  // Copies the rectangle from the screen itself, so it holds whatever is visible there, including
  // what lies behind a window that has shrunk or gone.
  explicit ScreenPart(const RECT& r) : box(r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    pixels.resize(static_cast<std::size_t>(w) * h);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO bmi{};
    // The negative height makes the bitmap top-down, so its first row is the top one, as in
    // `pixels`. At 32 bits a pixel the rows have no padding and one memcpy takes them all.
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // GDI may batch its drawing; the copy has to be finished before the bits are read directly.
    GdiFlush();
    // If the section could not be made, `pixels` stays all zero and no pixel counts as reddish.
    if (bits) std::memcpy(pixels.data(), bits, pixels.size() * 4);
    // A bitmap cannot be deleted properly while it is selected into a device context, so the old
    // one goes back first.
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }
  // Reddish pixels inside the screen rectangle.
  int CountReddish(const RECT& part) const {
    int count = 0;
    const int w = box.right - box.left;
    // The part is clipped to the captured box, so coordinates outside it are skipped and not read
    // out of range. With a box at (100, 50) and 259 wide, screen pixel (103, 52) is index 2 * 259
    // + 3 = 521.
    for (LONG y = std::max(part.top, box.top); y < std::min(part.bottom, box.bottom); ++y)
      for (LONG x = std::max(part.left, box.left); x < std::min(part.right, box.right); ++x)
        count += Reddish(pixels[static_cast<std::size_t>(y - box.top) * w + (x - box.left)] & 0xFFFFFFu);
    return count;
  }
};

// Opens a page before each test and notes its resting rectangle; the tests start the close
// themselves and hook into it through `events_`.
class CloseClick : public ::testing::Test {
 protected:
  void SetUp() override {
    MutableSettings().IsDeskMode = false;
    // The keeper owns the page from here on. `page_` is only borrowed and must not be used once
    // the page has been freed.
    page_ = &static_cast<TfrmTestSetting&>(dialogs::KeepDialog(std::make_unique<TfrmTestSetting>(events_)));
    ASSERT_TRUE(page_->Create());
    page_->Show();
    hwnd_ = page_->hwnd();
    PumpFor(300ms);
    GetWindowRect(hwnd_, &rect_);
  }
  // The page reports into `events_`, so it has to be gone before the fixture's members are
  // destroyed.
  void TearDown() override { PumpUntil([] { return dialogs::OpenDialogCount() == 0; }, 2s); }

  // 24 by 18 pixels, 432 in all, set in 6 pixels from the right and bottom edges.
  RECT FarCorner() const { return {rect_.right - 30, rect_.bottom - 24, rect_.right - 6, rect_.bottom - 6}; }
  POINT CloseButton() const {
    return {rect_.left + 16 + static_cast<LONG>(dialogs::kHudCloseSize) / 2,
            rect_.top + 15 + static_cast<LONG>(dialogs::kHudCloseSize) / 2};
  }
  // Runs `body` once, `delay` after the close click began.
  void DuringTheCollapse(std::chrono::milliseconds delay, std::function<void()> body) {
    // Only arms the timer when the close begins; the body runs later from the message loop, while
    // the collapse is under way.
    events_.on_close_started = [this, delay, body = std::move(body)] {
      timer_.SetEnabled(false);
      timer_.SetInterval(static_cast<std::uint32_t>(delay.count()));
      timer_.SetOnTimer([body](TXTimer& timer) {
        // Switched off before the body runs, which makes the timer a single shot even if the body
        // pumps messages.
        timer.SetEnabled(false);
        body();
      });
      timer_.SetEnabled(true);
    };
  }

  SettingsScope settings_;
  DialogEvents events_;
  TfrmTestSetting* page_ = nullptr;
  HWND hwnd_ = nullptr;
  RECT rect_{};
  TXTimer timer_;
};

TEST_F(CloseClick, PageCollapsesIntoItsCloseButtonAndGoes) {
  ASSERT_GT(ScreenPart(rect_).CountReddish(FarCorner()), 300) << "the swatch shows before the click";
  // The dialog caught all through the collapse: how far it has got at a given
  // moment depends on the machine's load.
  std::vector<ScreenPart> shots;
  bool topmost_while_closing = true;
  events_.on_close_started = [&] {
    timer_.SetEnabled(false);
    timer_.SetInterval(15);
    timer_.SetOnTimer([&](TXTimer& timer) {
      // The window is tested first because the page may already be freed once its window has gone.
      // The cap of 20 bounds the memory used by the captures.
      if (!IsWindow(hwnd_) || !page_->Animating() || shots.size() >= 20) {
        timer.SetEnabled(false);
        return;
      }
      shots.emplace_back(rect_);
      // Latched: one capture without the topmost style makes the result false for good.
      topmost_while_closing = topmost_while_closing && (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    });
    timer_.SetEnabled(true);
  };
  const POINT button = CloseButton();
  Click(button.x, button.y);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd_); }, 5s));
  // The timer's callback refers to locals of this test, so it must not fire after they are gone.
  timer_.SetEnabled(false);
  EXPECT_EQ(events_.close_clicks_started, 1);
  EXPECT_EQ(events_.closes, 1);
  EXPECT_EQ(events_.destroyed, 1);

  ASSERT_FALSE(shots.empty()) << "the collapse ended before a capture";
  // Some way in, the far corner is empty while the picture has moved towards the button.
  const RECT inner_part{rect_.left, rect_.top, rect_.left + 180, rect_.top + 130};
  // Both conditions must hold in the same capture. An empty corner alone would also fit a window
  // that had already vanished.
  const auto midway = std::find_if(shots.begin(), shots.end(), [&](const ScreenPart& shot) {
    return shot.CountReddish(FarCorner()) == 0 && shot.CountReddish(inner_part) > 0;
  });
  EXPECT_TRUE(midway != shots.end()) << shots.size() << " captures, none mid-collapse";
  EXPECT_TRUE(topmost_while_closing);
}

TEST_F(CloseClick, SecondClickEscapeAndCloseMeanwhileStartNothing) {
  // Five more requests to close, by five routes, all made while the first is still running. The
  // two posted messages are handled only after this body has returned.
  DuringTheCollapse(60ms, [&] {
    page_->WindowFrame1CloseClick(*page_->WindowFrame1().StylePart(L"close"));
    const POINT button = CloseButton();
    ClickAt(button.x, button.y);
    PostMessageW(hwnd_, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    page_->Close();
  });
  const POINT button = CloseButton();
  Click(button.x, button.y);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd_); }, 5s));
  // Leaves time for a late second close to show up in the counts.
  PumpFor(200ms);
  EXPECT_EQ(events_.close_clicks_started, 1);
  EXPECT_EQ(events_.closes, 1);
}

TEST_F(CloseClick, DestroyedWindowEndsTheCollapseAndThePageStillGoes) {
  DuringTheCollapse(40ms, [&] { DestroyWindow(hwnd_); });
  const POINT button = CloseButton();
  Click(button.x, button.y);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd_); }, 5s));
  EXPECT_EQ(events_.closes, 1);
  // The window and the page end separately, so the keeper is waited for after the window has gone.
  EXPECT_TRUE(PumpUntil([] { return dialogs::OpenDialogCount() == 0; }, 2s));
}

TEST_F(CloseClick, DeskModeKeepsTheClosingPageBelowTopmostWindows) {
  MutableSettings().IsDeskMode = true;
  page_->Close();  // shown topmost above: start again in desk mode
  // The old page still reports into `events_`, so it has to be gone before the counters are reset
  // and a new page is given the same object.
  PumpUntil([] { return dialogs::OpenDialogCount() == 0; }, 2s);
  events_ = DialogEvents{};
  page_ = &static_cast<TfrmTestSetting&>(dialogs::KeepDialog(std::make_unique<TfrmTestSetting>(events_)));
  ASSERT_TRUE(page_->Create());
  page_->Show();
  hwnd_ = page_->hwnd();
  PumpFor(200ms);
  GetWindowRect(hwnd_, &rect_);
  ASSERT_FALSE(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST);

  bool topmost_midway = true;
  bool checked = false;
  DuringTheCollapse(60ms, [&] {
    // GetWindowLongPtrW returns 0 for a destroyed window, which would look like "not topmost";
    // `checked` proves that the style was read from a live one.
    checked = IsWindow(hwnd_);
    topmost_midway = (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  });
  // Calls the handler directly, so this test does not depend on where the pointer is or on what
  // covers the button.
  page_->WindowFrame1CloseClick(*page_->WindowFrame1().StylePart(L"close"));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd_); }, 5s));
  ASSERT_TRUE(checked);
  EXPECT_FALSE(topmost_midway);
}

}  // namespace
}  // namespace nimbril::testing
