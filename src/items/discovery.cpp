/*
 * Decides which found programs are worth listing and cleans up their names and paths. Link targets
 * pass through IsListableLinkTarget and uninstall entries through UninstallEntryToShortcut, both
 * asking the caller's file_exists about the disk. Accepted entries gather in a DiscoveryList,
 * which keeps the order of adding until RankByUsage rearranges it.
 */
#include "items/discovery.h"

#include <algorithm>

#include "base/text.h"
#include "items/item_data.h"

namespace nimbril {
namespace {

std::wstring_view Extension(std::wstring_view file_name) {
  const std::size_t dot = file_name.find_last_of(L'.');
  return dot == std::wstring_view::npos ? std::wstring_view() : file_name.substr(dot);
}

std::wstring_view StripOne(std::wstring_view s, wchar_t c) {
  if (!s.empty() && s.front() == c) s.remove_prefix(1);
  if (!s.empty() && s.back() == c) s.remove_suffix(1);
  return s;
}

}  // namespace

bool DiscoveryList::Contains(std::wstring_view path) const {
  const std::wstring_view wanted = TrimView(path);
  return std::any_of(entries_.begin(), entries_.end(), [&](const TXShortcut& e) {
    return EqualsNoCase(TrimView(e.path), wanted);
  });
}

bool DiscoveryList::Add(TXShortcut entry) {
  if (Contains(entry.path)) return false;
  entries_.push_back(std::move(entry));
  return true;
}

void DiscoveryList::RankByUsage(const std::vector<std::wstring>& used_paths) {
  // Walking the records backwards and moving each match to the front leaves the first record
  // first: entries A B C D with records C, A stay A B C D, then become C A B D. The rotation
  // shifts only the entries ahead of the match and keeps their order.
  for (auto name = used_paths.rbegin(); name != used_paths.rend(); ++name) {
    const std::wstring_view wanted = TrimView(*name);
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const TXShortcut& e) {
      return EqualsNoCase(TrimView(e.path), wanted);
    });
    if (found != entries_.end()) std::rotate(entries_.begin(), found, found + 1);
  }
}

bool IsListableLinkTarget(std::wstring_view target,
                          const std::function<bool(const std::wstring&)>& file_exists) {
  const std::wstring path = Trim(target);
  if (path.empty()) return false;
  const std::wstring_view name = ItemFileName(path);
  if (!EqualsNoCase(Extension(name), L".exe")) return false;
  if (EqualsNoCase(name, L"explorer.exe") || EqualsNoCase(name, L"rundll32.exe")) return false;
  return file_exists(path);
}

std::wstring CleanUninstallName(std::wstring_view text) {
  return Trim(StripOne(TrimView(text), L'"'));
}

std::wstring CleanUninstallIcon(std::wstring_view text) {
  // Both "C:\app.exe",0 and "C:\app.exe,0" occur: quotes, then the icon index.
  std::wstring_view s = TrimView(StripOne(TrimView(text), L'"'));
  const std::size_t comma = s.find_last_of(L',');
  if (comma != std::wstring_view::npos) {
    std::wstring_view index = TrimView(s.substr(comma + 1));
    if (!index.empty() && index.front() == L'-') index.remove_prefix(1);
    // Only digits after the last comma count as an icon index, so a comma inside the path itself
    // survives: in C:\a,b\app.exe the tail is b\app.exe.
    if (!index.empty() && std::all_of(index.begin(), index.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
      s = TrimView(s.substr(0, comma));
    }
  }
  // For "C:\app.exe",0 the first strip took only the leading quote, since the text ends in 0; the
  // quote before the comma goes here.
  return Trim(StripOne(s, L'"'));
}

bool UninstallEntryToShortcut(std::wstring_view display_name, std::wstring_view display_icon,
                              const std::function<bool(const std::wstring&)>& file_exists,
                              TXShortcut& out) {
  const std::wstring name = CleanUninstallName(display_name);
  const std::wstring icon = CleanUninstallIcon(display_icon);
  const std::wstring_view file_name = ItemFileName(icon);
  if (StartsWithNoCase(file_name, L"unins")) return false;
  if (ContainsNoCase(file_name, L"redistributable") || ContainsNoCase(name, L"redistributable")) {
    return false;
  }
  if (!EqualsNoCase(Extension(file_name), L".exe")) return false;
  if (icon.empty() || !file_exists(icon)) return false;
  // Reached only after the last test, so out keeps its old contents whenever the result is false.
  out = TXShortcut{};
  out.caption = name;
  out.path = icon;
  out.show_command = 1;
  return true;
}

std::wstring Rot13(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out) {
    // (L'N' - L'A' + 13) % 26 is 0, so N becomes A; digits, braces and backslashes pass unchanged.
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(L'a' + (c - L'a' + 13) % 26);
    else if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(L'A' + (c - L'A' + 13) % 26);
  }
  return out;
}

}  // namespace nimbril
