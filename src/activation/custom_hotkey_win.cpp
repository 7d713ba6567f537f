#include "activation/custom_hotkey_win.h"

#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

namespace nimbril {

bool CustomHotkey::Apply(bool enabled, std::wstring_view text) {
  Deactivate();
  if (!enabled) return false;  // never hold a combination nobody asked for
  const std::optional<Shortcut> shortcut = ParseShortcutText(text);
  if (!shortcut || !MayRegisterSystemWide(*shortcut)) return false;
  // Held down, the combination must not toggle over and over.
  UINT modifiers = MOD_NOREPEAT;
  if (shortcut->ctrl) modifiers |= MOD_CONTROL;
  if (shortcut->shift) modifiers |= MOD_SHIFT;
  if (shortcut->alt) modifiers |= MOD_ALT;
  if (!RegisterHotKey(window_, kHotkeyId, modifiers, shortcut->virtual_key)) {
    return false;  // taken by another program: stay quiet and inactive
  }
  shortcut_ = *shortcut;
  active_ = true;
  return true;
}

void CustomHotkey::Deactivate() noexcept {
  if (!active_) return;
  UnregisterHotKey(window_, kHotkeyId);
  active_ = false;
  shortcut_ = {};
}

}  // namespace nimbril
