#pragma once
// A key combination written as text ("Ctrl+Alt+L", "shift+f5"): modifiers "Ctrl+",
// "Shift+" and "Alt+" in any order and case, then one key name.
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

struct Shortcut {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  unsigned virtual_key = 0;  // the system's virtual key code
  bool operator==(const Shortcut&) const = default;
};

// Key names: letters, digits, F1-F24, Space, Enter, Esc, Tab, Ins, Del, Home, End,
// PgUp, PgDn, Left, Right, Up, Down. Anything else (empty text, a missing key, an
// unknown name, a modifier twice) is no shortcut.
std::optional<Shortcut> ParseShortcutText(std::wstring_view text);

// The text the settings store for a combination, which ParseShortcutText reads back:
// "Shift+", "Ctrl+", "Alt+" in this order, then the key's name. Empty for no key
// or a key without a name above.
std::wstring ShortcutText(const Shortcut& shortcut);

// Whether the combination may be taken from every program: F12 belongs to debuggers,
// and a plain key or Shift+key would stop every program from getting that key.
bool MayRegisterSystemWide(const Shortcut& shortcut);

}  // namespace nimbril
