/*
 * Settles the name a shortcut is stored under by offering numbered candidates to the caller's
 * probe until one is free or already holds the same content.
 */
#include "items/link_names.h"

namespace nimbril {
namespace {
constexpr int kMaxNumberedNames = 1000;
}

std::optional<LinkNameChoice> ChooseLinkName(std::wstring_view file_name, const LinkNameProbe& probe) {
  // Only the last dot splits off the extension: "Tool.v2.lnk" is tried first as it stands, then as
  // "Tool.v2 (2).lnk".
  const std::size_t dot = file_name.rfind(L'.');
  const std::wstring_view stem = dot == std::wstring_view::npos ? file_name : file_name.substr(0, dot);
  const std::wstring_view extension = dot == std::wstring_view::npos ? std::wstring_view() : file_name.substr(dot);
  for (int n = 1; n <= kMaxNumberedNames; ++n) {
    std::wstring name(stem);
    if (n > 1) name += L" (" + std::to_wstring(n) + L")";
    name += extension;
    switch (probe(name)) {
      case LinkNameState::kFree:
        return LinkNameChoice{name, true};
      case LinkNameState::kIdentical:
        return LinkNameChoice{name, false};
      case LinkNameState::kDifferent:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace nimbril
