#pragma once
// HotKeyManager1: the user's own key combination, registered with the system on the
// launcher window while it is enabled. A combination another program holds leaves it
// inactive, silently, until it is set again.
#include <windows.h>

#include <string_view>

#include "activation/shortcut_text.h"

namespace nimbril {

class CustomHotkey {
 public:
  static constexpr int kHotkeyId = 0x4E31;

  explicit CustomHotkey(HWND window) : window_(window) {}
  ~CustomHotkey() { Deactivate(); }
  CustomHotkey(const CustomHotkey&) = delete;
  CustomHotkey& operator=(const CustomHotkey&) = delete;

  // Registers the combination the text names, only while enabled; true when it is
  // active afterwards.
  bool Apply(bool enabled, std::wstring_view text);
  void Deactivate() noexcept;
  bool Active() const { return active_; }
  const Shortcut& Combination() const { return shortcut_; }

  // WM_HOTKEY's id: whether the message is this hotkey's.
  bool IsOurs(WPARAM id) const { return active_ && id == static_cast<WPARAM>(kHotkeyId); }

 private:
  HWND window_;
  bool active_ = false;
  Shortcut shortcut_;
};

}  // namespace nimbril
