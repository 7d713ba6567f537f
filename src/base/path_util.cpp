#include "base/path_util.h"

#include <vector>

#include "base/text.h"

namespace nimbril {
namespace {

bool IsSlash(wchar_t c) { return c == L'\\'; }

// Length of the root that ".." may not climb above: "C:\" (3), "C:" (2),
// "\\server\share\" (through the share's backslash), "\" (1), or 0 for relative text.
std::size_t RootLength(std::wstring_view p) {
  if (p.size() >= 2 && p[1] == L':') return (p.size() >= 3 && IsSlash(p[2])) ? 3 : 2;
  if (p.size() >= 2 && IsSlash(p[0]) && IsSlash(p[1])) {
    std::size_t server_end = p.find(L'\\', 2);
    // "\\server" and "\\server\share" without a further backslash are root as a whole, so ".." has
    // nothing to remove.
    if (server_end == std::wstring_view::npos) return p.size();
    std::size_t share_end = p.find(L'\\', server_end + 1);
    if (share_end == std::wstring_view::npos) return p.size();
    return share_end + 1;
  }
  if (!p.empty() && IsSlash(p[0])) return 1;
  return 0;
}

std::vector<std::wstring_view> SplitSegments(std::wstring_view p) {
  std::vector<std::wstring_view> out;
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = p.find(L'\\', start);
    if (end == std::wstring_view::npos) end = p.size();
    // Empty pieces are dropped, so doubled, leading and trailing backslashes add no segments.
    if (end > start) out.push_back(p.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::wstring WithTrailingBackslash(std::wstring_view path) {
  std::wstring out(path);
  if (!out.empty() && out.back() != L'\\') out.push_back(L'\\');
  return out;
}

std::wstring ExpandEnvVarsWith(std::wstring_view path, const EnvLookup& lookup) {
  if (path.find(L'%') == std::wstring_view::npos) return std::wstring(path);
  std::wstring out;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t open = path.find(L'%', i);
    if (open == std::wstring_view::npos) {
      out.append(path.substr(i));
      break;
    }
    out.append(path.substr(i, open - i));
    const std::size_t close = path.find(L'%', open + 1);
    if (close == std::wstring_view::npos) {
      out.append(path.substr(open));
      break;
    }
    const std::wstring_view name = path.substr(open + 1, close - open - 1);
    std::optional<std::wstring> value;
    // "%%" has an empty name, which is never looked up, so both signs stay in the text.
    if (!name.empty() && lookup) value = lookup(name);
    if (value) {
      out.append(*value);
      i = close + 1;
    } else {
      // Like the system: keep "%NAME" and let the closing "%" start the next try.
      out.append(path.substr(open, close - open));
      // With only B known, as "x", "%A%B%" keeps "%A", then reads "%B%" from the shared sign and
      // gives "%Ax". close lies beyond open, so the loop still moves forward.
      i = close;
    }
  }
  return out;
}

std::wstring CanonicalizePath(std::wstring_view path) {
  const std::size_t root_len = RootLength(path);
  const std::wstring_view root = path.substr(0, root_len);
  const std::wstring_view rest = path.substr(root_len);
  const bool trailing = !rest.empty() && IsSlash(rest.back());
  std::vector<std::wstring_view> kept;
  for (std::wstring_view seg : SplitSegments(rest)) {
    if (seg == L".") continue;
    if (seg == L"..") {
      // "C:\a\..\..\b" drops the second ".." at the root and gives "C:\b", while the relative
      // "a\..\..\b" gives "..\b". A kept ".." must not be popped by the next one, or "..\.." would
      // cancel itself out.
      if (!kept.empty() && kept.back() != L"..") {
        kept.pop_back();
      } else if (root_len == 0) {
        kept.push_back(seg);  // a relative path keeps what it cannot resolve
      }
      continue;
    }
    kept.push_back(seg);
  }
  std::wstring out(root);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out.push_back(L'\\');
    out.append(kept[i]);
  }
  // With no segments left, the root alone is the result and gets no extra backslash.
  if (trailing && !kept.empty()) out.push_back(L'\\');
  // Empty input, or relative text that cancels out such as "a\..", becomes a single backslash.
  if (out.empty() && root_len == 0) out = L"\\";
  return out;
}

std::wstring CombinePath(std::wstring_view base, std::wstring_view path) {
  // A path with a drive root or a URL scheme comes back exactly as given, without being
  // canonicalized; so does any path when either argument is blank.
  if (path.find(L":\\") != std::wstring_view::npos || path.find(L"://") != std::wstring_view::npos ||
      IsBlank(base) || IsBlank(path)) {
    return std::wstring(path);
  }
  std::wstring joined;
  if (IsSlash(path[0]) && !(path.size() >= 2 && IsSlash(path[1]))) {
    // Rooted: keep only the drive or share of the base.
    std::size_t root_len = RootLength(base);
    // The root loses its closing backslash because path brings its own: base "C:\a" and path "\x"
    // give "C:" plus "\x".
    std::wstring_view root = base.substr(0, root_len);
    while (!root.empty() && IsSlash(root.back())) root.remove_suffix(1);
    joined = std::wstring(root) + std::wstring(path);
  } else if (RootLength(path) > 0) {
    joined = std::wstring(path);  // "\\server\share\x" or "D:x"
  } else {
    // "C:\a\b" and "..\c" join to "C:\a\b\..\c", which is then resolved to "C:\a\c".
    joined = WithTrailingBackslash(base) + std::wstring(path);
  }
  return CanonicalizePath(joined);
}

std::wstring MakeRelativePath(std::wstring_view base, std::wstring_view path) {
  // Path must begin with the text of base, or it is returned whole; ".." therefore appears only
  // when base ends inside a longer segment name.
  if (path.find(L":\\") == std::wstring_view::npos || base.empty() || !StartsWithNoCase(path, base)) {
    return std::wstring(path);
  }
  // Compare whole segments so that base "C:\Icons" and "C:\IconsX\a" relate through "..".
  const auto b = SplitSegments(base);
  const auto p = SplitSegments(path);
  std::size_t common = 0;
  while (common < b.size() && common < p.size() && EqualsNoCase(b[common], p[common])) ++common;
  std::wstring out;
  // For base "C:\Icons" and path "C:\IconsX\a" only "C:" is shared, so one step up is added and
  // the result is "..\IconsX\a".
  for (std::size_t i = common; i < b.size(); ++i) out.append(L"..\\");
  for (std::size_t i = common; i < p.size(); ++i) {
    out.append(p[i]);
    if (i + 1 < p.size()) out.push_back(L'\\');
  }
  // Splitting lost the closing backslash, so it is put back. When path and base are the same
  // folder the result stays empty, since a lone backslash would mean a root.
  if (!path.empty() && IsSlash(path.back()) && !out.empty() && out.back() != L'\\') out.push_back(L'\\');
  return out;
}

std::wstring_view FileNamePart(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring_view ExtensionPart(std::wstring_view path) {
  const std::wstring_view name = FileNamePart(path);
  // Searching the file name alone keeps folder dots out: "C:\a.b\c" has no extension. The result
  // includes its dot, and for "a.tar.gz" it is ".gz".
  const std::size_t dot = name.find_last_of(L'.');
  return dot == std::wstring_view::npos ? std::wstring_view{} : name.substr(dot);
}

bool IsPlainFileName(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (wchar_t c : name) {
    if (c == L'\\' || c == L'/' || c == L':' || c < 0x20) return false;
  }
  return true;
}

}  // namespace nimbril
