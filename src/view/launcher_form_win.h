#pragma once
// The launcher form: the one top-level window of class TfrmVeltrane that the whole
// program hangs off. It owns the launcher's state and dispatches its messages to
// small handlers; each concern (commands, showing, the scene) lives in its own file.
#include <windows.h>

#include <memory>
#include <string>

#include "base/handles_win.h"
#include "view/launcher_view_win.h"

namespace nimbril {

// Private messages of the launcher window.
inline constexpr UINT kMsgCloseLauncher = WM_APP + 1;  // runs Close() from the queue

class TfrmVeltrane {
 public:
  TfrmVeltrane() = default;
  TfrmVeltrane(const TfrmVeltrane&) = delete;
  TfrmVeltrane& operator=(const TfrmVeltrane&) = delete;

  // Registers the class and runs the creation steps; false when the window could
  // not be made.
  bool Create(HINSTANCE instance);
  HWND hwnd() const { return window_.get(); }

  bool showing() const { return hwnd() && IsWindowVisible(hwnd()); }
  // Shows the launcher on its monitor and brings it to the front.
  void FormShow();
  void FormHide();

  // The common way out: Close1Click's path when the user or a command ends the program.
  [[noreturn]] void Close();

  bool closing() const { return closing_; }
  // The scene and the page grid (null before Create).
  LauncherView* View() { return view_.get(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnCopyData(const COPYDATASTRUCT* data);
  void OnPaint();
  void OnKeyDown(WPARAM key);
  void PlaceOnMonitor();

  // Declared before the window so that it is destroyed after it.
  std::unique_ptr<LauncherView> view_;
  UniqueWindow window_;
  bool closing_ = false;
};

// The launcher form of this process (null before it is created).
TfrmVeltrane* LauncherForm();

}  // namespace nimbril
