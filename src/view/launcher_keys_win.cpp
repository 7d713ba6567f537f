#include "view/launcher_keys_win.h"

#include "app/settings_values.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/host/window_scene_host_win.h"
#include "view/launcher_grid.h"

namespace nimbril {

namespace {

bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

NavKey ToNavKey(WPARAM key) {
  switch (key) {
    case VK_LEFT: return NavKey::Left;
    case VK_RIGHT: return NavKey::Right;
    case VK_UP: return NavKey::Up;
    case VK_DOWN: return NavKey::Down;
    case VK_F3: return NavKey::F3;
    case VK_ESCAPE: return NavKey::Escape;
    default: return NavKey::Other;
  }
}

// A shown window of the given class that belongs to this process.
bool OwnWindowShowing(const wchar_t* class_name) {
  const DWORD self = GetCurrentProcessId();
  for (HWND w = FindWindowExW(nullptr, nullptr, class_name, nullptr); w;
       w = FindWindowExW(nullptr, w, class_name, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == self && IsWindowVisible(w)) return true;
  }
  return false;
}

}  // namespace

LauncherKeys::LauncherKeys(host::WindowSceneHost& host, LauncherGrid& grid, NavigationActions& actions)
    : host_(host), grid_(grid), actions_(actions) {}

NavState LauncherKeys::CurrentState() {
  NavState state;
  state.search_visible = grid_.VisibleSearchPanel() != nullptr;
  state.search_text = !grid_.Search().txtSBox().Text().empty();
  state.options_showing = OwnWindowShowing(L"TfrmOptions");
  state.shortcut_dialog_open = OwnWindowShowing(L"TfrmSetShortcut");
  state.desk_mode = CurrentSettings().IsDeskMode;
  return state;
}

void LauncherKeys::OnKey(WPARAM key) {
  const NavKey nav = ToNavKey(key);
  if (nav == NavKey::Other) return;
  actions_.Run(MapNavigationKey(nav, CtrlDown(), ShiftDown(), CurrentState()));
}

bool LauncherKeys::OnWheel(WPARAM wp) {
  const int delta = GET_WHEEL_DELTA_WPARAM(wp);
  const bool ctrl = (GET_KEYSTATE_WPARAM(wp) & MK_CONTROL) != 0;
  const NavState state = CurrentState();
  // The table's answer for a whole notch this way says whether the wheel is ours;
  // the pages move only once the small turns add up to one.
  const NavCommand command = MapWheel(delta, ctrl, state);
  if (command.action == NavAction::None) return false;
  const int steps = wheel_.Add(delta);
  for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) actions_.Run(command);
  return true;
}

void LauncherKeys::OnOtherWindowInput(UINT msg, WPARAM wp) {
  if (msg == WM_KEYDOWN) OnKey(wp);
  if (msg == WM_MOUSEWHEEL) (void)OnWheel(wp);
}

bool LauncherKeys::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_KEYDOWN) {
    // The focused node first: a text box keeps its arrows, Ctrl+arrows and the rest.
    if (!host_.HandleMessage(msg, wp, lp, result)) OnKey(wp);
    *result = 0;
    return true;
  }
  if (msg == WM_MOUSEWHEEL && OnWheel(wp)) {
    *result = 0;
    return true;
  }
  return false;
}

}  // namespace nimbril
