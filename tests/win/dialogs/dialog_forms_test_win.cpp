// The dialog forms as windows: class names, styles and owners, the setting page's
// size and caption, centring on a monitor, and topmost unless in desk mode.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "dialogs/dialog_keeper_win.h"
#include "dialogs/dialog_placement_win.h"
#include "dialogs/drag_icon_form_win.h"
#include "support/test_support_win.h"
#include "test_dialog_win.h"
#include "view/launcher_monitor_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// The buffer starts zeroed, so a failed call gives an empty string; names longer than 63
// characters are cut.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[64] = {};
  GetWindowTextW(window, text, 64);
  return text;
}

// A failed call leaves the rectangle zeroed and gives a size of 0 by 0.
SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

LONG_PTR Style(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }
LONG_PTR ExStyle(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE); }
bool Topmost(HWND window) { return (ExStyle(window) & WS_EX_TOPMOST) != 0; }

// Overrides nothing, so the tests that use it see the base form's own defaults.
class PlainCloseAni final : public dialogs::TfrmCloseAni {};

TEST(DialogForms, CloseAniBaseIsAnOwnerlessPopUpToolWindow) {
  PlainCloseAni form;
  ASSERT_TRUE(form.Create(200, 120, L"base"));
  EXPECT_EQ(ClassOf(form.hwnd()), L"TfrmCloseAni");
  EXPECT_NE(Style(form.hwnd()) & WS_POPUP, 0);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME; comparing with 0 demands that
  // neither is set.
  EXPECT_EQ(Style(form.hwnd()) & WS_CAPTION, 0);
  EXPECT_NE(ExStyle(form.hwnd()) & WS_EX_TOOLWINDOW, 0);
  EXPECT_EQ(GetWindow(form.hwnd(), GW_OWNER), nullptr);
  EXPECT_EQ(ClientSize(form.hwnd()).cx, 200);
  // Hiding is what closing does by default.
  form.Show();
  EXPECT_TRUE(IsWindowVisible(form.hwnd()));
  // The window handle survives this close, unlike that of a setting page, whose close destroys its
  // window.
  form.Close();
  EXPECT_TRUE(IsWindow(form.hwnd()));
  EXPECT_FALSE(IsWindowVisible(form.hwnd()));
}

TEST(DialogForms, SettingPageHasItsSizeCaptionAndNoOwner) {
  DialogEvents events;
  TfrmTestSetting page(events);
  ASSERT_TRUE(page.Create());
  const HWND hwnd = page.hwnd();
  EXPECT_EQ(ClassOf(hwnd), kTestDialogClass);
  // The null title matches any caption, so this finds a top-level window by class alone; another
  // open window of the same class could be found instead.
  EXPECT_EQ(FindWindowW(kTestDialogClass, nullptr), hwnd);
  EXPECT_EQ(ClientSize(hwnd).cx, 259);
  EXPECT_EQ(ClientSize(hwnd).cy, 187);
  EXPECT_EQ(TextOf(hwnd), L"Setting");
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);
  // The normal form styles: a pop-up with a task-bar button of its own.
  EXPECT_NE(Style(hwnd) & WS_POPUP, 0);
  EXPECT_EQ(ExStyle(hwnd) & WS_EX_TOOLWINDOW, 0);
  // The frame fills the scene, with the derived page's caption.
  EXPECT_EQ(events.translated, 1);
  EXPECT_EQ(page.WindowFrame1().Title(), L"Test page");
  EXPECT_EQ(page.WindowFrame1().Width(), 259);
  EXPECT_TRUE(page.WindowFrame1().AllowDrag());
  const scene::Node* close = page.WindowFrame1().StylePart(L"close");
  ASSERT_NE(close, nullptr);
  // The close-click tests add the same 16 and 15 to the window's corner to aim at the button, so
  // both places must change together.
  EXPECT_EQ(close->Left(), 16);
  EXPECT_EQ(close->Top(), 15);
}

TEST(DialogForms, SettingPageBaseCarriesItsOwnClassName) {
  // Has no caption of its own, so the title is the base's "Setting" where the derived test page
  // shows "Test page".
  class BasePage final : public dialogs::TfrmShowSettingBase {};
  BasePage page;
  ASSERT_TRUE(page.Create());
  EXPECT_EQ(ClassOf(page.hwnd()), L"TfrmShowSettingBase");
  EXPECT_EQ(page.WindowFrame1().Title(), L"Setting");
}

TEST(DialogForms, DragWindowIsLayeredClickThroughAndOwnedOnlyWhenTold) {
  dialogs::TfrmDragIcon drag;
  ASSERT_TRUE(drag.Create());
  const HWND hwnd = drag.hwnd();
  EXPECT_EQ(ClassOf(hwnd), L"TfrmDragIcon");
  const LONG_PTR wanted = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW;
  // Masking and comparing with the whole mask demands all three styles; a test against 0 would
  // pass with only one of them.
  EXPECT_EQ(ExStyle(hwnd) & wanted, wanted);
  EXPECT_NE(Style(hwnd) & WS_POPUP, 0);
  EXPECT_EQ(ClientSize(hwnd).cx, 116);
  EXPECT_EQ(ClientSize(hwnd).cy, 107);
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);
  EXPECT_FLOAT_EQ(drag.SceneOpacity(), 0.8f);
  // The scene's root is hidden until the drag window is shown with ShowAt.
  EXPECT_FALSE(drag.Root1().Visible());

  PlainCloseAni launcher;
  ASSERT_TRUE(launcher.Create(300, 200, L"launcher"));
  // The owner is set on a window that already exists, so the drag window can be made before the
  // launcher's handle is known.
  drag.SetLauncherForm(launcher.hwnd());
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), launcher.hwnd());
  EXPECT_EQ(drag.LauncherForm(), launcher.hwnd());
}

class DialogPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a monitor there is nothing to centre on, and `monitors_[0]` and `back()` in the
    // tests would be out of range.
    monitors_ = MonitorRects();
    ASSERT_FALSE(monitors_.empty());
  }
  SettingsScope settings_;
  std::vector<RECT> monitors_;
};

TEST_F(DialogPlacement, ShownPageIsCentredOnTheLaunchersMonitor) {
  MutableSettings().InScreenIndex = 0;
  DialogEvents events;
  auto& page = static_cast<TfrmTestSetting&>(dialogs::KeepDialog(std::make_unique<TfrmTestSetting>(events)));
  ASSERT_TRUE(page.Create());
  page.Show();
  RECT r{};
  GetWindowRect(page.hwnd(), &r);
  const RECT& m = monitors_[0];
  // The division rounds down: on a monitor of 1920 by 1080 at the origin the page lands at (1920 -
  // 259) / 2 = 830 and (1080 - 187) / 2 = 446.
  EXPECT_EQ(r.left, m.left + (m.right - m.left - 259) / 2);
  EXPECT_EQ(r.top, m.top + (m.bottom - m.top - 187) / 2);
  EXPECT_EQ(r.right - r.left, 259);
  page.Close();
  // Close() has already destroyed the window here, but the page object can still be asked, because
  // the keeper frees it later from the message loop.
  EXPECT_EQ(page.hwnd(), nullptr);
}

TEST_F(DialogPlacement, IndexOutsideTheMonitorsLeavesTheWindowWhereItIs) {
  PlainCloseAni form;
  ASSERT_TRUE(form.Create(200, 100, L"placed"));
  // Puts the window at a position that centring is unlikely to give, so that any move by the
  // refused calls would show.
  SetWindowPos(form.hwnd(), nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The nearest indexes outside the range: with two monitors these are -1 and 2, while 0 and 1 are
  // valid.
  for (int index : {-1, static_cast<int>(monitors_.size())}) {
    EXPECT_FALSE(dialogs::CentreOnMonitor(form.hwnd(), index)) << index;
    RECT r{};
    GetWindowRect(form.hwnd(), &r);
    EXPECT_EQ(r.left, 37) << index;
    EXPECT_EQ(r.top, 41) << index;
  }
  // The same window does move for a valid index, so the refusals above came from the index and not
  // from the form.
  EXPECT_TRUE(dialogs::CentreOnMonitor(form.hwnd(), 0));
  RECT r{};
  GetWindowRect(form.hwnd(), &r);
  EXPECT_EQ(r.left, monitors_[0].left + (monitors_[0].right - monitors_[0].left - 200) / 2);
  EXPECT_EQ(r.right - r.left, 200);
}

TEST_F(DialogPlacement, LauncherMonitorIndexPastTheLastMeansTheLastMonitor) {
  // With fewer than eight monitors 7 is past the end. The launcher's index is then brought back to
  // the last monitor, where CentreOnMonitor would refuse it.
  MutableSettings().InScreenIndex = 7;
  PlainCloseAni form;
  ASSERT_TRUE(form.Create(200, 100, L"placed"));
  EXPECT_TRUE(dialogs::CentreOnLauncherMonitor(form.hwnd()));
  RECT r{};
  GetWindowRect(form.hwnd(), &r);
  const RECT& last = monitors_.back();
  EXPECT_EQ(r.left, last.left + (last.right - last.left - 200) / 2);
}

TEST_F(DialogPlacement, PageIsTopmostUnlessTheLauncherSitsOnTheDesk) {
  for (bool desk_mode : {false, true}) {
    SCOPED_TRACE(desk_mode);
    // Set before the page is created and shown, as each round needs a new page to take up the
    // mode.
    MutableSettings().IsDeskMode = desk_mode;
    DialogEvents events;
    auto& page = static_cast<TfrmTestSetting&>(dialogs::KeepDialog(std::make_unique<TfrmTestSetting>(events)));
    ASSERT_TRUE(page.Create());
    page.Show();
    EXPECT_TRUE(IsWindowVisible(page.hwnd()));
    EXPECT_EQ(Topmost(page.hwnd()), !desk_mode);
    page.Close();
    // Both counts are checked without pumping messages, so Close() has to report the close and
    // destroy the window before it returns.
    EXPECT_EQ(events.closes, 1);
    EXPECT_EQ(events.destroyed, 1);
  }
  // Freed pages leave the keeper from the message loop.
  EXPECT_TRUE(PumpUntil([] { return dialogs::OpenDialogCount() == 0; }, 2s));
}

}  // namespace
}  // namespace nimbril::testing
