/*
 * Judges received texts by their characters alone, keeping no state and reaching the disk only
 * through the probe a caller passes in. IsPlainQualifiedPath settles the shape of a path; the
 * rules for adding and deleting both put HasRelativeStep on top of it, because a plain path may
 * still hold a ".." step.
 */
#include "activation/channel_rules.h"

#include "base/text.h"

namespace nimbril {
namespace {

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

bool HasForbiddenChar(std::wstring_view text) {
  for (wchar_t c : text) {
    if (c < 0x20 || c == 0x7F) return true;
    if (c == L'*' || c == L'?' || c == L'"' || c == L'<' || c == L'>' || c == L'|') return true;
  }
  return false;
}

// "\\server\share" at least: both parts present and plain names.
bool IsPlainUncPath(std::wstring_view text) {
  // The caller has already matched the two leading backslashes. "\\srv\pics" passes, while
  // "\\srv\" fails for its empty share and "\\srv\\x" because the share begins with a backslash.
  std::wstring_view rest = text.substr(2);
  const std::size_t server_end = rest.find(L'\\');
  if (server_end == 0 || server_end == std::wstring_view::npos) return false;
  const std::wstring_view server = rest.substr(0, server_end);
  if (server == L"." || server == L"?") return false;  // device namespaces
  rest = rest.substr(server_end + 1);
  const std::size_t share_end = rest.find(L'\\');
  return share_end != 0 && !rest.empty();
}

// No "." or ".." step between backslashes: the path says plainly where it points.
bool HasRelativeStep(std::wstring_view path) {
  std::size_t start = 0;
  // Whole steps are compared, so "a..b" passes. The bound includes size() so that an empty last
  // step, as in "C:\a\", ends the loop normally.
  while (start <= path.size()) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    const std::wstring_view step = path.substr(start, end - start);
    if (step == L"." || step == L"..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool IsPlainQualifiedPath(std::wstring_view text) {
  if (text.size() < 3 || HasForbiddenChar(text)) return false;
  if (text.find(L'/') != std::wstring_view::npos) return false;
  if (text.starts_with(L"\\\\")) {
    return text.find(L':') == std::wstring_view::npos && IsPlainUncPath(text);
  }
  if (!IsAsciiLetter(text[0]) || text[1] != L':' || text[2] != L'\\') return false;
  // The search starts past the drive's colon, so "C:\a.txt:s", which names an NTFS stream, is
  // refused.
  return text.find(L':', 2) == std::wstring_view::npos;
}

bool IsPlainWebAddress(std::wstring_view text) {
  std::size_t scheme = 0;
  if (StartsWithNoCase(text, L"http://")) {
    scheme = 7;
  } else if (StartsWithNoCase(text, L"https://")) {
    scheme = 8;
  } else {
    return false;
  }
  if (text.size() <= scheme || text[scheme] == L'/') return false;  // no host
  for (wchar_t c : text) {
    if (c <= 0x20 || c == 0x7F || c == L'"' || c == L'<' || c == L'>' || c == L'\\') return false;
  }
  return true;
}

bool IsAcceptablePathToAdd(std::wstring_view text, const PathExists& exists) {
  if (IsPlainWebAddress(text)) return true;
  if (!IsPlainQualifiedPath(text) || HasRelativeStep(text)) return false;
  // An empty probe refuses every path; web addresses were accepted above without it.
  return exists && exists(std::wstring(text));
}

bool IsDeletableHandOverFile(std::wstring_view file, std::wstring_view hand_over_folder) {
  // The closing backslash makes the prefix end at a folder boundary: without it "C:\T\Nimbril"
  // would also match "C:\T\Nimbril2\x.png". An empty folder permits no deletion.
  if (hand_over_folder.empty() || hand_over_folder.back() != L'\\') return false;
  if (!IsPlainQualifiedPath(file) || HasRelativeStep(file)) return false;
  if (file.size() <= hand_over_folder.size()) return false;
  if (!EqualsNoCase(file.substr(0, hand_over_folder.size()), hand_over_folder)) return false;
  const std::wstring_view name = file.substr(hand_over_folder.size());
  return name.find(L'\\') == std::wstring_view::npos;
}

}  // namespace nimbril
