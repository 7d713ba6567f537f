#include "dialogs/access_keys.h"

#include <set>

namespace nimbril::dialogs {
namespace {

// Only ASCII letters and digits: they are on every keyboard layout's Alt keys.
bool CanBeKey(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t KeyOf(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// The key a caption names, or 0.
wchar_t NamedKey(const std::wstring& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] == L'&') {
      ++i;
      continue;
    }
    return KeyOf(caption[i + 1]);
  }
  return 0;
}

}  // namespace

bool HasAccessKey(const std::wstring& caption) { return NamedKey(caption) != 0; }

std::vector<std::wstring> WithAccessKeys(const std::vector<std::wstring>& captions) {
  std::set<wchar_t> used;
  for (const std::wstring& caption : captions) {
    if (const wchar_t key = NamedKey(caption)) used.insert(key);
  }
  std::vector<std::wstring> result;
  result.reserve(captions.size());
  for (const std::wstring& caption : captions) {
    if (HasAccessKey(caption)) {
      result.push_back(caption);
      continue;
    }
    std::wstring text = caption;
    // Word starts first ("Auto Close up" takes its C before its u), then any letter.
    std::size_t chosen = std::wstring::npos;
    for (int pass = 0; pass < 2 && chosen == std::wstring::npos; ++pass) {
      for (std::size_t i = 0; i < text.size(); ++i) {
        const bool word_start = i == 0 || text[i - 1] == L' ' || text[i - 1] == L'(';
        if ((pass == 0 && !word_start) || !CanBeKey(text[i]) || used.count(KeyOf(text[i]))) continue;
        if (i > 0 && text[i - 1] == L'&') continue;  // shown after a "&&"
        chosen = i;
        break;
      }
    }
    if (chosen != std::wstring::npos) {
      used.insert(KeyOf(text[chosen]));
      text.insert(chosen, 1, L'&');
    }
    result.push_back(std::move(text));
  }
  return result;
}

}  // namespace nimbril::dialogs
