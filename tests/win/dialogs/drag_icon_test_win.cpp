// The drag window over another window: never the window under the pointer, and a
// click through it reaches the window beneath; made again when it went missing.
#include <gtest/gtest.h>

#include <chrono>

#include "dialogs/drag_icon_form_win.h"
#include "support/send_input_win.h"
#include "support/test_support_win.h"
#include "toolkit/host/scene_window_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// Places the drag window over a visible target and sends real input at a point that both cover.
TEST(DragIconWindow, PointerAndClicksGoThroughToTheWindowBeneath) {
  host::SceneWindow beneath;
  host::SceneWindowOptions options;
  options.class_name = L"DragTargetStandIn";
  options.left = 300;
  options.top = 300;
  options.width = 400;
  options.height = 300;
  // Topmost, so that ordinary windows on the desktop cannot cover the point and take the click.
  options.ex_style = WS_EX_TOPMOST;
  ASSERT_TRUE(beneath.Create(options));
  int presses = 0;
  beneath.on_message_before_scene = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_LBUTTONDOWN) ++presses;
    return false;
  };
  ShowWindow(beneath.hwnd(), SW_SHOW);
  PumpFor(100ms);

  dialogs::DragIconWindow holder;
  dialogs::TfrmDragIcon* drag = holder.Get();
  ASSERT_NE(drag, nullptr);
  raster::Bitmap picture(64, 64);
  picture.Fill(0xFF3080FFu);
  drag->SetPicture(raster::SharedBitmap::Publish(std::move(picture)));
  // An owned window stays above its owner, which keeps the drag window over the target it must let
  // clicks through to.
  drag->SetLauncherForm(beneath.hwnd());
  // The point is the centre and 96 the side length: the window spans 500 - 48 = 452 to 548, well
  // inside the target's 300 to 700.
  drag->ShowAt({500, 450}, 96);
  PumpFor(150ms);
  ASSERT_TRUE(drag->Visible());
  EXPECT_TRUE(drag->Root1().Visible());
  EXPECT_NE(GetWindowLongPtrW(drag->hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  RECT r{};
  GetWindowRect(drag->hwnd(), &r);
  EXPECT_EQ(r.left, 500 - 48);
  EXPECT_EQ(r.right - r.left, 96);

  // The drag window covers this point too; the system passes over it because it is both layered
  // and transparent to the mouse.
  EXPECT_EQ(WindowFromPoint({500, 450}), beneath.hwnd());
  Click(500, 450);
  EXPECT_TRUE(PumpUntil([&] { return presses > 0; }, 3s));
  // The drag window never took the focus.
  EXPECT_NE(GetForegroundWindow(), drag->hwnd());

  // Moving keeps the size and centres again: the left edge goes to 520 - 48 = 472.
  drag->MoveTo({520, 470});
  GetWindowRect(drag->hwnd(), &r);
  EXPECT_EQ(r.left, 520 - 48);
  EXPECT_EQ(r.right - r.left, 96);
  drag->Hide();
  EXPECT_FALSE(drag->Visible());
  EXPECT_FALSE(drag->Root1().Visible());
}

TEST(DragIconWindow, IsMadeAgainWhenItsWindowWentMissing) {
  dialogs::DragIconWindow holder;
  // Current() only reports and makes nothing; Get() makes the window when there is none.
  EXPECT_EQ(holder.Current(), nullptr);
  dialogs::TfrmDragIcon* first = holder.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(holder.Get(), first);  // kept for all drags
  // Destroys the window without telling the holder, which must then notice by itself that the
  // handle is dead.
  DestroyWindow(first->hwnd());
  EXPECT_EQ(holder.Current(), nullptr);
  dialogs::TfrmDragIcon* again = holder.Get();
  // Not compared with `first`: a new object may be given the same address as a freed one.
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(IsWindow(again->hwnd()));
}

}  // namespace
}  // namespace nimbril::testing
