#pragma once
// The arguments of the launcher's own command line.
//
// A quoted argument runs to its closing quote and a backslash is always an ordinary
// character, so the paths Explorer hands over ("D:\Games\", "C:\") arrive as they
// are. The system's argument splitter would read the backslash before a closing quote
// as an escaped quote and turn "C:\" into C:".
#include <cstddef>
#include <string>
#include <string_view>

namespace nimbril {

// Argument `index` of the command line: 0 is the program's own path, 1 the first
// argument. Arguments are separated by blanks (space, tab and the other control
// characters); double quotes group blanks into an argument and are not part of it
// (`""` is an empty argument). Empty when there are not that many.
std::wstring CommandLineArgument(std::wstring_view command_line, std::size_t index);

}  // namespace nimbril
