#pragma once
// The system's 8-bit code page ("ANSI"): the Windows build asks the system; the
// native build stands in with Latin-1 so tests give the same answer everywhere.
#include <string>
#include <string_view>

namespace nimbril {

std::wstring AnsiToWide(std::string_view bytes);
// Converts to the 8-bit code page; *lossless (when given) tells whether every
// character survived the trip.
std::string WideToAnsi(std::wstring_view text, bool* lossless = nullptr);

}  // namespace nimbril
