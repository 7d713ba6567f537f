#pragma once
// Names of shortcut files copied into the links folder. Two shortcuts of one name
// from different folders must not overwrite each other: an identical file is
// reused, any other gets the first free "Name (2).lnk", "Name (3).lnk"...
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nimbril {

enum class LinkNameState {
  kFree,       // no file of that name in the links folder
  kIdentical,  // a file of that name with the same content
  kDifferent,  // a different file of that name
};

// The name to copy file_name under, and whether the copy is needed (false: an
// identical file is already there). nullopt when no free name was found.
struct LinkNameChoice {
  std::wstring name;
  bool copy_needed = true;
};
using LinkNameProbe = std::function<LinkNameState(const std::wstring& name)>;
std::optional<LinkNameChoice> ChooseLinkName(std::wstring_view file_name, const LinkNameProbe& probe);

}  // namespace nimbril
