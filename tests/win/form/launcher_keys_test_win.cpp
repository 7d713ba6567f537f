// The launcher's keys on a real window and scene host: the focused search box
// keeps the keys it edits with, the navigation table gets only the rest, and the
// table sees the search text that is there.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/launcher_settings.h"
#include "toolkit/host/bound_window_win.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/host/window_scene_host_win.h"
#include "view/launcher_grid.h"
#include "view/launcher_keys_win.h"
#include "view/navigation_actions.h"
#include "view/overlay_state.h"

namespace nimbril::testing {
namespace {

constexpr wchar_t kClassName[] = L"NimbrilLauncherKeysTest";

class RecordedActions final : public NavigationActions {
 public:
  void Run(const NavCommand& command) override {
    // NavAction::None is dropped, so an empty list means that nothing was done, whether or not Run
    // was called.
    if (command.action != NavAction::None) commands.push_back(command);
  }
  std::vector<NavCommand> commands;
};

// The launcher view's routing in small: keys and wheel first, then the scene host.
class KeysWindow {
 public:
  KeysWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &host::BoundWindow<KeysWindow>::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
    // A constructor can't return failure, so the outcome is kept in created for SetUp to check. It
    // is true only if both the window and the attachment succeeded.
    created = window.Create(0, kClassName, L"keys", WS_POPUP, 0, 0, 800, 600, nullptr, GetModuleHandleW(nullptr)) &&
              host.Attach(window.get());
    grid.SetClientSize(800, 600);
  }
  // Destroying the window here lets WM_DESTROY reach HandleMessage while all members are still
  // alive.
  ~KeysWindow() { window.Destroy(); }

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The host lets go while the handle is still valid; the message then takes the usual path
    // below.
    if (msg == WM_DESTROY) host.Detach();
    LRESULT result = 0;
    // The keys come first, because the host would otherwise take a key before the navigation table
    // could see it. A false return means the message was left for the next in line, ending at
    // DefWindowProcW.
    if (keys.HandleMessage(msg, wp, lp, &result)) return result;
    if (host.HandleMessage(msg, wp, lp, &result)) return result;
    return DefWindowProcW(window.get(), msg, wp, lp);
  }

  LauncherSettings settings;
  NoOverlays overlays;
  RecordedActions actions;
  // The order of the members matters from here on: the grid refers to the host's scene, and the
  // keys refer to the host, the grid and the actions.
  host::WindowSceneHost host;
  LauncherGrid grid{host.GetScene(), settings, overlays};
  LauncherKeys keys{host, grid, actions};
  // Creating the window sends messages at once, so the members that HandleMessage uses must be
  // built before it.
  host::BoundWindow<KeysWindow> window{*this};
  bool created = false;
};

class LauncherKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(w_.created); }
  // The key state belongs to the thread and outlives the window, so a held modifier would leak
  // into the next test.
  void TearDown() override { HoldModifiers(false, false); }

  host::TkxEdit& Box() { return w_.grid.Search().txtSBox(); }

  // The modifier keys as GetKeyState reports them on this thread.
  static void HoldModifiers(bool ctrl, bool shift) {
    // Reads the whole table first, so that keys other than the two changed here keep their state.
    // The high bit, 0x80, marks a key as down.
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
  }

  // SendMessageW returns after the key has been handled, so the modifiers hold for exactly that
  // time. No WM_CHAR follows, so a letter pressed this way types nothing.
  void Press(WPARAM key, bool ctrl = false, bool shift = false) {
    HoldModifiers(ctrl, shift);
    SendMessageW(w_.window.get(), WM_KEYDOWN, key, 1);
    HoldModifiers(false, false);
  }

  void FocusBoxWith(const std::wstring& text) {
    Box().SetText(text);
    w_.host.GetScene().SetFocus(&Box());
  }

  // The box holds the text; the focus is on it or on the pages.
  void SetUpBox(const std::wstring& text, bool box_focused) {
    if (box_focused) {
      FocusBoxWith(text);
    } else {
      Box().SetText(text);
      w_.grid.FocusPages();
    }
  }

  KeysWindow w_;
};

TEST_F(LauncherKeysTest, TheFocusedSearchBoxKeepsItsEditingKeys) {
  FocusBoxWith(L"note pad");
  // "note pad" has eight characters, so the caret starts behind the last one.
  ASSERT_EQ(Box().Caret(), 8u);
  struct Step {
    WPARAM key;
    bool ctrl, shift;
    std::size_t caret;
  };
  // The steps build on each other, each starting where the one before left the caret: 8, 7, 8,
  // then 5 at the start of "pad", 8 again and 0. The last three must leave it at 0.
  const Step steps[] = {
      {VK_LEFT, false, false, 7},
      {VK_RIGHT, false, false, 8},
      {VK_LEFT, true, false, 5},   // a word back
      {VK_RIGHT, true, false, 8},  // a word on
      {VK_HOME, false, false, 0},
      {VK_UP, true, true, 0},      // the icon size stays while a search is typed
      {VK_DOWN, true, false, 0},   // and so does the row spacing
      {VK_F3, false, false, 0},
  };
  for (const Step& s : steps) {
    Press(s.key, s.ctrl, s.shift);
    EXPECT_EQ(Box().Caret(), s.caret) << "key " << s.key << " ctrl " << s.ctrl;
  }
  // The caret alone would not show a key that moved it and also ran a command.
  EXPECT_TRUE(w_.actions.commands.empty()) << "the navigation table acted on a key of the search";
  EXPECT_EQ(Box().Text(), L"note pad");
}

TEST_F(LauncherKeysTest, EscWithSearchTextClearsTheSearchFirst) {
  struct Case {
    const char* name;
    bool box_focused;
    std::wstring text;
    std::optional<NavAction> action;
  };
  // Two blanks count as search text, so the text isn't trimmed before the decision. The third case
  // shows that the text decides and not the focus.
  const Case cases[] = {
      {"text in the focused box", true, L"note", NavAction::ClearSearch},
      {"blanks in the focused box", true, L"  ", NavAction::ClearSearch},
      {"text left while the pages have the focus", false, L"note", NavAction::ClearSearch},
      {"empty box", true, L"", NavAction::HideLauncher},
      {"pages focused, no text", false, L"", NavAction::HideLauncher},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is shared by all cases, so commands of the previous one have to go first.
    w_.actions.commands.clear();
    SetUpBox(c.text, c.box_focused);
    Press(VK_ESCAPE);
    // One Esc gives one command: it must not clear the search and hide the launcher together.
    ASSERT_EQ(w_.actions.commands.size(), 1u);
    EXPECT_EQ(w_.actions.commands[0].action, *c.action);
  }
}

TEST_F(LauncherKeysTest, KeysTheFocusedNodeLeavesGoThroughTheTable) {
  struct Case {
    const char* name;
    bool box_focused;
    std::wstring text;
    WPARAM key;
    bool ctrl, shift;
    std::optional<NavCommand> command;
  };
  // Where no command is given, none may run. In the empty box Down goes to the table while Left
  // stays with the box. With text left in the box, the arrows do nothing even though the pages
  // have the focus.
  const Case cases[] = {
      {"pages: Left", false, L"", VK_LEFT, false, false, NavCommand{NavAction::PreviousPage, 0}},
      {"pages: Ctrl+Right", false, L"", VK_RIGHT, true, false, NavCommand{NavAction::ChangePageMargin, 2}},
      {"pages: Ctrl+Shift+Up", false, L"", VK_UP, true, true, NavCommand{NavAction::ChangeIconSize, 2}},
      {"pages: a letter", false, L"", 'A', false, false, std::nullopt},
      {"empty box: Down", true, L"", VK_DOWN, false, false, NavCommand{NavAction::NextPage, 0}},
      {"empty box: Left edits", true, L"", VK_LEFT, false, false, std::nullopt},
      {"pages, search text left: Right", false, L"note", VK_RIGHT, false, false, std::nullopt},
      {"pages, search text left: Ctrl+Left", false, L"note", VK_LEFT, true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w_.actions.commands.clear();
    SetUpBox(c.text, c.box_focused);
    Press(c.key, c.ctrl, c.shift);
    if (c.command) {
      ASSERT_EQ(w_.actions.commands.size(), 1u);
      // Compares the whole command, including the amount, such as the 2 for Ctrl+Right.
      EXPECT_EQ(w_.actions.commands[0], *c.command);
    } else {
      EXPECT_TRUE(w_.actions.commands.empty());
    }
  }
}

TEST_F(LauncherKeysTest, TheWheelPagesOnlyWithoutSearchText) {
  w_.grid.FocusPages();
  // A negative delta is a turn towards the user. It travels in the high word of wParam as 16 bits,
  // hence the cast: -120 becomes 65416.
  SendMessageW(w_.window.get(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  ASSERT_EQ(w_.actions.commands.size(), 1u);
  EXPECT_EQ(w_.actions.commands[0].action, NavAction::NextPage);
  w_.actions.commands.clear();
  // Sets the text without giving the box the focus, so the text alone is what stops the wheel.
  Box().SetText(L"note");
  SendMessageW(w_.window.get(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_TRUE(w_.actions.commands.empty());
}

}  // namespace
}  // namespace nimbril::testing
