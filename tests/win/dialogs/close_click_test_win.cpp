// A click on the frame's close button: the page collapses into the button (its far
// corner empties first), other clicks, Escape and WM_CLOSE meanwhile start nothing,
// and at the end the window is gone and the page freed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "dialogs/dialog_keeper_win.h"
#include "support/screen_capture_win.h"
#include "support/send_input_win.h"
#include "support/test_support_win.h"
#include "test_dialog_win.h"
#include "toolkit/timer.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

bool Reddish(std::uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r > 100 && g < 70 && b < 70;
}

int CountReddish(const ScreenCapture& shot, const RECT& box) {
  int count = 0;
  for (int y = std::max(0L, box.top); y < std::min<LONG>(shot.height(), box.bottom); ++y)
    for (int x = std::max(0L, box.left); x < std::min<LONG>(shot.width(), box.right); ++x)
      count += Reddish(shot.At(x, y));
  return count;
}

class CloseClick : public ::testing::Test {
 protected:
  void SetUp() override {
    MutableSettings().IsDeskMode = false;
    page_ = &static_cast<TfrmTestSetting&>(dialogs::KeepDialog(std::make_unique<TfrmTestSetting>(events_)));
    ASSERT_TRUE(page_->Create());
    page_->Show();
    hwnd_ = page_->hwnd();
    PumpFor(300ms);
    GetWindowRect(hwnd_, &rect_);
  }
  void TearDown() override { PumpUntil([] { return dialogs::OpenDialogCount() == 0; }, 2s); }

  RECT FarCorner() const { return {rect_.right - 30, rect_.bottom - 24, rect_.right - 6, rect_.bottom - 6}; }
  POINT CloseButton() const {
    return {rect_.left + 16 + static_cast<LONG>(dialogs::kHudCloseSize) / 2,
            rect_.top + 15 + static_cast<LONG>(dialogs::kHudCloseSize) / 2};
  }
  // Runs `body` once, `delay` after the close click began.
  void DuringTheCollapse(std::chrono::milliseconds delay, std::function<void()> body) {
    events_.on_close_started = [this, delay, body = std::move(body)] {
      timer_.SetEnabled(false);
      timer_.SetInterval(static_cast<std::uint32_t>(delay.count()));
      timer_.SetOnTimer([body](TXTimer& timer) {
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
  ASSERT_GT(CountReddish(ScreenCapture(), FarCorner()), 300) << "the swatch shows before the click";
  std::optional<ScreenCapture> midway;
  bool topmost_midway = false;
  DuringTheCollapse(90ms, [&] {
    midway.emplace();
    topmost_midway = (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  });
  const POINT button = CloseButton();
  Click(button.x, button.y);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd_); }, 5s));
  EXPECT_EQ(events_.close_clicks_started, 1);
  EXPECT_EQ(events_.closes, 1);
  EXPECT_EQ(events_.destroyed, 1);

  ASSERT_TRUE(midway.has_value()) << "the collapse ended before the capture";
  // Halfway the far corner is empty while the picture has moved towards the button.
  EXPECT_EQ(CountReddish(*midway, FarCorner()), 0);
  const RECT inner_half{rect_.left, rect_.top, rect_.left + 180, rect_.top + 130};
  EXPECT_GT(CountReddish(*midway, inner_half), 0);
  EXPECT_TRUE(topmost_midway);
  midway->SavePng(ThisProgramFolder() + L"close_midway.png");
}

TEST_F(CloseClick, SecondClickEscapeAndCloseMeanwhileStartNothing) {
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
  EXPECT_TRUE(PumpUntil([] { return dialogs::OpenDialogCount() == 0; }, 2s));
}

TEST_F(CloseClick, DeskModeKeepsTheClosingPageBelowTopmostWindows) {
  MutableSettings().IsDeskMode = true;
  page_->Close();  // shown topmost above: start again in desk mode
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
    checked = IsWindow(hwnd_);
    topmost_midway = (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  });
  page_->WindowFrame1CloseClick(*page_->WindowFrame1().StylePart(L"close"));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(hwnd_); }, 5s));
  ASSERT_TRUE(checked);
  EXPECT_FALSE(topmost_midway);
}

}  // namespace
}  // namespace nimbril::testing
