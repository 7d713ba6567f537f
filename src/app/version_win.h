#pragma once
#include <string>

namespace nimbril {

// The file version of a program as four numbers joined by "." (major, minor,
// release, build), or "1.0.0.0" when the file carries no version information.
std::wstring FileVersionText(const std::wstring& file);
// The same for this program.
std::wstring ProgramVersionText();

}  // namespace nimbril
