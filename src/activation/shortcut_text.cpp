#include "activation/shortcut_text.h"

#include <array>
#include <string>

namespace nimbril {
namespace {

constexpr unsigned kF1 = 0x70, kF12 = 0x7B;

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

struct NamedKey {
  std::wstring_view name;
  unsigned virtual_key;
};

constexpr std::array<NamedKey, 14> kNamedKeys{{
    {L"Space", 0x20}, {L"Enter", 0x0D}, {L"Esc", 0x1B},   {L"Tab", 0x09},  {L"Ins", 0x2D},
    {L"Del", 0x2E},   {L"Home", 0x24},  {L"End", 0x23},   {L"PgUp", 0x21}, {L"PgDn", 0x22},
    {L"Left", 0x25},  {L"Up", 0x26},    {L"Right", 0x27}, {L"Down", 0x28},
}};

// The name must not be empty, since name[0] is read unchecked; ParseShortcutText rejects empty
// text first.
std::optional<unsigned> KeyFromName(std::wstring_view name) {
  if (name.size() == 1) {
    const wchar_t c = name[0];
    // Virtual key codes of digits and capital letters equal their character codes, so no table is
    // needed.
    if (c >= L'0' && c <= L'9') return static_cast<unsigned>(c);
    const wchar_t upper = (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    if (upper >= L'A' && upper <= L'Z') return static_cast<unsigned>(upper);
    return std::nullopt;
  }
  // For "f5", n is 5 and the result 0x74. The length limit keeps n to two digits, "F05" fails on
  // its leading zero, and no entry of kNamedKeys starts with F, so failure here is final.
  if (AsciiLower(name[0]) == L'f' && name.size() <= 3) {
    unsigned n = 0;
    for (wchar_t c : name.substr(1)) {
      if (c < L'0' || c > L'9') return std::nullopt;
      n = n * 10 + static_cast<unsigned>(c - L'0');
    }
    if (name[1] != L'0' && n >= 1 && n <= 24) return kF1 + n - 1;
    return std::nullopt;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (EqualsIgnoringCase(name, key.name)) return key.virtual_key;
  }
  return std::nullopt;
}

std::wstring KeyName(unsigned virtual_key) {
  if ((virtual_key >= L'0' && virtual_key <= L'9') || (virtual_key >= L'A' && virtual_key <= L'Z')) {
    return std::wstring(1, static_cast<wchar_t>(virtual_key));
  }
  if (virtual_key >= kF1 && virtual_key < kF1 + 24) return L"F" + std::to_wstring(virtual_key - kF1 + 1);
  for (const NamedKey& key : kNamedKeys) {
    if (key.virtual_key == virtual_key) return std::wstring(key.name);
  }
  return {};
}

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<Shortcut> ParseShortcutText(std::wstring_view text) {
  text = Trim(text);
  Shortcut shortcut;
  struct Modifier {
    std::wstring_view prefix;
    bool Shortcut::*flag;
  };
  static constexpr Modifier kModifiers[] = {
      {L"Ctrl+", &Shortcut::ctrl}, {L"Shift+", &Shortcut::shift}, {L"Alt+", &Shortcut::alt}};
  // Repeats until a whole pass strips nothing, which allows any order: "Alt+Ctrl+L" loses Alt+ in
  // the first pass and Ctrl+ in the second.
  for (bool matched = true; matched;) {
    matched = false;
    for (const Modifier& m : kModifiers) {
      if (!StartsWithIgnoringCase(text, m.prefix)) continue;
      if (shortcut.*m.flag) return std::nullopt;
      shortcut.*m.flag = true;
      text.remove_prefix(m.prefix.size());
      matched = true;
    }
  }
  if (text.empty()) return std::nullopt;
  const std::optional<unsigned> key = KeyFromName(text);
  if (!key) return std::nullopt;
  shortcut.virtual_key = *key;
  return shortcut;
}

std::wstring ShortcutText(const Shortcut& shortcut) {
  const std::wstring key = KeyName(shortcut.virtual_key);
  if (key.empty()) return {};
  std::wstring text;
  if (shortcut.shift) text += L"Shift+";
  if (shortcut.ctrl) text += L"Ctrl+";
  if (shortcut.alt) text += L"Alt+";
  return text + key;
}

bool MayRegisterSystemWide(const Shortcut& s) {
  if (s.virtual_key == 0 || s.virtual_key == kF12) return false;
  // The upper bound is exclusive: kF1 + 24 is 0x88, one past F24.
  const bool function_key = s.virtual_key >= kF1 && s.virtual_key < kF1 + 24;
  return s.ctrl || s.alt || function_key;
}

}  // namespace nimbril
