// Keys and wheel turns aimed at the program's other windows go through the launcher's
// table once, and still reach their window; the launcher window's own keys are left
// to its window procedure, and a text box keeps the keys it edits with.
#include <gtest/gtest.h>

#include <vector>

#include "activation/application_events_win.h"
#include "app/launcher_settings.h"
#include "base/handles_win.h"
#include "support/test_support_win.h"
#include "toolkit/host/bound_window_win.h"
#include "toolkit/host/window_scene_host_win.h"
#include "toolkit/wait.h"
#include "view/launcher_grid.h"
#include "view/launcher_keys_win.h"
#include "view/navigation_actions.h"
#include "view/overlay_state.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// Commands with no action are left out, so the tests can compare the list with exactly what had an
// effect.
class RecordedActions final : public NavigationActions {
 public:
  void Run(const NavCommand& command) override {
    if (command.action != NavAction::None) commands.push_back(command.action);
  }
  std::vector<NavAction> commands;
};

std::vector<UINT> g_dialog_got;

LRESULT CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  if (msg == WM_KEYDOWN || msg == WM_MOUSEWHEEL) g_dialog_got.push_back(msg);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// The launcher window with its keys, as the launcher view routes them.
class LauncherWindow final : public KeyTableSource {
 public:
  LauncherWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &host::BoundWindow<LauncherWindow>::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"NimbrilPreDispatchLauncher";
    RegisterClassExW(&wc);
    // True only if the window exists and the host is attached to it; the fixture checks it before
    // using either.
    created = window.Create(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 800, 600, nullptr, wc.hInstance) &&
              host.Attach(window.get());
    grid.SetClientSize(800, 600);
  }
  // Destroyed here, while all members are alive, because WM_DESTROY comes back through
  // HandleMessage and uses the host and the keys.
  ~LauncherWindow() override { window.Destroy(); }
  // The keys come first, then the host, then the default handling; the first to claim a message
  // decides its result.
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) host.Detach();
    LRESULT result = 0;
    if (keys.HandleMessage(msg, wp, lp, &result)) return result;
    if (host.HandleMessage(msg, wp, lp, &result)) return result;
    return DefWindowProcW(window.get(), msg, wp, lp);
  }
  LauncherKeys* Keys() override { return &keys; }

  // Order matters: the grid is built from the host, the settings and the overlays, and the keys
  // from the host, the grid and the actions. The window comes after them, since its messages reach
  // them.
  LauncherSettings settings;
  NoOverlays overlays;
  RecordedActions actions;
  host::WindowSceneHost host;
  LauncherGrid grid{host.GetScene(), settings, overlays};
  LauncherKeys keys{host, grid, actions};
  host::BoundWindow<LauncherWindow> window{*this};
  bool created = false;
};

class ApplicationEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(launcher_.created);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DialogProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"NimbrilPreDispatchDialog";
    RegisterClassW(&wc);
    dialog_.reset(CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                  wc.hInstance, nullptr));
    // A child window is destroyed with its parent, so edit_ is a plain handle and only the dialog
    // has an owner.
    edit_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, dialog_.get(), nullptr,
                            wc.hInstance, nullptr);
    ASSERT_TRUE(dialog_ && edit_);
    g_dialog_got.clear();
  }
  // Runs the posted messages through the program's own loop, filter included.
  void Deliver(HWND to, UINT msg, WPARAM wp) {
    // Posted, not sent: a sent message goes straight to the window procedure and would pass by the
    // loop where the filter sits.
    PostMessageW(to, msg, wp, 0);
    Wait(50);
  }
  const std::vector<NavAction>& Commands() { return launcher_.actions.commands; }

  LauncherWindow launcher_;
  UniqueWindow dialog_;
  HWND edit_ = nullptr;
  ApplicationEvents events_{launcher_.window.get(), launcher_};
};

TEST_F(ApplicationEventsTest, OtherWindowsKeysGoThroughTheTableAndStillArrive) {
  Deliver(dialog_.get(), WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(Commands(), std::vector<NavAction>{NavAction::NextPage});
  EXPECT_EQ(g_dialog_got, std::vector<UINT>{WM_KEYDOWN}) << "the key never reached its window";
  // The turn is in the high word and the low word holds the pressed keys, here none. One notch up
  // goes to the previous page.
  Deliver(dialog_.get(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA));
  EXPECT_EQ(Commands(), (std::vector<NavAction>{NavAction::NextPage, NavAction::PreviousPage}));
  EXPECT_EQ(g_dialog_got.size(), 2u);
}

// This key passes both the filter and the window's own key handling, so a second PreviousPage
// would mean that both had acted on it.
TEST_F(ApplicationEventsTest, TheLauncherWindowsOwnKeysAreJudgedOnce) {
  Deliver(launcher_.window.get(), WM_KEYDOWN, VK_LEFT);
  EXPECT_EQ(Commands(), std::vector<NavAction>{NavAction::PreviousPage});
}

// Four turns of -30 make -120, one notch and one page. Then -240 adds two more commands, three in
// all, and 60 followed by -60 leaves nothing over. The turns are sent directly, so this tests the
// window's own adding up and not the filter.
TEST_F(ApplicationEventsTest, SmallWheelTurnsAddUpToWholeNotches) {
  const auto turn = [&](int delta) {
    // The cast keeps the sign bits: -30 travels as 65506 and is read back as a signed 16-bit
    // number.
    SendMessageW(launcher_.window.get(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
  };
  for (int i = 0; i < 4; ++i) turn(-30);
  EXPECT_EQ(Commands(), std::vector<NavAction>{NavAction::NextPage}) << "a touchpad's four small turns";
  turn(-240);
  EXPECT_EQ(Commands().size(), 3u) << "-240 is two notches";
  turn(60);
  turn(-60);
  EXPECT_EQ(Commands().size(), 3u) << "back and forth is nothing";
}

// Right would turn the page from another window, but here it belongs to the caret. Esc has no such
// use in the box and still hides the launcher.
TEST_F(ApplicationEventsTest, ATextBoxKeepsItsArrowsButEscStillActs) {
  Deliver(edit_, WM_KEYDOWN, VK_RIGHT);
  EXPECT_TRUE(Commands().empty());
  Deliver(edit_, WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(Commands(), std::vector<NavAction>{NavAction::HideLauncher});
}

TEST_F(ApplicationEventsTest, GoneWithItsOwner) {
  {
    // Destroyed before the key is posted. The fixture's own filter must survive that, and exactly
    // one command shows that the second left nothing behind.
    ApplicationEvents other(launcher_.window.get(), launcher_);
  }
  Deliver(dialog_.get(), WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(Commands(), std::vector<NavAction>{NavAction::NextPage}) << "the filter still runs, once";
}

}  // namespace
}  // namespace nimbril::testing
