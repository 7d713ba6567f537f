#include "app/command_line.h"

#include <cstdint>

namespace nimbril {
namespace {

bool IsBlank(wchar_t c) { return c != L'\0' && static_cast<std::uint32_t>(c) <= 0x20u; }

// Reads the argument at `pos` (which is not a blank) and moves `pos` past it.
std::wstring TakeArgument(std::wstring_view line, std::size_t& pos) {
  std::wstring argument;
  bool quoted = false;
  for (; pos < line.size(); ++pos) {
    const wchar_t c = line[pos];
    if (c == L'"') {
      quoted = !quoted;
    } else if (!quoted && IsBlank(c)) {
      break;
    } else {
      argument += c;
    }
  }
  return argument;
}

}  // namespace

std::wstring CommandLineArgument(std::wstring_view command_line, std::size_t index) {
  // The line ends at a terminator, as the system's own buffer does.
  if (const std::size_t end = command_line.find(L'\0'); end != std::wstring_view::npos) {
    command_line = command_line.substr(0, end);
  }
  std::size_t pos = 0;
  for (std::size_t i = 0;; ++i) {
    while (pos < command_line.size() && IsBlank(command_line[pos])) ++pos;
    if (pos >= command_line.size()) return {};
    std::wstring argument = TakeArgument(command_line, pos);
    if (i == index) return argument;
  }
}

}  // namespace nimbril
