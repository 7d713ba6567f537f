#pragma once
#include <string>

namespace nimbril {

// Full path of this program's executable (long paths included); empty on failure.
std::wstring ModuleFilePath();
// Its folder, with a trailing backslash.
std::wstring ModuleFolder();

}  // namespace nimbril
